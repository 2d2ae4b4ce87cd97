// Pictures of the game's scenes, drawn offscreen: each differs from a blank frame and from
// the others, and the texts a player must read are drawn where they belong.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/Game.h"
#include "app/SimulatedAds.h"
#include "menu/LightSwitch.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Light.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "render/OffscreenRenderer.h"
#include "services/ProcessServices.h"
#include "state/SharedState.h"
#include "vehicle/SteeringScriptCS.h"

using namespace fg;

namespace {

using Pixels = std::vector<uint8_t>;

struct Region {
    int x, y, w, h;  // top-left origin, as in the picture
};

/// How many pixels of a region are much brighter than the region's darkest ones: text on a
/// panel shows as bright strokes.
int brightPixels(const Pixels& px, int width, Region r) {
    int darkest = 255 * 3;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            darkest = std::min(darkest, p[0] + p[1] + p[2]);
        }
    }
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            n += (p[0] + p[1] + p[2]) > darkest + 300 ? 1 : 0;
        }
    }
    return n;
}

double meanDifference(const Pixels& a, const Pixels& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        sum +=
            std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
    }
    return sum / static_cast<double>(a.size() / 4);
}

double spread(const Pixels& px) {
    double mean = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        mean += px[i] + px[i + 1] + px[i + 2];
    }
    mean /= static_cast<double>(px.size() / 4);
    double var = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        double d = px[i] + px[i + 1] + px[i + 2] - mean;
        var += d * d;
    }
    return std::sqrt(var / static_cast<double>(px.size() / 4));
}

class SceneScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        renderer_ = std::make_unique<OffscreenRenderer>();
        std::string why;
        if (!renderer_->init(&why)) {
            skipWhy_ = why;
            renderer_.reset();
        }
    }
    static void TearDownTestSuite() { renderer_.reset(); }
    void SetUp() override {
        if (!renderer_) {
            GTEST_SKIP() << "no GL context: " << skipWhy_;
        }
    }

    /// Runs a fresh game for `frames` frames and draws it, with the ads' placeholders.
    Pixels shoot(const std::string& scene, int level, bool accepted, int frames,
                 bool closeAds = true, const std::function<void(Engine&)>& halfway = {}) {
        GameOptions opt;
        opt.quiet = true;
        opt.startScene = scene;
        Game game(opt);
        GuiManagersShared::lvlNumber = level;  // set in the new process, before its first frame
        if (accepted) {
            game.engine().store().setInt("newpp", 1);
        }
        for (int i = 0; i < frames; ++i) {
            if (i == frames / 2 && halfway) {
                halfway(game.engine());
            }
            game.runFrame(1.0f / 60);
            if (closeAds) {
                game.services().ads().closeShowing();
            }
        }
        SimulatedAds ads(game.engine());
        renderer_->renderer().setAdOverlay(&ads);
        std::string why;
        EXPECT_TRUE(renderer_->draw(game.engine(), &why)) << why;
        Pixels px = renderer_->readPixels();
        renderer_->renderer().setAdOverlay(nullptr);
        return px;
    }

    static inline std::unique_ptr<OffscreenRenderer> renderer_;
    static inline std::string skipWhy_;
};

TEST_F(SceneScreenshotTest, EveryScenePictureShowsItsOwnContent) {
    const int w = 1280;
    Pixels notice = shoot("", 0, false, 3);
    Pixels menu = shoot("MainMenu", 0, true, 30);
    Pixels level = shoot("GP1", 2, true, 30);
    Pixels blank(notice.size(), 0);

    for (const Pixels* p : {&notice, &menu, &level}) {
        EXPECT_GT(spread(*p), 10.0) << "a picture with something in it";
        EXPECT_GT(meanDifference(*p, blank), 10.0);
    }
    EXPECT_GT(meanDifference(notice, menu), 10.0);
    EXPECT_GT(meanDifference(menu, level), 10.0);
    EXPECT_GT(meanDifference(notice, level), 10.0);

    // The privacy notice's heading, its text and both buttons' captions.
    EXPECT_GT(brightPixels(notice, w, {480, 185, 320, 60}), 300) << "heading";
    EXPECT_GT(brightPixels(notice, w, {250, 300, 780, 60}), 500) << "body text";
    EXPECT_GT(brightPixels(notice, w, {380, 450, 180, 50}), 150) << "Accept";
    // Below the dialog there is no text.
    EXPECT_EQ(brightPixels(notice, w, {300, 640, 680, 60}), 0);
    // The top-right banner's placeholder, half a second after start-up (not yet).
    Pixels later = shoot("", 0, false, 40);
    EXPECT_GT(meanDifference(later, notice), 0.5) << "the top-right banner has appeared";
}

