// The window keeps its size, place and full screen in the settings file of the save folder:
// what fits the displays opens as it was left, the rest falls back; two runs of real SDL
// windows (on SDL's offscreen display) keep the size and the full screen.

#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/Settings.h"
#include "state/GameSettings.h"
#include "support/TempDir.h"

using namespace fg;

namespace fg {
// GoogleTest finds this through argument-dependent lookup, so it has to sit in the namespace of
// WindowPlacement; a failed comparison then prints the text of describe() instead of raw bytes.
void PrintTo(const WindowPlacement& p, std::ostream* os) {
    *os << describe(p);
}
}  // namespace fg

namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The `true` marks the position as known, so x and y count, negative values included.
WindowPlacement at(int w, int h, int x, int y, bool full = false) {
    return {w, h, true, x, y, full};
}

// The `false` says no position is kept; x and y stay 0, the form fitPlacement is expected to
// return when it drops a place.
WindowPlacement centred(int w, int h, bool full = false) {
    return {w, h, false, 0, 0, full};
}

TEST(WindowPlacementTest, WhatNoLongerFitsFallsBack) {
    // A laptop's screen, with a big screen to its right.
    const std::vector<DisplayArea> two = {{0, 0, 1366, 740}, {1366, 0, 2560, 1400}};
    struct Case {
        const char* name;
        WindowPlacement kept;
        WindowPlacement opened;
    };
    // Size and place fall back separately. 1000x600 at 900,300 ends at 1900,900, past the first
    // display's 1366x740, so only the place is dropped. 2000x1200 at 10,10 is measured against the
    // first display, where it starts, so it gets the default size although the second could hold
    // it. A window without a place is measured against the first display too.
    const Case cases[] = {
        {"as it was", at(1000, 600, 100, 80), at(1000, 600, 100, 80)},
        {"full screen stays", at(1000, 600, 100, 80, true), at(1000, 600, 100, 80, true)},
        {"on the second display", at(2000, 1200, 1500, 100), at(2000, 1200, 1500, 100)},
        {"too big for its display", at(2000, 1200, 10, 10), centred(1280, 720)},
        {"too big, full screen kept", at(2000, 1200, 10, 10, true), centred(1280, 720, true)},
        {"a display that has gone", at(1000, 600, 5000, 100), centred(1000, 600)},
        {"hanging off the edge", at(1000, 600, 900, 300), centred(1000, 600)},
        {"never moved", centred(1280, 720), centred(1280, 720)},
        {"never moved, too big for the first", centred(1600, 900), centred(1280, 720)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitPlacement(c.kept, two), c.opened);
    }
    EXPECT_EQ(fitPlacement(at(3000, 2000, 0, 0), {}), at(3000, 2000, 0, 0))
        << "without displays to measure, as it was";
}

