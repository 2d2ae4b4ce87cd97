// Recordings written by a headless run and played back in the same process: the lines a
// run leaves, a player's own save carried into the replay, every scene of the game played
// twice to the same hashes, and a game that goes otherwise (another seed) caught at the
// first second that differs.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Launcher.h"
#include "app/Recorder.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WorldHash.h"
#include "platform/store/Store.h"
#include "scenes/BuildOrder.h"
#include "services/ProcessServices.h"
#include "support/TempDir.h"

using namespace fg;

namespace {

std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) {
        out.push_back(l);
    }
    return out;
}

std::string readFile(const std::string& path) {
    std::stringstream t;
    t << std::ifstream(path).rdbuf();
    return t.str();
}

Script parsed(const std::string& text) {
    Script s;
    auto err = parseScript(text, s);
    EXPECT_FALSE(err) << *err;
    return s;
}

GameOptions quietOptions(const std::string& saveDir, const std::string& scene = {},
                         uint64_t seed = GameOptions{}.seed) {
    GameOptions o;
    o.quiet = true;
    o.saveDir = saveDir;
    o.startScene = scene;
    o.seed = seed;
    return o;
}

struct Played {
    int status = 0;
    std::string out;
};

/// Plays `script` headless, written down into `recording`.
Played record(const std::string& script, const std::string& recording, const GameOptions& o) {
    std::ostringstream out;
    ScenarioRunner runner(o, 1.0f / 60, out);
    auto recorder = std::make_unique<Recorder>();
    std::string why;
    EXPECT_TRUE(recorder->open(recording, &why)) << why;
    runner.record(std::move(recorder));
    const int status = runner.run(parsed(script));
    return {status, out.str()};
}

/// farmgame --replay FILE, in this process.
Played replay(const std::string& recording, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"--replay", recording, "--quiet"};
    args.insert(args.end(), more.begin(), more.end());
    std::ostringstream out, err;
    const int status = runFarmgame(args, out, err);
    EXPECT_EQ(err.str(), "");
    return {status, out.str()};
}

/// The recording's lines with every hash written as HASH.
std::vector<std::string> withoutHashes(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    const std::regex hex("expect hash == [0-9a-f]{16}");
    for (const std::string& l : lines) {
        out.push_back(std::regex_replace(l, hex, "expect hash == HASH"));
    }
    return out;
}

TEST(RecorderTest, ARunIsWrittenAsTheGameReceivedItFrameByFrame) {
    test::TempDir dir("fg-rec");
    const std::string file = dir.str() + "/run.scn";
    Played p = record(R"(frames 2
key up
hold left
frames 3
release left
tap 100 200
touch down 10 20 1
touch move 12 20 1
touch up 12 20 1
axis pad:leftx 0.5
dt 0.02
expect scene Splash
frames 40
wallclock advance 5
set pref int totalCash 300
screen 1600 720
dump hash
frames 15
dt 0.5
frames 1
)",
                      file, quietOptions(dir.str() + "/save"));
    EXPECT_EQ(p.status, 0) << p.out;
    // Every input in the order the game got it, the frames between, the clock where it
    // jumped, the world's own change as written, a hash after each second and at the end.
    const std::vector<std::string> expected = {
        "#!farmgame --seed 20261223 --scene Splash --size 1280x720",
        "wallclock at 1798761600",
        "dt 0.016666668",
        "frames 2",
        "key up",
        "hold left",
        "frames 3",
        "release left",
        "tap 100 200",
        "touch down 10 20 1",
        "touch move 12 20 1",
        "touch up 12 20 1",
        "axis pad:leftx 0.5",
        "dt 0.02",
        "frames 40",
        // The script moved the clock on and set a key.
        "wallclock advance 5",
        "set pref int totalCash 300",
        "screen 1600 720",
        // 5 frames of 1/60 s and 46 of 1/50 s make the first second.
        "frames 6",
        "expect hash == HASH",
        "frames 9",
        "dt 0.5",
        "frames 1",
        "expect hash == HASH",
    };
    EXPECT_EQ(withoutHashes(fileLines(file)), expected);

    Played back = replay(file);
    EXPECT_EQ(back.status, 0) << back.out;
    EXPECT_NE(back.out.find("replay: the same game as recorded: all 2 world hashes held"),
              std::string::npos)
        << back.out;
    EXPECT_NE(back.out.find("to the end of the recording"), std::string::npos) << back.out;
}

