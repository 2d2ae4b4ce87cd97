// The command line as a Linux user meets it: help, version, wrong options, unknown scenes,
// scripts that cannot be read, a window without a display, and pictures that leave the
// player's saves alone. Each case names its exit status and what it prints.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Launcher.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "services/AdsSdk.h"
#include "services/LivesService.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

using namespace fg;
using fg::test::EnvVar;

namespace {

// Calls runFarmgame in-process with string streams in place of stdout and stderr, so a whole
// command line can be judged by its status and its text. A table of command lines runs in order
// against one temporary folder, and a later row may read a file that an earlier row wrote. The
// picture test goes the same way but with the data folder moved to a temporary one. The last test
// skips the command line: it builds Game from options and steps its frames by hand to see which
// scene is active.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// The arguments start at the first option, with no program name in front. Both streams are new for
// each call, so a result holds only what that run printed.
Result launch(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = runFarmgame(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(LaunchTest, EachCaseEndsWithItsStatusAndMessage) {
    test::TempDir dir("fg-launch");
    // Passed as --save-dir, so that those runs keep their saves in the temporary folder.
    const std::string save = dir.str() + "/save";
    const std::string missing = dir.str() + "/no-such-script.scn";
    const std::string broken = dir.str() + "/broken.scn";
    std::ofstream(broken) << "frames 2\nfly to the moon\n";
    const std::string good = dir.str() + "/good.scn";
    // Its one expectation holds, which gives "1 passed, 0 failed". It also serves as a recording
    // with no world hash in it, which --replay must end with status 1.
    std::ofstream(good) << "frames 2\nexpect scene Splash\n";
    // Without a display the window cannot open, whatever this machine has.
    EnvVar display("DISPLAY", nullptr);
    EnvVar wayland("WAYLAND_DISPLAY", nullptr);
    // SDL takes its video driver from this variable, and one such as "dummy" opens a window with
    // no display. A value left over from the machine would break the rows that expect a refusal.
    EnvVar driver("SDL_VIDEODRIVER", nullptr);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> out;  // each must appear on stdout
        std::vector<std::string> err;  // each must appear on stderr
    };
    // Order matters near the end: the row that records 3 frames writes frames.scn, and the two
    // replay rows after it read that file. The recording holds one world hash, hence "all 1 world
    // hashes held". Status 2 marks a run that was refused or could not start, status 1 a replay
    // with nothing to compare.
    const Case cases[] = {
        {{"--help"},
         0,
         {"--headless",
          "--script FILE",
          "--frames N",
          "--dt SECONDS",
          "--screenshot FILE",
          "--size WxH",
          "--scene NAME",
          "--save-dir DIR",
          "--seed N",
          "--quiet",
          "--verbose",
          "--version",
          "arrow keys",
          "space holds the handbrake",
          "Escape",
          "F11",
          "F1",
          "~/.local/share/farmgame",
          "$XDG_DATA_HOME",
          "settings.ini",
          "--record FILE",
          "--replay FILE",
          "--window",
          "Exit status"},
         {}},
        {{"--version"}, 0, {"farmgame "}, {}},
        {{"--bogus"}, 2, {}, {"farmgame: unknown argument '--bogus'", "usage: farmgame"}},
        {{"--frames", "many"}, 2, {}, {"--frames wants a whole number"}},
        {{"--headless", "--size", "10x10"}, 2, {}, {"--size wants WIDTHxHEIGHT"}},
        {{"--headless", "--scene", "Nowhere", "--save-dir", save},
         2,
         {},
         {"farmgame: there is no scene 'Nowhere'; the scenes are 'Splash', 'MainMenu'"}},
        {{"--screenshot", dir.str() + "/x.png", "--scene", "Nowhere"},
         2,
         {},
         {"there is no scene 'Nowhere'"}},
        {{"--headless", "--script", dir.str(), "--save-dir", save},
         2,
         {},
         {"farmgame: cannot read script '" + dir.str() + "': it is a folder, not a file"}},
        {{"--headless", "--script", missing, "--save-dir", save},
         2,
         {},
         {"cannot read script '" + missing + "': No such file or directory"}},
        {{"--screenshot", dir.str() + "/y.png", "--script", dir.str()},
         2,
         {},
         {"cannot read script '" + dir.str() + "': it is a folder"}},
        {{"--headless", "--script", broken, "--save-dir", save}, 2, {}, {"line 2"}},
        {{"--script", good, "--save-dir", save}, 2, {}, {"add --headless or --screenshot"}},
        {{"--headless", "--script", good, "--quiet", "--save-dir", save},
         0,
         {"1 passed, 0 failed"},
         {}},
        {{"--frames", "1", "--save-dir", save},
         2,
         {},
         {"there is no display", "--headless --script FILE", "--screenshot FILE.png"}},
        {{"--record"}, 2, {}, {"--record needs a value"}},
        {{"--window"}, 2, {}, {"--window goes with --replay FILE"}},
        {{"--replay", missing}, 2, {}, {"cannot read recording '" + missing + "'"}},
        {{"--replay", good, "--script", good}, 2, {}, {"takes no --script or --screenshot"}},
        {{"--screenshot", dir.str() + "/z.png", "--record", dir.str() + "/z.scn"},
         2,
         {},
         {"--record writes down a window or headless run, not a picture"}},
        {{"--headless", "--frames", "2", "--record", dir.str() + "/no/such/folder/r.scn",
          "--save-dir", save},
         2,
         {},
         {"cannot write the recording '" + dir.str() + "/no/such/folder/r.scn'"}},
        {{"--headless", "--frames", "3", "--quiet", "--record", dir.str() + "/frames.scn",
          "--save-dir", save},
         0,
         {},
         {}},
        {{"--replay", dir.str() + "/frames.scn", "--quiet"},
         0,
         {"replay: the same game as recorded: all 1 world hashes held", "1 passed, 0 failed"},
         {}},
        {{"--replay", dir.str() + "/frames.scn", "--window", "--save-dir", save},
         2,
         {},
         {"there is no display"}},
        {{"--replay", good, "--quiet", "--save-dir", save},
         1,
         {"replay: the recording holds no world hash to compare"},
         {}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) {
            line += a + " ";
        }
        // Names the command line in every failure below, since the rows share the same checks.
        SCOPED_TRACE(line);
        Result r = launch(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Each text is looked for on its own, so neither their order nor what else is printed
        // matters. An empty list checks nothing here.
        for (const std::string& s : c.out) {
            EXPECT_NE(r.out.find(s), std::string::npos) << "stdout lacks \"" << s << "\":\n"
                                                        << r.out;
        }
        for (const std::string& s : c.err) {
            EXPECT_NE(r.err.find(s), std::string::npos) << "stderr lacks \"" << s << "\":\n"
                                                        << r.err;
        }
        // For stderr an empty list is a demand: nothing may be printed there. This covers the
        // replay that ends with status 1 too, as its message belongs on stdout.
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        }
    }
    // The window's complaint is one line.
    Result noDisplay = launch({"--frames", "1", "--save-dir", save});
    // The first newline must also be the last character: "abc\n" has it at 3, which is 4 - 1. A
    // second line of text would put the first newline earlier.
    EXPECT_EQ(noDisplay.err.find('\n'), noDisplay.err.size() - 1) << noDisplay.err;
}

TEST(LaunchTest, APictureWithoutASaveFolderLeavesThePlayersSavesAlone) {
    test::TempDir home("fg-home");
    // The launch below gives no --save-dir, so a save in the default place would land in this
    // folder as "farmgame", where the last check looks for it.
    EnvVar xdg("XDG_DATA_HOME", home.str().c_str());
    const std::string png = home.str() + "/shot.png";
    Result r = launch({"--screenshot", png, "--frames", "3", "--quiet"});
    // Only this message together with status 1 skips the test, for a machine that cannot draw;
    // other failures go on to the checks.
    if (r.status == 1 && r.err.find("cannot make a screenshot") != std::string::npos) {
        GTEST_SKIP() << r.err;
    }
    EXPECT_EQ(r.status, 0) << r.err;
    // Shows that the run got as far as drawing, so the missing save folder below is not just the
    // result of an early exit.
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_FALSE(std::filesystem::exists(home.str() + "/farmgame")) << "no save was written";
}

TEST(LaunchTest, TheStartUpSceneByNamePlaysTheStartUpAndAJumpHappensOnce) {
    // No scene name and the start-up scene's own name must lead to the same result.
    for (const char* start : {"", "Splash"}) {
        SCOPED_TRACE(start);
        GameOptions o;
        o.quiet = true;
        o.startScene = start;
        Game game(o);
        for (int i = 0; i < 10; ++i) {
            game.runFrame(1.0f / 60);
        }
        Engine& e = game.engine();
        EXPECT_EQ(e.activeScene().name(), "Splash");
        GameObject* notice = e.find("Canvas/PrivacyNotice");
        // Stops the test here on null, because the next check dereferences the pointer.
        ASSERT_NE(notice, nullptr) << "the start-up's own screens are built";
        EXPECT_TRUE(notice->activeInHierarchy());
    }
    // A start in the farm level, then a later load of build index 0: the start-up plays.
    GameOptions o;
    o.quiet = true;
    o.startScene = "GP1";
    Game game(o);
    for (int i = 0; i < 5; ++i) {
        game.runFrame(1.0f / 60);
    }
    // Confirms that the jump to GP1 took place; without this the check for Splash after the load
    // would prove little.
    EXPECT_EQ(game.engine().activeScene().name(), "GP1");
    // The start scene is still set to "GP1" in the options. Were it applied on each load of index
    // 0, the game would end up in GP1 again instead of Splash.
    game.engine().loadScene(0);
    for (int i = 0; i < 10; ++i) {
        game.runFrame(1.0f / 60);
    }
    EXPECT_EQ(game.engine().activeScene().name(), "Splash");
    EXPECT_NE(game.engine().find("Canvas/PrivacyNotice"), nullptr);
}

}  // namespace