TEST(WindowPlacementTest, TheSettingsFileKeepsItAndThePlayersOwnLines) {
    test::TempDir dir("fg-window");
    const std::string file = dir.str() + "/settings.ini";
    {
        // The inner block closes the stream, so the text is on disk before load() reads it.
        std::ofstream out(file);
        out << "# my addresses\n"
            << "rate_url = https://rate.example/farm\n"
            << "window_width = 800\n"
            << "window_width = 900\n";  // the later one counts
    }
    Log log;
    log.setQuiet(true);
    Settings s;
    declareGameSettings(s);
    EXPECT_EQ(placementFromSettings(s), centred(1280, 720)) << "the defaults";
    s.load(file, log);
    // The file names no height and no position, so those keep their defaults: 720 and centred.
    EXPECT_EQ(placementFromSettings(s), centred(900, 720));

    // A negative x is a valid place, as on a display left of the main one, and has to survive the
    // round trip.
    placementToSettings(at(1024, 640, -1200, 30, true), s);
    ASSERT_TRUE(s.save(file, placementKeys(), log));
    // Saving leaves the comment and the rate_url line as they were, turns the two window_width
    // lines into one, and adds the keys that the file did not have yet.
    EXPECT_EQ(readFile(file),
              "# my addresses\n"
              "rate_url = https://rate.example/farm\n"
              "window_width = 1024\n"
              "window_height = 640\n"
              "window_x = -1200\n"
              "window_y = 30\n"
              "window_fullscreen = true\n");
    Settings again;
    declareGameSettings(again);
    again.load(file, log);
    EXPECT_EQ(placementFromSettings(again), at(1024, 640, -1200, 30, true));
    EXPECT_EQ(again.get(settings::rateUrl), "https://rate.example/farm");
    // The streamed part runs only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    // What a player typed wrong is named and the default holds.
    {
        std::ofstream out(file);
        // Opening without append empties the file, so the refused lines count from 1. The height
        // of 100 is a whole number but lies below the minimum of 320.
        out << "window_width = huge\n"
            << "window_height = 100\n"
            << "window_x = left\n"
            << "window_fullscreen = maybe\n";
    }
    Settings typed;
    declareGameSettings(typed);
    typed.load(file, log);
    EXPECT_EQ(placementFromSettings(typed), centred(1280, 720));
    for (const char* line :
         {"line 1: window_width = 'huge' refused (a window side is a whole "
          "number of pixels from 320 to 16384)",
          "line 2: window_height = '100' refused", "line 3: window_x = 'left' refused",
          "line 4: window_fullscreen = 'maybe' refused (expected true or false)"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }

    // A folder that cannot take the file: a warning, and the old file stays.
    Log warned;
    warned.setQuiet(true);
    EXPECT_FALSE(s.save(dir.str() + "/no/such/folder/settings.ini", placementKeys(), warned));
    EXPECT_TRUE(warned.contains("settings: cannot write"));
}

/// SDL's offscreen display: real windows, with no screen needed.
class OffscreenWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver during initialisation, so the hint must come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
        }
        // Set only after a successful start, so TearDown does not quit a subsystem that a skipped
        // test never got.
        video_ = true;
    }
    void TearDown() override {
        if (video_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    static void pump() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    /// One run of the game's window: opened from the file as the window app does.
    struct Run {
        explicit Run(const std::string& file) {
            // The keys are declared before the load, so those missing from the file have their
            // defaults.
            declareGameSettings(settings);
            log.setQuiet(true);
            settings.load(file, log);
            opened = fitPlacement(placementFromSettings(settings), sdlDisplays());
            window = openPlacedWindow("test", opened, 0);
        }
        ~Run() {
            if (window) {
                SDL_DestroyWindow(window);
            }
        }
        Settings settings;
        Log log;
        WindowPlacement opened;
        SDL_Window* window = nullptr;
    };
    bool video_ = false;
};

TEST_F(OffscreenWindows, TheSizeAndFullScreenAreKeptAcrossTwoRuns) {
    test::TempDir dir("fg-window-runs");
    const std::string file = dir.str() + "/settings.ini";
    {
        Run first(file);
        ASSERT_NE(first.window, nullptr) << SDL_GetError();
        // Declared after the run, the keeper is destroyed before the window it was given.
        WindowKeeper keeper(first.window, first.opened);
        // The player makes the window smaller, moves it, then goes full screen.
        SDL_SetWindowSize(first.window, 900, 540);
        SDL_SetWindowPosition(first.window, 40, 30);
        pump();
        // Noted while the window still has its own 900x540 at 40,30, since in full screen SDL may
        // report the display's size instead.
        keeper.note();
        keeper.setFullscreen(true);
        pump();
        ASSERT_TRUE(keeper.save(first.settings, file, first.log));
    }
    {
        // The first run's window is already destroyed here, so only the settings file carries
        // anything over.
        Run second(file);
        ASSERT_NE(second.window, nullptr) << SDL_GetError();
        EXPECT_EQ(second.opened, at(900, 540, 40, 30, true));
        EXPECT_TRUE(SDL_GetWindowFlags(second.window) & SDL_WINDOW_FULLSCREEN)
            << "it starts as it was left: full screen";
        WindowKeeper keeper(second.window, second.opened);
        keeper.setFullscreen(false);
        pump();
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(second.window, &w, &h);
        SDL_GetWindowPosition(second.window, &x, &y);
        EXPECT_EQ(w, 900) << "out of full screen, the window's own size";
        EXPECT_EQ(h, 540);
        EXPECT_EQ(x, 40);
        EXPECT_EQ(y, 30);
        ASSERT_TRUE(keeper.save(second.settings, file, second.log));
    }
    EXPECT_NE(readFile(file).find("window_fullscreen = false"), std::string::npos);

    // The display got smaller than the kept size: the default, centred.
    {
        // Appended lines come later than the saved 900 and 540, so they win. The saved place 40,30
        // is still in the file, but 3000x2000 does not fit the offscreen display, so size and
        // place both fall back.
        std::ofstream out(file, std::ios::app);
        out << "window_width = 3000\nwindow_height = 2000\n";
    }
    Run third(file);
    ASSERT_NE(third.window, nullptr) << SDL_GetError();
    EXPECT_EQ(third.opened, centred(1280, 720));
    int w = 0, h = 0;
    SDL_GetWindowSize(third.window, &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
}

}  // namespace
