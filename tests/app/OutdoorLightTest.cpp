// The outdoor light as a player sees it, drawn offscreen: at noon the tractor's shadow lies
// on the ground under it, darker than the ground beside it, and at night (the lamps on,
// the sun out) there is none; the haze makes a far tree paler than a near one, and without
// the haze it does not.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/Game.h"
#include "app/QualitySetting.h"
#include "menu/LightSwitch.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "render/OffscreenRenderer.h"
#include "scenes/Outdoors.h"
#include "scenes/Scenery.h"
#include "services/ProcessServices.h"
#include "state/GameSettings.h"
#include "state/SharedState.h"

using namespace fg;

namespace {

constexpr int kW = 640;
constexpr int kH = 360;

class OutdoorLightTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gfx_ = std::make_unique<OffscreenRenderer>(kW, kH, 1);
        std::string why;
        if (!gfx_->init(&why)) {
            skipWhy_ = why;
            gfx_.reset();
        }
    }
    static void TearDownTestSuite() { gfx_.reset(); }
    void SetUp() override {
        if (!gfx_) {
            GTEST_SKIP() << "no GL context: " << skipWhy_;
        }
    }

    /// Draws `engine` and reads the frame back.
    void draw(Engine& engine) {
        engine.input().setScreenSize(kW, kH);
        std::string err;
        ASSERT_TRUE(gfx_->draw(engine, &err)) << err;
        px_ = gfx_->readPixels();
    }
    /// The colour round the pixel where `cam` sees `world` (a 5 x 5 average).
    Color seen(const Camera& cam, Vec3 world) const {
        const Vec3 s = cam.worldToScreenPoint(world, kW, kH);
        const int cx = static_cast<int>(s.x), cy = kH - 1 - static_cast<int>(s.y);
        float r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = cy - 2; y <= cy + 2; ++y) {
            for (int x = cx - 2; x <= cx + 2; ++x) {
                if (x < 0 || y < 0 || x >= kW || y >= kH) {
                    continue;
                }
                const uint8_t* p = &px_[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
                r += p[0] / 255.0f, g += p[1] / 255.0f, b += p[2] / 255.0f;
                ++n;
            }
        }
        return n ? Color{r / n, g / n, b / n, 1} : Color::black();
    }
    static float brightness(Color c) { return (c.r + c.g + c.b) / 3; }

    std::vector<uint8_t> px_;
    static inline std::unique_ptr<OffscreenRenderer> gfx_;
    static inline std::string skipWhy_;
};

}  // namespace

TEST_F(OutdoorLightTest, TheTractorsShadowLiesUnderItAtNoonAndIsGoneAtNight) {
    GameOptions opt;
    opt.quiet = true;
    opt.startScene = "GP1";
    Game game(opt);
    GuiManagersShared::lvlNumber = 1;
    Engine& e = game.engine();
    for (int i = 0; i < 90; ++i) {  // the tractor settles on its wheels
        game.runFrame(1.0f / 60);
        game.services().ads().closeShowing();
    }
    GameObject* tractor = e.find("TractorRig/Tractor", true);
    GameObject* sun = e.find("Sun", true);
    Camera* cam = e.find("TractorRig/TractorCamera/Lens", true)->getComponent<Camera>();
    ASSERT_TRUE(tractor && sun && cam);
    ASSERT_EQ(sun->getComponent<Light>()->shadows, LightShadows::Soft);
    // Noon: the sun nearly overhead. The camera low at the tractor's side sees the ground
    // under it between the wheels, and the ground beside it.
    sun->transform().setEulerAngles({86, 20, 0});
    auto look = [&] {
        const Transform& t = tractor->transform();
        const Vec3 at = t.position();
        cam->transform().setPosition(at + t.right() * 9 + Vec3{0, 0.8f, 0});
        cam->transform().lookAt(at + Vec3{0, 0.3f, 0});
    };
    const Transform& t = tractor->transform();
    const Vec3 under = t.position() + Vec3{0, 0.03f, 0};
    // Beside it on the camera's side, clear of its wheels and of the lamps' light ahead.
    const Vec3 beside = t.position() + t.right() * 2.8f + Vec3{0, 0.03f, 0};
    e.find("Canvas", true)->setActive(false);  // the phone call's view covers the level
    look();
    draw(e);
    const float dayUnder = brightness(seen(*cam, under));
    const float dayBeside = brightness(seen(*cam, beside));
    EXPECT_LT(dayUnder + 0.12f, dayBeside) << "at noon the ground under the tractor is shaded";
    EXPECT_GT(gfx_->renderer().stats().shadowCasters, 0);

    // Night: the lamps on, the sun off.
    GameObject* panel = e.find("Canvas/SettingsPanel", true);
    ASSERT_NE(panel, nullptr);
    auto* lights = panel->getComponent<LightSwitch>();
    ASSERT_NE(lights, nullptr);
    lights->Switch();
    game.runFrame(1.0f / 60);
    look();
    draw(e);
    const float nightUnder = brightness(seen(*cam, under));
    const float nightBeside = brightness(seen(*cam, beside));
    EXPECT_EQ(gfx_->renderer().stats().shadowCasters, 0) << "no sun, no shadows";
    EXPECT_LT(std::fabs(nightUnder - nightBeside), 0.05f) << "nothing shades the ground at night";
    EXPECT_LT(nightBeside, dayBeside * 0.6f) << "and the night is dark";
}

