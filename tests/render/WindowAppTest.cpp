// The window app's edges that run anywhere: no display means one line and status 2, keys
// arrive under the game's names, and a screenshot run writes a real picture of the game.

#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/SoundOutput.h"
#include "app/WindowApp.h"
#include "app/WindowInput.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "render/OffscreenRenderer.h"
#include "services/ProcessServices.h"
#include "support/EnvVar.h"

using namespace fg;
using fg::test::EnvVar;

namespace {

GameOptions quietOptions() {
    GameOptions o;
    o.quiet = true;
    return o;
}

}  // namespace

TEST(WindowAppTest, WithoutADisplayItSaysSoInOneLineAndPointsAtHeadless) {
    EnvVar display("DISPLAY", nullptr);
    EnvVar wayland("WAYLAND_DISPLAY", nullptr);
    EnvVar driver("SDL_VIDEODRIVER", nullptr);
    std::ostringstream err;
    EXPECT_EQ(runWindowed(quietOptions(), WindowOptions{}, err), 2);
    std::string text = err.str();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;  // exactly one line
    EXPECT_NE(text.find("--headless"), std::string::npos);
    EXPECT_NE(text.find("no display"), std::string::npos);
}

TEST(WindowAppTest, KeysArriveUnderTheGameNames) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, "escape"},
        {SDLK_AC_BACK, "escape"},
        {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"},
        {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},
        {SDLK_w, "w"},
        {SDLK_a, "a"},
        {SDLK_s, "s"},
        {SDLK_d, "d"},
        {SDLK_SPACE, "space"},
        {SDLK_7, "7"},
        {SDLK_RETURN, "return"},
        {SDLK_KP_ENTER, "return"},
        {SDLK_F5, "f5"},
        {SDLK_RSHIFT, "shift"},
        {SDLK_PAGEDOWN, "pagedown"},
        {SDLK_CAPSLOCK, ""},
        {SDLK_KP_5, ""},
    };
    for (const Case& c : cases) {
        std::string name = keyNameForSdl(c.key);
        EXPECT_EQ(name, c.name) << c.key;
        if (!name.empty()) {
            // What the window sends, the input accepts as it is.
            EXPECT_EQ(Input::keyName(name), name);
        }
    }
}

TEST(WindowAppTest, AScreenshotRunWritesAPictureOfTheGame) {
    std::string file = ::testing::TempDir() + "farmgame-shot.png";
    std::remove(file.c_str());
    {
        OffscreenRenderer probe(16, 16);
        std::string why;
        if (!probe.init(&why)) {
            GTEST_SKIP() << "no OpenGL context: " << why;
        }
    }
    std::ostringstream out, err;
    ASSERT_EQ(runScreenshot(quietOptions(), file, 3, "", out, err), 0) << err.str();
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // The start-up screen is more than one flat colour.
    int differing = 0;
    for (int i = 0; i < w * h; i += 97) {
        differing += px[i * 4] != px[0] || px[i * 4 + 1] != px[1] || px[i * 4 + 2] != px[2];
    }
    stbi_image_free(px);
    EXPECT_GT(differing, 100);
}

TEST(WindowAppTest, ScreenshotFailuresHaveTheirStatus) {
    std::ostringstream out, err;
    EXPECT_EQ(runScreenshot(quietOptions(), ::testing::TempDir() + "x.png", 1,
                            "/nonexistent/script.scn", out, err),
              2);
    EXPECT_NE(err.str().find("cannot read script"), std::string::npos);

    std::ostringstream err2;
    int status = runScreenshot(quietOptions(), "/nonexistent/dir/shot.png", 1, "", out, err2);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err2.str().find("cannot make a screenshot"), std::string::npos);
}

namespace {

/// A mouse click made of SDL events on a window, as a desktop player's click arrives: the
/// events go through SDL's own queue and the window's input feeder to the button.
TEST(WindowClickTest, AMouseClickOnTheWindowRunsTheButtonsOperation) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        GTEST_SKIP() << "no video: " << SDL_GetError();
    }
    SDL_Window* window = SDL_CreateWindow("click", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    if (!window) {
        GTEST_SKIP() << "no window: " << SDL_GetError();
    }
    fg::GameOptions options;
    options.quiet = true;
    {
        fg::Game game(options);
        fg::Engine& engine = game.engine();
        fg::WindowInput feeder(window, engine.input());
        feeder.syncScreen();
        for (int i = 0; i < 2; ++i) {
            game.runFrame(1.0f / 60);
        }
        ASSERT_EQ(engine.store().getInt("newpp", -1), 0) << "the privacy notice is up";
        fg::GameObject* accept = engine.find("Canvas/PrivacyNotice/Dialog/AcceptButton");
        ASSERT_NE(accept, nullptr);
        fg::Rect r = engine.ui().screenRect(*accept);
        // Window pixels have their origin at the top-left.
        int x = static_cast<int>(r.x + r.width / 2);
        int y = 720 - static_cast<int>(r.y + r.height / 2);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(window);
            e.button.which = 0;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        SDL_Event e;
        int fed = 0;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
                ++fed;
            }
            feeder.feed(e);
        }
        EXPECT_EQ(fed, 2);
        for (int i = 0; i < 3; ++i) {
            game.runFrame(1.0f / 60);
        }
        EXPECT_EQ(engine.store().getInt("newpp"), 1) << "accept_policy ran";
        EXPECT_TRUE(engine.find("Canvas/Splash") != nullptr);
        game.shutdown();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace

namespace {

/// What the audio model plays reaches the sound device: SDL's disk driver stands in for the
/// sound card and writes the samples to a file.
TEST(SoundOutputTest, PlayingClipsReachTheDeviceAndAPausedListenerIsSilent) {
    const std::string file = ::testing::TempDir() + "sound-out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto loudness = [&](bool paused) {
        fg::Engine engine;
        engine.log().setQuiet(true);
        engine.addScene(
            "S", [](fg::Scene& s) { s.createObject("src")->addComponent<fg::AudioSource>(); });
        engine.loadScene(0);
        engine.runFrame(1.0f / 60);
        const fg::AudioClip& tone =
            engine.audio().addClip(fg::AudioClip::tone("beep", 440, 1.0f, fg::ToneShape::Sine));
        engine.find("src")->getComponent<fg::AudioSource>()->playOneShot(&tone);
        engine.audio().setPaused(paused);
        {
            fg::SoundOutput out;
            if (!out.open()) {
                return -1.0;
            }
            for (int i = 0; i < 10; ++i) {
                out.pump(engine.audio(), 1.0 / 60);
            }
            // The disk driver takes the queue at the card's pace, which on a loaded machine
            // can lag far behind: wait until it has taken everything (or give up after 10 s).
            for (int waited = 0; out.queuedSeconds() > 0 && waited < 1000; ++waited) {
                SDL_Delay(10);
            }
        }  // closing the device flushes the file
        std::ifstream in(file, std::ios::binary);
        std::vector<float> samples;
        float v;
        while (in.read(reinterpret_cast<char*>(&v), sizeof v)) {
            samples.push_back(v);
        }
        double peak = 0;
        for (float x : samples) {
            peak = std::max(peak, static_cast<double>(std::fabs(x)));
        }
        return peak;
    };
    double playing = loudness(false);
    if (playing < 0) {
        GTEST_SKIP() << "no disk audio driver";
    }
    EXPECT_GT(playing, 0.1);
    EXPECT_EQ(loudness(true), 0.0);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