// The on-screen wheel turns about its hub, under the finger that turns it: the yellow mark at
// its top goes round the hub by the wheel's angle, and the hub stays where it was.
TEST_F(SceneScreenshotTest, TheSteeringWheelTurnsAboutItsHub) {
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = "GP1";
    Game game(opt);
    GuiManagersShared::lvlNumber = 2;  // no phone call in front of the controls
    Engine& e = game.engine();
    e.store().setInt("newpp", 1);
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            game.runFrame(1.0f / 60);
            game.services().ads().closeShowing();
        }
    };
    run(30);
    GameObject* steer = e.find("Canvas/Controls/Steer");
    ASSERT_NE(steer, nullptr);
    const SteeringScriptCS* wheel = steer->getComponent<SteeringScriptCS>();
    ASSERT_NE(wheel, nullptr);
    const int h = 720;
    const Rect r = e.ui().screenRect(*steer);  // origin bottom-left
    const float hubX = r.x + r.width / 2;
    const float hubY = static_cast<float>(h) - (r.y + r.height / 2);  // picture rows from the top
    // Where the yellow mark is drawn, as (x, y) in the picture, within the wheel's surroundings.
    auto mark = [&]() {
        std::string why;
        EXPECT_TRUE(renderer_->draw(e, &why)) << why;
        Pixels px = renderer_->readPixels();
        double sx = 0, sy = 0;
        int n = 0;
        // Only the wheel's own circle: the mark never leaves it when the wheel turns.
        const float reach = r.width / 2;
        for (int y = static_cast<int>(hubY - reach); y < static_cast<int>(hubY + reach); ++y) {
            for (int x = static_cast<int>(hubX - reach); x < static_cast<int>(hubX + reach); ++x) {
                if (x < 0 || y < 0 || x >= 1280 || y >= h ||
                    std::hypot(static_cast<float>(x) - hubX, static_cast<float>(y) - hubY) >
                        reach) {
                    continue;
                }
                const uint8_t* p = &px[(static_cast<size_t>(y) * 1280 + x) * 4];
                if (p[0] > 200 && p[1] > 160 && p[2] < 110) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        EXPECT_GT(n, 100) << "the wheel's mark is drawn";
        return std::pair<float, float>{static_cast<float>(sx / std::max(n, 1)) - hubX,
                                       static_cast<float>(sy / std::max(n, 1)) - hubY};
    };
    auto [dx0, dy0] = mark();
    EXPECT_NEAR(dx0, 0, 6) << "straight ahead the mark is above the hub";
    EXPECT_LT(dy0, -r.height / 4);
    const float radius = std::hypot(dx0, dy0);

    e.input().queueKeyDown("right");
    run(30);
    ASSERT_GT(wheel->wheelAngle, 45.0f);
    auto [dx1, dy1] = mark();
    EXPECT_NEAR(std::hypot(dx1, dy1), radius, 6) << "the mark went round the hub";
    const float drawn = std::atan2(dx1, -dy1) * 57.29578f;  // clockwise from up
    EXPECT_NEAR(drawn, wheel->wheelAngle, 8) << "the mark shows the wheel's angle";
    e.input().queueKeyUp("right");
    game.shutdown();
}

/// The mean of (r + g + b) / 3 over a region, 0 .. 255.
double meanBrightness(const Pixels& px, int width, Region r) {
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    }
    return sum / (r.w * r.h);
}