TEST(RecorderTest, AReplayRecordedAgainIsTheSameRecording) {
    // What a replay does is what the recording said, line for line.
    test::TempDir dir("fg-rec-again");
    const std::string first = dir.str() + "/first.scn";
    const std::string again = dir.str() + "/again.scn";
    Played p = record(R"(frames 3
key up
hold left
seconds 1.2
release left
tap 300 200
wallclock advance 700
lives 1
dt 0.02
seconds 1
)",
                      first, quietOptions(dir.str() + "/save", "GP1"));
    ASSERT_EQ(p.status, 0) << p.out;
    Played back = replay(first, {"--record", again});
    EXPECT_EQ(back.status, 0) << back.out;
    EXPECT_EQ(fileLines(again), fileLines(first));
}

TEST(RecorderTest, NumbersAreWrittenShortAndReadBackAsTheSameFloat) {
    for (float v : {0.0f, 1.0f, 470.0f, 1.0f / 60, 0.02f, 1234.5678f, 1e-7f, -3.25f, 7680.0f}) {
        const std::string text = Recorder::number(v);
        EXPECT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), v) << text;
        EXPECT_EQ(text.find('e'), std::string::npos) << "no exponent: " << text;
    }
    EXPECT_EQ(Recorder::number(470.0f), "470");
    EXPECT_EQ(Recorder::number(0.5f), "0.5");
}

TEST(RecorderTest, APlayersOwnSaveReplaysOnAFreshFolder) {
    test::TempDir dir("fg-rec-save");
    const std::string save = dir.str() + "/save";
    const int64_t start = 1798761600;
    {
        // A player who has played before: progress in the store, one life left and its
        // recovery half way.
        GameOptions o = quietOptions(save);
        o.wallClock = [&] { return start - 300; };
        Game g(o);
        g.engine().store().setInt("totalCash", 750);
        g.engine().store().setString("player name", "Ann \"the farmer\"");
        g.engine().store().setInt("newpp", 1);
        g.services().lives().setLives(1);
        g.shutdown();
    }
    const std::string file = dir.str() + "/own.scn";
    Played p = record("frames 30\n", file, quietOptions(save));
    ASSERT_EQ(p.status, 0) << p.out;
    const std::vector<std::string> lines = fileLines(file);
    auto has = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    };
    EXPECT_TRUE(has("set pref int totalCash 750"));
    EXPECT_TRUE(has("set pref string \"player name\" \"Ann \\\"the farmer\\\"\""));
    EXPECT_TRUE(has("lives 1"));

    // The replay, on a folder of its own, plays the same game and ends with the same lives
    // and the same time to the next one.
    std::ostringstream out;
    test::TempDir fresh("fg-rec-fresh");
    ScenarioRunner runner(quietOptions(fresh.str()), 1.0f / 60, out);
    runner.setReplay(true);
    runner.runCommands(parsed(readFile(file)));
    EXPECT_EQ(runner.engine().store().getInt("totalCash"), 750);
    EXPECT_EQ(runner.services().lives().lives(), 1);
    EXPECT_EQ(runner.services().lives().secondsToNextLife(), 300);
    EXPECT_EQ(runner.finish(), 0) << out.str();
}

/// A player who presses everything: the pedals, the wheel, the handbrake, the back key and
/// taps over the screen, for scenes that have other things to press.
constexpr const char* kBusyPlayer = R"(frames 5
hold up
seconds 2
hold left
seconds 1
release left
hold right
seconds 0.5
release right
release up
hold down
seconds 1
release down
tap 640 360
tap 100 100
tap 1200 650
touch down 300 200
touch move 360 220
touch up 360 220
key space
seconds 1.5
key escape
seconds 1
)";