TEST_F(OutdoorLightTest, TheHazeMakesAFarTreePalerThanANearOne) {
    auto treeColours = [&](bool haze, Color& fogColour) {
        Engine e;
        e.log().setQuiet(true);
        Scene& s = e.activeScene();
        GameObject* sunObject = s.createObject("Sun");
        sunObject->addComponent<Light>();
        sunObject->transform().setEulerAngles({50, -30, 0});
        GameObject* camObject = s.createObject("Camera");
        camObject->transform().setPosition({0, 4, 0});
        auto* cam = camObject->addComponent<Camera>();
        cam->farClipPlane = 1000;
        // The same kind of tree near and far, the far one as large to the eye.
        scenes::buildTree(s, nullptr, "Near", {0, 0, 30}, scenes::TreeKind::Poplar, 1);
        scenes::buildTree(s, nullptr, "Far", {0, 0, 420}, scenes::TreeKind::Poplar, 14);
        RenderSettings* rs = scenes::dressOutdoors(s, {90, 520, haze});
        fogColour = rs->fogColor;
        camObject->transform().lookAt({0, 4.9f, 30});
        e.runFrame(1.0f / 60);
        draw(e);
        // The middles of the two crowns.
        return std::pair{seen(*cam, {0, 4.9f, 30}), seen(*cam, {0, 4.9f * 14, 420})};
    };
    auto distanceTo = [](Color a, Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    };
    Color fog;
    const auto [nearTree, farTree] = treeColours(true, fog);
    EXPECT_LT(distanceTo(farTree, fog) + 0.3f, distanceTo(nearTree, fog))
        << "the far crown is nearer the colour of the haze";
    EXPECT_GT(brightness(farTree), brightness(nearTree) + 0.1f) << "and paler";
    const auto [clearNear, clearFar] = treeColours(false, fog);
    EXPECT_LT(std::fabs(brightness(clearFar) - brightness(clearNear)), 0.08f)
        << "without the haze far and near look alike";
}

TEST_F(OutdoorLightTest, TheQualitySettingReachesTheDrawing) {
    Engine e;
    e.log().setQuiet(true);
    declareGameSettings(e.settings());
    Renderer& r = gfx_->renderer();
    followQualitySetting(r, e.settings());
    const RenderQuality device = r.softwareDevice() ? RenderQuality::Low : RenderQuality::High;
    EXPECT_EQ(r.quality(), device) << "auto: what the device suits";
    EXPECT_EQ(e.settings().get(settings::graphicsQuality),
              device == RenderQuality::Low ? "low" : "high")
        << "the settings panel shows the quality in use";
    e.settings().set(settings::graphicsQuality, "high");
    followQualitySetting(r, e.settings());
    EXPECT_EQ(r.quality(), RenderQuality::High);
    e.settings().set(settings::graphicsQuality, "low");
    followQualitySetting(r, e.settings());
    EXPECT_EQ(r.quality(), RenderQuality::Low);
    applyQuality(r, device);
}
