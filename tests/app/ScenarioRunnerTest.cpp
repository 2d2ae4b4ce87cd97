// The runner on the real game: paths, comparisons, counting and exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Input.h"

using namespace fg;

namespace {

// Runs short scenario scripts against the real game and checks what the runner counts, prints and
// returns. Most tests hand a script to runScript, which parses it, plays it on a new runner and
// gives back a RunResult, whose counters are compared with totals worked out from the script. Two
// tests hold the runner or the game themselves, to look into the engine between steps. A condition
// that holds, in expect or until, adds to passed; one that does not hold, or a command that cannot
// be carried out, adds to failed.
struct RunResult {
    int status;
    std::string out;
    int passed;
    int failed;
};

// With the defaults the game gets an empty save folder name and an empty start scene; a test that
// needs saved data or another scene passes them in. The counters are read after run() has
// returned, so they cover the whole script.
RunResult runScript(const std::string& text, const std::string& saveDir = {},
                    const std::string& scene = {}) {
    Script s;
    auto err = parseScript(text, s);
    // The message is evaluated when the expectation fails, which is when err holds a value, so
    // *err is not reached on an empty result. A script that does not parse marks the test as
    // failed, but the function still goes on to run it.
    EXPECT_FALSE(err) << *err;
    std::ostringstream out;
    GameOptions options;
    options.quiet = true;
    options.saveDir = saveDir;
    options.startScene = scene;
    ScenarioRunner r(options, 1.0f / 60, out);
    int status = r.run(s);
    return {status, out.str(), r.passed(), r.failed()};
}

TEST(CompareValuesTest, ComparesNumbersBoolsAndText) {
    struct Case {
        // The found value stands on the left of the operator: {3, "<", 4} asks whether 3 < 4.
        Value found;
        const char* op;
        Value expected;
        bool result;
    };
    // The kinds of the two values choose the comparison. An int and a float meet as numbers, so 3
    // equals 3.0f, and the text "10" equals the number 10. Two texts compare character by
    // character: "10" sorts before "9" because '1' comes before '9'.
    for (const Case& c : {
             Case{3, "==", 3, true},
             Case{3, "<", 4, true},
             Case{3, ">=", 4, false},
             Case{2.5f, ">", 2, true},
             Case{0.1f, "==", 0.1f, true},
             Case{true, "==", true, true},
             Case{false, "!=", true, true},
             Case{std::string("abc"), "==", std::string("abc"), true},
             Case{std::string("abc"), "!=", std::string("abd"), true},
             Case{std::string("10"), "==", 10, true},
             // Numbers compare as numbers, where text would order them the other way round.
             Case{10, ">", 9, true},
             Case{9, "<", 10, true},
             Case{100, "<=", 20, false},
             Case{2.5f, "<", 10, true},
             Case{10.0f, ">", 9.5f, true},
             Case{3, "==", 3.0f, true},
             Case{-2, "<", 1, true},
             // Text compares as text, even when it reads like a number.
             Case{std::string("10"), ">", std::string("9"), false},
             Case{std::string("10"), "<", std::string("9"), true},
             Case{std::string("3.0"), "==", std::string("3"), false},
             Case{std::string("b"), ">", std::string("a"), true},
         }) {
        EXPECT_EQ(compareValues(c.found, c.op, c.expected), c.result)
            << toString(c.found) << " " << c.op << " " << toString(c.expected);
    }
}

// The flag beside the word decides whether it may be read as something other than text: "42" with
// false becomes the int 42, with true it stays the string "42".
TEST(ParseValueTest, ReadsWordsAsValues) {
    // std::get throws when the variant holds another type, so these lines check the kind of value
    // chosen as well as the value itself.
    EXPECT_EQ(std::get<int>(parseValue({"42", false})), 42);
    EXPECT_FLOAT_EQ(std::get<float>(parseValue({"0.0001", false})), 0.0001f);
    EXPECT_EQ(std::get<bool>(parseValue({"true", false})), true);
    EXPECT_EQ(std::get<std::string>(parseValue({"42", true})), "42");
    EXPECT_EQ(std::get<std::string>(parseValue({"Play", false})), "Play");
    // Only the script's own decimal numbers are numbers; C's other spellings are not.
    EXPECT_FLOAT_EQ(std::get<float>(parseValue({"1e3", false})), 1000.0f);
    // 2147483648 is one more than the largest 32-bit int, so it becomes a float, which holds this
    // power of two exactly. The negative number of the same digits still fits and stays an int.
    EXPECT_FLOAT_EQ(std::get<float>(parseValue({"2147483648", false})), 2147483648.0f);
    EXPECT_EQ(std::get<int>(parseValue({"-2147483648", false})), INT32_MIN);
    // The C library's number parsing accepts nan, inf and 0x10, and 1e999 is too large for a
    // float; all four must stay text.
    for (const char* word : {"nan", "inf", "0x10", "1e999"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(parseValue({word, false}))) << word;
    }
}

TEST(ScenarioRunnerTest, CountsExpectationsAndFailedCommands) {
    RunResult r = runScript(R"(set pref int totalCash 7
frames 2
expect pref int totalCash == 7
expect pref int totalCash == 8
expect nokey nothing
call Nobody.nothing
)");
    EXPECT_EQ(r.passed, 2);
    EXPECT_EQ(r.failed, 2);
    // The status is 1 although two things failed, so it tells failure from success and is not the
    // number of failures.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("FAIL: line 4"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FAIL: line 6"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 passed, 2 failed\n"), std::string::npos);
}

TEST(ScenarioRunnerTest, AllHoldingGivesStatusZero) {
    RunResult r = runScript("frames 1\nexpect timescale == 1\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.passed, 1);
}

// The scene is not reached, so the wait uses up its half second, 30 frames of 1/60 s, and then
// counts as one failure instead of waiting on.
TEST(ScenarioRunnerTest, UntilFailsAfterItsTimeLimit) {
    RunResult r = runScript("until scene Nowhere within 0.5\n");
    EXPECT_EQ(r.failed, 1);
    EXPECT_NE(r.out.find("still after"), std::string::npos) << r.out;
}

TEST(ScenarioRunnerTest, PadKeysAndAxesGoThroughTheInputAndTriggersAreAxes) {
    RunResult r = runScript(R"(frames 2
key pad:righttrigger
key pad:banana
expect focus Canvas/PrivacyNotice/Dialog/AcceptButton
expect focus Canvas/PrivacyNotice/Dialog/DeclineButton
key tab
frames 2
expect focus Canvas/PrivacyNotice/Dialog/DeclineButton
expect focus none
)");
    EXPECT_EQ(r.passed, 2) << r.out;
    EXPECT_EQ(r.failed, 4);
    EXPECT_NE(r.out.find("FAIL: line 2: key pad:righttrigger: pad:righttrigger is pressed by its "
                         "axis: axis pad:righttrigger V"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("FAIL: line 3: key pad:banana: unknown key"), std::string::npos);
    EXPECT_NE(r.out.find("FAIL: line 5: expect focus Canvas/PrivacyNotice/Dialog/DeclineButton "
                         "(found: 'AcceptButton')"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("FAIL: line 9: expect focus none (found: 'DeclineButton')"),
              std::string::npos)
        << r.out;
}

TEST(ScenarioRunnerTest, ARecordingsCommandsRunAndAFrameTimeOfNothingIsRefused) {
    RunResult r = runScript(R"(dt 0.05
frames 20
expect timescale == 1
wallclock at 1767225600.5
lives 2
frames 10
expect lives == 2
screen 1600 720
frames 1
touch down 100 100 3
frames 2
touch up 100 100 3
frames 2
dt 0
expect hash == xyz
expect hash != 0
dump hash
)");
    EXPECT_EQ(r.status, 1);
    // These are beginnings of printed lines, so the details that follow, such as the hash itself,
    // may change without breaking the test.
    for (const char* line : {
             "FAIL: line 14: dt 0: a frame lasts some time, more than 0 seconds",
             "FAIL: line 15: expect hash == xyz (found: 'xyz' is not a hash",
             "ok: line 16: expect hash != 0",
             "  hash ",
         }) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    EXPECT_EQ(r.failed, 2);
}

TEST(ScenarioRunnerTest, TheFrameTimeTheClockAndTheScreenReachTheGame) {
    Script s;
    ASSERT_FALSE(
        parseScript("dt 0.05\nframes 20\nwallclock at 1767225600.5\n"
                    "screen 1600 720\nframes 1\ntouch down 100 100 3\nframes 1\n",
                    s));
    std::ostringstream out;
    GameOptions options;
    options.quiet = true;
    ScenarioRunner r(options, 1.0f / 60, out);
    // runCommands returns with the game still up, so the engine can be inspected and more commands
    // run before finish().
    r.runCommands(s);
    Engine& e = r.engine();
    // The script's dt replaces the 1/60 given to the constructor: 20 frames and then 2 more, at
    // 0.05 s each, make 1.1 s.
    EXPECT_NEAR(e.time().realtimeSinceStartup, 20 * 0.05 + 2 * 0.05, 1e-5);
    EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime, 0.05f);
    // The clock is set to half a second past and two frames add 0.1 s, so it stands at .6, and the
    // fraction is dropped.
    EXPECT_EQ(r.wallClock(), 1767225600) << "half a second in, still the same second";
    EXPECT_EQ(e.input().screenWidth(), 1600);
    EXPECT_EQ(e.input().screenHeight(), 720);
    // The finger keeps the number given in the script; it is not renumbered to pointer 0.
    EXPECT_TRUE(e.input().pointerDown(3)) << "finger 3 is down";
    EXPECT_FALSE(e.input().pointerDown(0));
    ASSERT_FALSE(parseScript("frames 9\n", s));
    r.runCommands(s);
    // Nine frames add 0.45 s to the .6 already reached, which makes 1.05 and carries the clock
    // into the next second.
    EXPECT_EQ(r.wallClock(), 1767225601) << "the half second after it, the next second";
    r.finish();
}

TEST(ScenarioRunnerTest, PresenceTellsAMisspeltPathFromAHiddenObject) {
    // The splash picture is hidden while the privacy notice shows; a misspelt path finds
    // nothing. `active ... false` holds for both, `present` and `missing` tell them apart.
    struct Case {
        const char* check;
        bool holds;
    };
    for (const Case& c : {
             Case{"expect active Canvas/Splash false", true},
             Case{"expect active Canvas/Splsh false", true},
             Case{"expect present Canvas/Splash", true},
             Case{"expect present Canvas/Splsh", false},
             Case{"expect missing Canvas/Splsh", true},
             Case{"expect missing Canvas/Splash", false},
             Case{"expect present @splashscene", true},
             Case{"expect missing @NoSuchClass", true},
             Case{"expect present SoundPlayer", true},
         }) {
        // A new game for each check. The script holds a single expectation, so exactly one of the
        // two counters must be 1. The checks also cover the ways to name an object: by path, by
        // class after @, and by bare name.
        RunResult r = runScript(std::string("frames 2\n") + c.check + "\n");
        EXPECT_EQ(r.passed, c.holds ? 1 : 0) << c.check << "\n" << r.out;
        EXPECT_EQ(r.failed, c.holds ? 0 : 1) << c.check << "\n" << r.out;
    }
}

TEST(ScenarioRunnerTest, RestartStartsANewProcessOnTheSameSave) {
    // A reload goes back to the start-up scene with fresh statics and an engine whose clock
    // starts again; staying would leave the game in the main menu with the level set. The
    // save folder is the same, so the store keeps what was written.
    std::filesystem::remove_all(::testing::TempDir() + "runner-restart");
    RunResult r = runScript(R"(set pref int newpp 1
set pref string name "kept"
frames 2
until scene MainMenu within 6
set static GuiManagers.lvlNumber 9
restart
frames 1
expect scene Splash
expect static GuiManagers.lvlNumber == 0
expect pref string name == "kept"
expect pref int newpp == 1
until scene MainMenu within 6
)",
                            ::testing::TempDir() + "runner-restart");
    EXPECT_EQ(r.failed, 0) << r.out;
    // Four expectations and the two until commands, one on either side of the restart. Setting
    // newpp to 1 stands for an accepted privacy notice, so the splash goes on to the main menu
    // without a click.
    EXPECT_EQ(r.passed, 6) << r.out;
}

TEST(ScenarioRunnerTest, SetActiveShowsAndHidesAnObjectAsItsPanelButtonWould) {
    // The privacy notice of a first start, hidden and shown again; a hidden parent keeps a
    // shown child out of sight; a misspelt path is a failed command.
    RunResult r = runScript(R"(frames 2
expect active Canvas/PrivacyNotice true
set active Canvas/PrivacyNotice false
expect active Canvas/PrivacyNotice false
expect active Canvas/PrivacyNotice/Dialog false
set active Canvas/PrivacyNotice/Dialog true
expect active Canvas/PrivacyNotice/Dialog false
set active Canvas/PrivacyNotice true
expect active Canvas/PrivacyNotice/Dialog true
set active Canvas/NoSuchPanel true
)");
    // Active means visible through all parents. The dialog, switched on under a hidden notice,
    // still reads false, and reads true once the notice is shown, without being set again.
    EXPECT_EQ(r.passed, 5) << r.out;
    EXPECT_EQ(r.failed, 1) << r.out;
    EXPECT_NE(r.out.find("FAIL: line 10: set active Canvas/NoSuchPanel true: 'Canvas' has no "
                         "child 'NoSuchPanel'"),
              std::string::npos)
        << r.out;
}

TEST(ScenarioRunnerTest, TagPathsPickTheActiveTaggedObjectFirst) {
    // The main menu's sun is tagged "dir"; the showroom camera "MainCamera".
    RunResult r = runScript(R"(set pref int newpp 1
until scene MainMenu within 6
frames 1
expect active #dir true
expect distance #MainCamera ShowroomCamera == 0
teleport #dir 0 40 0
frames 1
expect distance #dir Showroom/StandCentre > 30
expect active #NoSuchTag false
teleport #NoSuchTag 0 0 0
teleport # 0 0 0
)");
    // The until and four expectations pass, among them the one that an unknown tag is not active.
    // The two failures are teleports, one to an unknown tag and one with nothing after the #.
    EXPECT_EQ(r.passed, 5) << r.out;
    EXPECT_EQ(r.failed, 2) << r.out;
    EXPECT_NE(r.out.find("no object tagged \"NoSuchTag\""), std::string::npos) << r.out;
}

TEST(ScenarioRunnerTest, SceneIndexIsTheBuildIndexOfTheActiveScene) {
    RunResult r = runScript(R"(set pref int newpp 1
frames 1
expect sceneindex == 0
until scene MainMenu within 6
expect sceneindex == 1
expect sceneindex >= 2
)");
    // The splash has index 0 and the main menu 1. The until between them is the third pass; asking
    // for 2 or more is the one failure, and its message gives the index together with the scene's
    // name.
    EXPECT_EQ(r.passed, 3) << r.out;
    EXPECT_EQ(r.failed, 1) << r.out;
    EXPECT_NE(r.out.find("build index 1 (\"MainMenu\")"), std::string::npos) << r.out;
}

TEST(ScenarioRunnerTest, TexelReadsTheBrightnessOfTheMainTexture) {
    // The showroom floor is a checker of 8-texel squares, light at the origin.
    RunResult r = runScript(R"(set pref int newpp 1
until scene MainMenu within 6
expect texel Showroom/Floor 0 0 > 0.55
expect texel Showroom/Floor 0 0 < 0.57
expect texel Showroom/Floor 8 0 < 0.5
expect texel Showroom/Floor 64 0 > 0
expect texel Showroom 0 0 > 0
)");
    EXPECT_EQ(r.passed, 4) << r.out;
    // Texel columns run from 0 to 63, so 64 is the first one outside. The Showroom object fails
    // for another reason: it has no texture to read.
    EXPECT_EQ(r.failed, 2) << r.out;
    EXPECT_NE(r.out.find("is not on the 64 x 64 texture"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no renderer with a main texture"), std::string::npos) << r.out;
}

// Mistakes are caught before a game exists: a missing operator, a word or letter where a number
// belongs, and an unknown operator. A parse result without a value means the script was accepted.
TEST(ScriptTest, NewConditionsAreCheckedWhenTheScriptIsRead) {
    for (const char* bad :
         {"expect sceneindex 1\n", "expect sceneindex == one\n", "expect texel Floor 0 0 0.5\n",
          "expect texel Floor x 0 > 0.5\n", "expect texel Floor 0 0 ~ 0.5\n"}) {
        Script s;
        EXPECT_TRUE(parseScript(bad, s).has_value()) << bad;
    }
    Script s;
    EXPECT_FALSE(parseScript("expect sceneindex == 8\nexpect texel #Field 3 4 <= 0.1\n", s));
}

TEST(ScenarioRunnerTest, BodiesAreCheckedForSpeedTiltAndPresence) {
    // The farm tractor settles on its wheels; moved by an offset it keeps its place
    // relative to its start; turned onto its roof in the air it is not upright and falls.
    RunResult r = runScript(R"(set static GuiManagers.lvlNumber 2
frames 90
expect upright TractorRig/Tractor true
expect tilt TractorRig/Tractor < 3
expect speed TractorRig/Tractor < 0.1
expect present TractorRig/Tractor/Body
expect missing TractorRig/Tractor/Wing
expect present TractorRig/Tractor/Wing
expect missing TractorRig/Tractor/Body
expect speed Canvas < 1
teleport TractorRig/Tractor by 12 0 0
expect distance TractorRig/Tractor LevelStart/Start2 > 11.5
expect distance TractorRig/Tractor LevelStart/Start2 < 12.5
teleport TractorRig/Tractor by 0 6 0 0 0 180
expect upright TractorRig/Tractor false
expect tilt TractorRig/Tractor > 175
frames 30
expect speed TractorRig/Tractor > 3
expect speed TractorRig/Tractor/Body > 3
)",
                            {}, "GP1");
    // The failures are a part that is absent, a part that is there although expected missing, and
    // a speed asked of Canvas. Canvas has no body, so the check fails instead of taking its speed
    // as 0, which would be less than 1.
    EXPECT_EQ(r.failed, 3) << r.out;
    // Five checks pass before the failures, two after the sideways move and four once the tractor
    // is turned over. Under earth gravity 30 frames, half a second, give about 4.9 m/s, above the
    // limit of 3. The Body child reports a speed too, through the tractor it belongs to.
    EXPECT_EQ(r.passed, 11) << r.out;
    for (const char* line : {"FAIL: line 8", "FAIL: line 9", "FAIL: line 10"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    EXPECT_NE(r.out.find("has no rigid body"), std::string::npos) << r.out;
}

// The browser page's probe: checks against a game whose frames another loop runs.
TEST(ScenarioRunnerTest, ChecksAGamePlayedElsewhereWithoutPlayingIt) {
    GameOptions options;
    options.quiet = true;
    Game game(options);
    for (int i = 0; i < 3; ++i) {
        game.runFrame(1.0f / 60);
    }
    const uint64_t frames = game.engine().time().frameCount;
    struct Case {
        // The word expect may be left out; both forms of the Splash check must give the same
        // answer.
        const char* line;
        bool holds;
        const char* printed;
    };
    for (const Case& c : {
             Case{"scene Splash", true, "ok: "},
             Case{"expect scene Splash", true, "ok: "},
             Case{"active Canvas/PrivacyNotice true", true, "ok: "},
             Case{"pref int newpp == 0", true, "ok: "},
             Case{"scene MainMenu", false, "FAIL: "},
             Case{"active Canvas/NoSuchPanel true", false, "FAIL: "},
             Case{"frames 3", false, "FAIL: "},        // acts: not a check
             Case{"scene \"Splash", false, "FAIL: "},  // unclosed string
             Case{"", false, "FAIL: "},
         }) {
        // A new stream and probe for each case, all on the same game, so the printed text belongs
        // to this check alone.
        std::ostringstream out;
        ScenarioRunner probe(game, out);
        EXPECT_EQ(probe.check(c.line), c.holds) << c.line << ": " << out.str();
        // rfind limited to position 0 asks whether the output starts with the expected mark.
        EXPECT_EQ(out.str().rfind(c.printed, 0), 0u) << c.line << ": " << out.str();
    }
    // The case "frames 3" would raise this count if the probe carried out commands.
    EXPECT_EQ(game.engine().time().frameCount, frames) << "a check played frames";
    EXPECT_EQ(game.engine().activeScene().name(), "Splash");
    game.shutdown();
}

}  // namespace