TEST(DeterminismTest, EverySceneOfTheGamePlaysTheSameTwice) {
    for (const std::string& scene : scenes::sceneNames()) {
        SCOPED_TRACE(scene);
        test::TempDir dir("fg-determinism");
        const std::string file = dir.str() + "/" + "run.scn";
        Played first = record(kBusyPlayer, file, quietOptions(dir.str() + "/a", scene));
        EXPECT_EQ(first.status, 0) << first.out;
        Played second = replay(file, {"--save-dir", dir.str() + "/b"});
        EXPECT_EQ(second.status, 0) << second.out;
        EXPECT_NE(second.out.find("replay: the same game as recorded"), std::string::npos)
            << second.out;
    }
}

/// The seconds of each `expect hash` line of a recording, with its hash.
std::vector<std::string> hashLines(const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& l : fileLines(file)) {
        if (l.rfind("expect hash == ", 0) == 0) {
            out.push_back(l);
        }
    }
    return out;
}

TEST(ReplayTest, AnotherSeedFailsTheReplayAtTheFirstSecondThatDiffers) {
    // Level 1 left alone: with the default seed its clock runs out after 65 s, with seed 2
    // after 108 s. Until then the two games are the same.
    test::TempDir dir("fg-seed");
    const std::string script = "set static GuiManagers.lvlNumber 1\nseconds 75\n";
    const std::string recorded = dir.str() + "/default.scn";
    const std::string other = dir.str() + "/seed2.scn";
    ASSERT_EQ(record(script, recorded, quietOptions(dir.str() + "/a", "GP1")).status, 0);
    ASSERT_EQ(record(script, other, quietOptions(dir.str() + "/b", "GP1", 2)).status, 0);
    const std::vector<std::string> a = hashLines(recorded);
    const std::vector<std::string> b = hashLines(other);
    ASSERT_EQ(a.size(), b.size());
    size_t firstDiffering = 0;
    while (firstDiffering < a.size() && a[firstDiffering] == b[firstDiffering]) {
        ++firstDiffering;
    }
    ASSERT_LT(firstDiffering, a.size()) << "the timeout shows in the world";
    const int second = static_cast<int>(firstDiffering) + 1;  // one hash after each second
    EXPECT_GE(second, 65);
    EXPECT_LE(second, 67);

    Played same = replay(recorded);
    EXPECT_EQ(same.status, 0) << same.out;
    Played changed = replay(recorded, {"--seed", "2"});
    EXPECT_EQ(changed.status, 1);
    const std::string says = "replay: the game went another way than the recording at line ";
    const size_t at = changed.out.find(says);
    ASSERT_NE(at, std::string::npos) << changed.out;
    const std::string summary = changed.out.substr(at, changed.out.find('\n', at) - at);
    EXPECT_NE(summary.find(a[firstDiffering]), std::string::npos) << summary;
    EXPECT_NE(summary.find("after second " + std::to_string(second) + " of play"),
              std::string::npos)
        << summary;
    // Every second before it held.
    EXPECT_NE(changed.out.find(std::to_string(firstDiffering) + " passed"), std::string::npos)
        << changed.out;
}

TEST(ReplayTest, ARecordingsFirstLineIsCheckedAndTheCommandLineWins) {
    test::TempDir dir("fg-header");
    struct Case {
        const char* firstLine;
        std::vector<std::string> more;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"#!farmgame --scene GP1", {}, 0, "ok: line 3: expect scene GP1"},
        {"#!farmgame --scene MainMenu", {"--scene", "GP1"}, 0, "ok: line 3: expect scene GP1"},
        {"#!farmgame --scene Nowhere", {}, 2, "there is no scene 'Nowhere'"},
        {"#!farmgame --scene GP1 --save-dir /tmp", {}, 2, "not --save-dir"},
        {"#!farmgame --seed x", {}, 2, "--seed wants"},
        {"#!farmgame --scene \"GP1", {}, 2, "string is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        const std::string file = dir.str() + "/r.scn";
        std::ofstream(file) << c.firstLine << "\nframes 2\nexpect scene GP1\nexpect hash != 0\n";
        std::vector<std::string> args = {"--replay", file, "--quiet"};
        args.insert(args.end(), c.more.begin(), c.more.end());
        std::ostringstream out, err;
        EXPECT_EQ(runFarmgame(args, out, err), c.status) << err.str();
        EXPECT_NE((out.str() + err.str()).find(c.says), std::string::npos)
            << out.str() << err.str();
    }
}

}  // namespace