TEST_F(SceneScreenshotTest, AtNightTheSkyIsDarkAndTheHeadlampsLightTheRoadAhead) {
    const int w = 1280;
    Pixels day = shoot("GP1", 2, true, 60);
    Pixels night = shoot("GP1", 2, true, 60, true, [](Engine& e) {
        e.findObjectOfType<LightSwitch>(true)->Switch();  // the settings panel's "Lights"
    });
    // Nights without lamps, for what the lamps add.
    Pixels dark = shoot("GP1", 2, true, 60, true, [](Engine& e) {
        e.findObjectOfType<LightSwitch>(true)->Switch();
        for (GameObject* lamp : e.findAllWithTag("Spotlight")) {
            lamp->getComponent<Light>()->setEnabled(false);
        }
    });
    const Region sky{350, 70, 150, 30};  // between the health bar and the timer
    EXPECT_GT(meanBrightness(day, w, sky), 150);
    EXPECT_LT(meanBrightness(night, w, sky), 40);
    // The road ahead of the tractor lights up where the cones fall (the HUD is the same in
    // both pictures), while the meadow off to the left stays as dark as without lamps.
    auto litByLamps = [&](Region r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                const int a = night[i] + night[i + 1] + night[i + 2];
                const int b = dark[i] + dark[i + 1] + dark[i + 2];
                n += a > b + 45 ? 1 : 0;
            }
        }
        return n;
    };
    const Region ahead{380, 130, 520, 220};
    const Region aside{40, 600, 120, 60};
    EXPECT_GT(litByLamps(ahead), 600) << "the lamps' cones on the road";
    EXPECT_EQ(litByLamps(aside), 0);
    EXPECT_LT(std::abs(meanBrightness(night, w, aside) - meanBrightness(dark, w, aside)), 4)
        << "nothing lit beside the road behind the tractor";
    EXPECT_LT(meanBrightness(night, w, aside), meanBrightness(day, w, aside) / 3);
}

// A frame that changes no texture sends none to the device: every scene, played for a
// while after its first frames have sent what it shows.
TEST_F(SceneScreenshotTest, NoSceneSendsATextureAgainWhileNoneChanges) {
    struct Case {
        const char* scene;
        int level;
        const char* key;  // held while it plays
    };
    for (Case c : {Case{"Splash", 0, nullptr}, Case{"MainMenu", 0, nullptr}, Case{"GP1", 2, "up"},
                   Case{"GameLiveMenu", 0, nullptr}, Case{"GamePlay", 2, "up"},
                   Case{"BusShowroom", 0, nullptr}, Case{"BusLevel", 1, "up"}}) {
        SCOPED_TRACE(c.scene);
        GameOptions opt;
        opt.quiet = true;
        opt.startScene = c.scene;
        Game game(opt);
        GuiManagersShared::lvlNumber = c.level;  // set in the new process, before its first frame
        GameMenuShared::Cycle = 1;
        game.engine().store().setInt("newpp", 1);
        if (c.key) {
            game.engine().input().queueKeyDown(c.key);
        }
        SimulatedAds ads(game.engine());
        renderer_->renderer().setAdOverlay(&ads);
        std::string why;
        uint64_t sent = 0;
        for (int i = 0; i < 60; ++i) {
            game.runFrame(1.0f / 60);
            game.services().ads().closeShowing();
            ASSERT_TRUE(renderer_->draw(game.engine(), &why)) << why;
            if (i >= 20) {
                sent += renderer_->renderer().stats().textureBytes;
            }
        }
        EXPECT_EQ(sent, 0u);
        EXPECT_EQ(game.engine().activeScene().name(), c.scene) << "still the scene measured";
        renderer_->renderer().setAdOverlay(nullptr);
        game.shutdown();
    }
}

}  // namespace
