// Drawing real frames offscreen and reading the pixels back: the 3D scene through its
// cameras, re-uploads of painted textures, the UI (text, fills, button tint), the gui pass
// and the ad placeholders, the world drawn smaller and stretched under a sharp UI. Skipped
// where no OpenGL context can be made.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/InstancedMeshRenderer.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Particles.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiFocus.h"
#include "render/AdOverlay.h"
#include "render/Gl.h"
#include "render/OffscreenRenderer.h"
#include "render/RenderTarget.h"

using namespace fg;

namespace {

constexpr int kW = 640;
constexpr int kH = 360;
const Color kSky{0.2f, 0.4f, 0.8f, 1};

class FakeAds : public AdOverlay {
public:
    bool banners[kBannerSlotCount] = {};
    bool interstitial = false;
    bool bannerVisible(BannerSlot s) const override { return banners[static_cast<int>(s)]; }
    bool interstitialShowing() const override { return interstitial; }
    bool rewardedShowing() const override { return false; }
    int rewardedSecondsLeft() const override { return 0; }
};

class OffscreenRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gfx_ = new OffscreenRenderer(kW, kH);
        if (!gfx_->init(&why_)) {
            delete gfx_;
            gfx_ = nullptr;
        } else {
            deviceQuality_ = gfx_->renderer().quality();
        }
    }
    static void TearDownTestSuite() {
        delete gfx_;
        gfx_ = nullptr;
    }
    void SetUp() override {
        if (!gfx_) {
            GTEST_SKIP() << "no OpenGL context: " << why_;
        }
        engine.input().setScreenSize(kW, kH);
        gfx_->renderer().setAdOverlay(nullptr);
    }
    void TearDown() override {
        if (gfx_) {
            gfx_->renderer().setUi(nullptr, nullptr);
            gfx_->renderer().setAdOverlay(nullptr);
            gfx_->renderer().setRenderScale(Renderer::kAutoRenderScale);
            gfx_->renderer().setQuality(deviceQuality_);
        }
    }

    Scene& scene() { return engine.activeScene(); }
    Camera* camera(Vec3 at = {0, 0, -5}) {
        GameObject* o = scene().createObject("Camera");
        o->transform().setPosition(at);
        Camera* c = o->addComponent<Camera>();
        c->backgroundColor = kSky;
        return c;
    }
    MeshRenderer* object(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 at = {}) {
        GameObject* o = scene().createObject("Object");
        o->transform().setPosition(at);
        return o->addComponent<MeshRenderer>(std::move(mesh), std::move(m));
    }
    GameObject* canvas() {
        GameObject* c = scene().createObject("Canvas");
        c->addComponent<Canvas>();
        return c;
    }
    /// A UI element at (x, y) of the 1280 x 720 reference screen, size w x h.
    GameObject* element(GameObject* parent, Rect r) {
        GameObject* o = scene().createObject("Element", parent);
        o->addComponent<RectTransform>()->anchorAt({0, 0}, {r.x, r.y}, {r.width, r.height});
        return o;
    }
    void draw() {
        std::string err;
        ASSERT_TRUE(gfx_->draw(engine, &err)) << err;
        pixels_ = gfx_->readPixels();
        ASSERT_EQ(pixels_.size(), static_cast<size_t>(kW * kH * 4));
    }
    /// The pixel at (x, y), origin at the bottom-left.
    Color32 at(int x, int y) const {
        size_t i = (static_cast<size_t>(kH - 1 - y) * kW + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    static bool close(Color32 a, Color c, int tol = 6) {
        Color32 b = toColor32(c);
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol &&
               std::abs(a.b - b.b) <= tol;
    }
    /// Pixels in a rectangle (screen pixels) that differ from `c`.
    int differing(Rect r, Color c) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                n += !close(at(x, y), c, 24);
            }
        }
        return n;
    }

    Engine engine;
    std::vector<uint8_t> pixels_;
    static OffscreenRenderer* gfx_;
    static std::string why_;
    static inline RenderQuality deviceQuality_ = RenderQuality::Low;
};
OffscreenRenderer* OffscreenRenderTest::gfx_ = nullptr;
std::string OffscreenRenderTest::why_;

}  // namespace

TEST_F(OffscreenRenderTest, RedBoxBeforeTheCameraAndHelloText) {
    camera();
    GameObject* sun = scene().createObject("Sun");
    sun->addComponent<Light>();  // shines along +Z, onto the face the camera sees
    object(Mesh::box({2, 2, 2}), std::make_shared<Material>(Color{1, 0, 0, 1}));
    GameObject* c = canvas();
    // Top-left quarter of the reference screen: (0, 540)..(640, 720) -> pixels / 2.
    Text* t = element(c, {0, 540, 640, 180})->addComponent<Text>();
    t->text = "HELLO";
    t->fontSize = 60;
    t->color = Color::white();
    draw();

    Color32 mid = at(kW / 2, kH / 2);
    EXPECT_GT(mid.r, 200);
    EXPECT_LT(mid.g, 40);
    EXPECT_LT(mid.b, 40);
    EXPECT_TRUE(close(at(kW / 2, 20), kSky));  // below the box: the camera's background
    EXPECT_TRUE(close(at(kW - 5, kH / 2), kSky));

    Rect textRect{0, 270, 320, 90};
    int lit = differing(textRect, kSky);
    EXPECT_GT(lit, 300);  // the letters
    EXPECT_LT(lit, static_cast<int>(textRect.width * textRect.height) / 2);
    EXPECT_EQ(differing({0, 180, 200, 80}, kSky), 0);  // nothing under the text's rect
}

TEST_F(OffscreenRenderTest, MirroredObjectsShowTheirFrontFaces) {
    // With the winding turned round by a negative scale, drawing the wrong side would
    // show the box's far face, which the sun does not light.
    camera();
    scene().createObject("Sun")->addComponent<Light>();
    for (Vec3 s : {Vec3{2, 2, 2}, Vec3{-2, 2, 2}, Vec3{-2, -2, 2}}) {
        MeshRenderer* box = object(Mesh::box(), std::make_shared<Material>(Color{1, 0, 0, 1}));
        box->transform().setLocalScale(s);
        draw();
        EXPECT_GT(at(kW / 2, kH / 2).r, 200) << s.x << "," << s.y;
        box->gameObject()->setActive(false);
    }
}

TEST_F(OffscreenRenderTest, MinimapCameraDrawsIntoItsCornerOverTheMainView) {
    camera();
    object(Mesh::box({2, 2, 2}), std::make_shared<Material>(Color{1, 0, 0, 1}));
    Camera* mini = camera({0, 0, -50});
    mini->depth = 1;
    mini->setRect({0.75f, 0.75f, 0.25f, 0.25f});
    mini->backgroundColor = {0, 1, 0, 1};
    mini->gameObject()->transform().setPosition({0, 0, 5});  // looking away from the box
    draw();
    EXPECT_TRUE(close(at(kW - 10, kH - 10), {0, 1, 0, 1}));
    EXPECT_TRUE(close(at(kW * 3 / 4 + 2, kH * 3 / 4 + 2), {0, 1, 0, 1}));
    EXPECT_TRUE(close(at(kW * 3 / 4 - 3, kH * 3 / 4 - 3), kSky));
    // Without a light the box shows its colour times the default ambient.
    EXPECT_TRUE(close(at(kW / 2, kH / 2), {RenderSettings::kDefaultAmbient.r, 0, 0, 1}, 3));

    // Lower depth draws first: the same minimap at depth -2 is painted over by the main view.
    mini->depth = -2;
    draw();
    EXPECT_TRUE(close(at(kW - 10, kH - 10), kSky));
}

TEST_F(OffscreenRenderTest, PaintedTexturesShowAfterApply) {
    Camera* cam = camera({0, 0, -1});
    cam->fieldOfView = 90;
    auto field = Texture2D::solid(8, 8, Color::white());
    field->filterMode = FilterMode::Point;
    auto m = std::make_shared<Material>(Color::white(), field);
    m->unlit = true;
    object(Mesh::quad(4), m);
    draw();
    EXPECT_TRUE(close(at(kW / 2, kH / 2), Color::white()));

    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            field->setPixel(x, y, {0.5f, 0, 0, 1});
        }
    }
    draw();  // not applied yet: the device still has the white texture
    EXPECT_TRUE(close(at(kW / 2, kH / 2), Color::white()));
    field->apply();
    draw();
    EXPECT_TRUE(close(at(kW / 2, kH / 2), {0.5f, 0, 0, 1}));

    // A per-object material on a second quad leaves the first one alone.
    MeshRenderer* other = object(Mesh::quad(4), m, {0, 0, -0.2f});
    other->material()->color = {0, 0, 1, 1};
    other->material()->mainTexture = nullptr;
    other->gameObject()->transform().setLocalScale({0.25f, 0.25f, 1});
    draw();
    EXPECT_TRUE(close(at(kW / 2, kH / 2), {0, 0, 1, 1}));
    EXPECT_TRUE(close(at(kW / 2 + 120, kH / 2), {0.5f, 0, 0, 1}));
}

TEST_F(OffscreenRenderTest, ImagesFillAndDisabledButtonsAreTinted) {
    GameObject* c = canvas();
    // Reference units are twice the pixels here.
    Image* bar = element(c, {0, 0, 400, 100})->addComponent<Image>();
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    Image* dial = element(c, {600, 0, 200, 200})->addComponent<Image>();
    dial->fillMethod = FillMethod::Radial360;
    dial->fillAmount = 0.25f;  // round from the top, clockwise: the top-right quarter
    GameObject* b = element(c, {0, 400, 200, 100});
    b->addComponent<Image>();
    b->addComponent<Button>()->interactable = false;
    GameObject* ok = element(c, {400, 400, 200, 100});
    ok->addComponent<Image>();
    ok->addComponent<Button>();
    draw();

    EXPECT_TRUE(close(at(50, 25), Color::white()));
    EXPECT_TRUE(close(at(150, 25), Color::black()));
    EXPECT_TRUE(close(at(350, 75), Color::white()));  // top-right of the dial (300..400)
    EXPECT_TRUE(close(at(325, 75), Color::black()));  // top-left
    EXPECT_TRUE(close(at(375, 25), Color::black()));  // bottom-right
    // 0.78 grey at half strength over black, against full white.
    EXPECT_TRUE(close(at(50, 225), {0.39f, 0.39f, 0.39f, 1}, 8));
    EXPECT_TRUE(close(at(250, 225), Color::white()));
}

TEST_F(OffscreenRenderTest, TheFocusRingSurroundsTheFocusedButtonOnly) {
    GameObject* c = canvas();
    GameObject* first = element(c, {200, 300, 200, 100});
    GameObject* second = element(c, {800, 300, 200, 100});
    for (GameObject* b : {first, second}) {
        b->addComponent<Image>();
        b->addComponent<Button>();
    }
    ASSERT_TRUE(engine.ui().focus().focus(second));
    draw();
    // The buttons span x 100..200 and 400..500, y 150..200 in pixels; the ring runs 2 to 5
    // pixels outside the focused one.
    const Color ring{1.0f, 0.88f, 0.2f, 1};
    EXPECT_TRUE(close(at(396, 175), ring));
    EXPECT_TRUE(close(at(504, 175), ring));
    EXPECT_TRUE(close(at(450, 146), ring));
    EXPECT_TRUE(close(at(450, 204), ring));
    EXPECT_TRUE(close(at(450, 175), Color::white())) << "the button itself shows through";
    EXPECT_FALSE(close(at(96, 175), ring)) << "no ring round the other button";
    EXPECT_FALSE(close(at(204, 175), ring));
}

TEST_F(OffscreenRenderTest, ASpotLightLightsItsConeAndLeavesTheRestDark) {
    // Looking straight down on a white floor, with no ambient light and no sun.
    Camera* cam = camera({0, 10, 0});
    cam->backgroundColor = Color::black();
    cam->transform().setEulerAngles({90, 0, 0});
    cam->fieldOfView = 90;
    auto settings = scene().createObject("Lighting")->addComponent<RenderSettings>();
    settings->ambientColor = Color::black();
    object(Mesh::plane(40, 40), std::make_shared<Material>(Color::white()));
    GameObject* lamp = scene().createObject("Lamp");
    lamp->transform().setPosition({0, 5, 0});
    lamp->transform().setEulerAngles({90, 0, 0});  // pointing down
    Light* spot = lamp->addComponent<Light>();
    spot->type = LightType::Spot;
    spot->spotAngle = 60;  // a disc of about 2.9 m radius on the floor
    spot->range = 12;
    spot->intensity = 2;
    draw();
    // The floor spans 20 m across the 360 pixels of height at 10 m with a 90 degree view.
    const Color32 centre = at(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 150) << "lit under the lamp";
    EXPECT_GT(at(kW / 2 + 30, kH / 2).r, 120) << "still in the cone 1.7 m off";
    EXPECT_LT(at(kW / 2 + 80, kH / 2).r, 8) << "dark 4.4 m off, outside the cone";
    EXPECT_LT(at(kW / 2, kH / 2 + 150).r, 8);
    EXPECT_LT(at(20, 20).r, 8);
    // The model agrees with the picture.
    EXPECT_GT(spot->attenuationAt({0, 0, 0}), 0.5f);
    EXPECT_EQ(spot->attenuationAt({4.4f, 0, 0}), 0.0f);

    // Out of range, nothing is lit even along the cone's axis.
    spot->range = 4;
    draw();
    EXPECT_LT(at(kW / 2, kH / 2).r, 8);
    EXPECT_EQ(spot->attenuationAt({0, 0, 0}), 0.0f);

    // A directional light of the same strength lights the whole floor alike.
    spot->type = LightType::Directional;
    draw();
    EXPECT_GT(at(20, 20).r, 200);
    EXPECT_GT(at(kW / 2, kH / 2).r, 200);
}

TEST_F(OffscreenRenderTest, ASliderFillsItsTrackUpToItsValue) {
    GameObject* c = canvas();
    // A black track 400 x 40 reference units (200 x 20 pixels) at the bottom-left.
    GameObject* o = element(c, {0, 0, 400, 40});
    o->addComponent<Image>()->color = Color::black();
    Slider* slider = o->addComponent<Slider>();
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    slider->interactable = false;
    slider->fillColor = {1, 0, 0, 1};
    const Color red{1, 0, 0, 1};
    struct Case {
        float value;
        int filledUpTo;  // pixel column where the fill ends (the track starts 3 px in)
    };
    for (Case k : {Case{0, 0}, Case{25, 3 + 48}, Case{60, 3 + 116}, Case{100, 197}}) {
        SCOPED_TRACE(k.value);
        slider->setValue(k.value);
        draw();
        for (int x : {5, 40, 60, 100, 150, 190}) {
            const bool filled = x < k.filledUpTo - 1;
            const bool track = x > k.filledUpTo + 1;
            if (filled) {
                EXPECT_TRUE(close(at(x, 10), red)) << "x " << x;
            } else if (track) {
                EXPECT_TRUE(close(at(x, 10), Color::black())) << "x " << x;
            }
        }
        EXPECT_TRUE(close(at(100, 1), Color::black())) << "the track frames the fill";
    }
    // A slider the player drags shows its handle at the end of the fill.
    slider->interactable = true;
    slider->setValue(50);
    draw();
    EXPECT_TRUE(close(at(100, 10), Color::white()));
    EXPECT_TRUE(close(at(80, 10), red));
}

TEST_F(OffscreenRenderTest, GuiPassPictureCoversTheScreenAndAdsSitOnTop) {
    camera();
    engine.ui().drawFullScreen({}, {1, 1, 0, 1});
    FakeAds ads;
    ads.banners[static_cast<int>(BannerSlot::BottomCentre)] = true;
    gfx_->renderer().setAdOverlay(&ads);
    draw();
    EXPECT_TRUE(close(at(kW / 2, kH / 2), {1, 1, 0, 1}));
    PixelRect r = bannerRect(BannerSlot::BottomCentre, kW, kH);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.x, (kW - r.width) / 2);
    EXPECT_GT(differing({static_cast<float>(r.x), 0, static_cast<float>(r.width),
                         static_cast<float>(r.height)},
                        {1, 1, 0, 1}),
              r.width * r.height * 3 / 4);
    EXPECT_TRUE(close(at(5, kH - 5), {1, 1, 0, 1}));  // top-left slot is not showing

    ads.interstitial = true;
    draw();
    EXPECT_FALSE(close(at(kW / 2, kH / 2), {1, 1, 0, 1}));
    gfx_->renderer().setAdOverlay(nullptr);
}

TEST_F(OffscreenRenderTest, ParticlesAreSoftDiscsFacingTheCameraBehindNearerObjects) {
    camera();
    GameObject* smoke = scene().createObject("Smoke");
    smoke->transform().setEulerAngles({0, 90, 0});  // the emitter faces sideways
    ParticleSystem* ps = smoke->addComponent<ParticleSystem>();
    ps->startSpeed = 0;
    ps->startSizeMultiplier = 2;
    ps->startColor = {1, 1, 1, 1};
    ps->emit(1);
    // A small dark box in front of the particle's lower part.
    GameObject* post = scene().createObject("Post");
    post->transform().setPosition({0, -0.6f, -1});
    post->addComponent<MeshRenderer>(Mesh::box({0.3f, 0.3f, 0.3f}),
                                     std::make_shared<Material>(Color::black()));
    draw();
    // 2 units wide at 5 units with a 60 degree view: about 112 px across on this screen.
    EXPECT_TRUE(close(at(kW / 2, kH / 2), Color::white(), 10));  // full in the middle
    Color32 edge = at(kW / 2 + 45, kH / 2);
    EXPECT_GT(edge.r, toColor32(kSky).r + 10);  // fading towards its rim
    EXPECT_LT(edge.r, 245);
    EXPECT_TRUE(close(at(kW / 2 + 60, kH / 2 + 60), kSky));  // round: the quad's corner is sky
    // Seen face on, not edge on, although the emitter is turned away: as bright to the
    // left as to the right (the centre lies between pixels kW / 2 - 1 and kW / 2).
    EXPECT_NEAR(at(kW / 2 - 31, kH / 2).r, at(kW / 2 + 30, kH / 2).r, 3);
    EXPECT_GT(at(kW / 2 - 31, kH / 2).r, 140);
    EXPECT_TRUE(close(at(kW / 2, 133), Color::black(), 12));  // the nearer box covers it

    ps->gameObject()->setActive(false);
    draw();
    EXPECT_TRUE(close(at(kW / 2, kH / 2), kSky));
}

TEST_F(OffscreenRenderTest, NoCameraLeavesTheFrameBlack) {
    object(Mesh::box(), std::make_shared<Material>());
    draw();
    EXPECT_TRUE(close(at(kW / 2, kH / 2), Color::black()));
    EXPECT_EQ(gfx_->renderer().stats().cameras, 0);
}

TEST_F(OffscreenRenderTest, APressedButtonDiffersFromAReleasedOneAndItsCornersAreRound) {
    camera();  // the sky behind the UI
    GameObject* c = canvas();
    // Reference units are twice the pixels: the button spans pixels (200, 100)..(440, 220).
    GameObject* b = element(c, {400, 200, 480, 240});
    Image* face = b->addComponent<Image>();
    face->color = Color(0.2f, 0.6f, 0.25f, 1);
    face->cornerRadius = 40;  // 20 pixels
    face->gradient = 0.4f;
    face->outlineColor = Color(0.1f, 0.3f, 0.12f, 1);
    face->outlineWidth = 4;
    face->shadow = 8;
    b->addComponent<Button>();
    auto brightness = [](Color32 p) { return p.r + p.g + p.b; };

    draw();
    const Color32 released = at(320, 160);
    const Color32 releasedTop = at(320, 205);
    const Color32 releasedBottom = at(320, 115);
    EXPECT_GT(released.g, released.r + 40) << "the button's own green";
    EXPECT_TRUE(close(at(202, 218), kSky, 12)) << "the top-left corner is rounded off";
    EXPECT_FALSE(close(at(222, 198), kSky, 12)) << "inside the rounding it is the button";
    EXPECT_GT(brightness(releasedTop), brightness(releasedBottom) + 20) << "lit from above";

    engine.input().queuePointerDown(320, 160);
    engine.runFrame(1.0f / 60);
    ASSERT_TRUE(engine.ui().isPressed(*b));
    draw();
    const Color32 pressed = at(320, 160);
    EXPECT_LT(brightness(pressed) + 30, brightness(released)) << "held down it darkens";
    EXPECT_LT(brightness(at(320, 205)), brightness(at(320, 115)) + 10)
        << "and the light falls from below, pushed in";

    engine.input().queuePointerUp(320, 160);
    engine.runFrame(1.0f / 60);
    draw();
    EXPECT_TRUE(close(at(320, 160), toColor(released), 3)) << "let go, it looks as before";
}

TEST_F(OffscreenRenderTest, AButtonThrowsItsSoftShadowBelowItAtHighQualityOnly) {
    camera();  // the sky behind the UI
    GameObject* c = canvas();
    // The button spans pixels (200, 100)..(440, 220); its shadow falls under its bottom edge.
    GameObject* b = element(c, {400, 200, 480, 240});
    Image* face = b->addComponent<Image>();
    face->color = Color(0.2f, 0.6f, 0.25f, 1);
    face->cornerRadius = 40;
    face->shadow = 8;
    auto brightness = [](Color32 p) { return p.r + p.g + p.b; };
    gfx_->renderer().setQuality(RenderQuality::High);
    draw();
    const Color32 face0 = at(320, 160);
    // Just under its edge the soft shadow darkens the sky a little.
    const int sky = brightness(toColor32(kSky));
    EXPECT_LE(brightness(at(320, 98)) + 5, sky) << "shaded under it";
    gfx_->renderer().setQuality(RenderQuality::Low);
    draw();
    EXPECT_GE(brightness(at(320, 98)) + 2, sky) << "the sky under it at low";
    EXPECT_TRUE(close(at(320, 160), toColor(face0), 3)) << "the button itself as at high";
}

TEST_F(OffscreenRenderTest, TheSunThrowsASoftShadowOnlyWhileItShines) {
    // Looking straight down on a white floor with a box standing on it; the sun high in
    // front of it, so the shadow falls behind the box (towards +z, up the screen). The
    // shadow map is the high quality's.
    gfx_->renderer().setQuality(RenderQuality::High);
    Camera* cam = camera({0, 15, 0});
    cam->transform().setEulerAngles({90, 0, 0});
    GameObject* sunObject = scene().createObject("Sun");
    sunObject->transform().setEulerAngles({60, 0, 0});
    Light* sun = sunObject->addComponent<Light>();
    sun->shadows = LightShadows::Soft;
    sun->shadowStrength = 1;
    auto* rs = scene().createObject("Lighting")->addComponent<RenderSettings>();
    rs->ambientColor = Color(0.25f, 0.25f, 0.25f, 1);
    MeshRenderer* floor = object(Mesh::plane(40, 40), std::make_shared<Material>(Color::white()));
    floor->castShadows = false;
    object(Mesh::box({2, 2, 2}), std::make_shared<Material>(Color{0.2f, 0.2f, 1, 1}), {0, 1, 0});
    auto brightness = [](Color32 p) { return p.r + p.g + p.b; };
    // 15 m below the camera 1 m of floor is 180 / (15 tan 30) pixels.
    const float perMetre = (kH / 2.0f) / (15 * std::tan(30 * kDeg2Rad));
    auto floorAt = [&](float x, float z) {
        return at(kW / 2 + static_cast<int>(x * perMetre), kH / 2 + static_cast<int>(z * perMetre));
    };

    draw();
    ASSERT_GT(gfx_->renderer().stats().shadowCasters, 0);
    const int shaded = brightness(floorAt(0, 1.6f));
    const int lit = brightness(floorAt(3, 1.6f));
    EXPECT_LT(shaded + 150, lit) << "the floor behind the box is in its shadow";
    EXPECT_GT(shaded, 60) << "the sky still lights it";
    // The edge is soft: between the shadow and the light there are shades of both.
    int between = 0;
    for (float x = 0; x < 2.5f; x += 1.0f / perMetre) {
        const int b = brightness(floorAt(x, 1.6f));
        between += b > shaded + 40 && b < lit - 40;
    }
    EXPECT_GT(between, 0);

    // At night the sun is out and so are the shadows.
    sun->intensity = 0;
    draw();
    EXPECT_LE(std::abs(brightness(floorAt(0, 1.6f)) - brightness(floorAt(3, 1.6f))), 6);
    EXPECT_EQ(gfx_->renderer().stats().shadowCasters, 0);
}

TEST_F(OffscreenRenderTest, AtLowQualityAPatchShadesTheGroundUnderWhatStandsOnItWhileTheSunShines) {
    // A cart on four legs on a white floor, the sun overhead; the camera low at its side sees
    // the floor under it between the legs, and the floor beside it.
    gfx_->renderer().setQuality(RenderQuality::Low);
    Camera* cam = camera({6, 0.6f, 0});
    cam->transform().lookAt({0, 0.3f, 0});
    GameObject* sunObject = scene().createObject("Sun");
    sunObject->transform().setEulerAngles({88, 0, 0});
    Light* sun = sunObject->addComponent<Light>();
    sun->shadows = LightShadows::Soft;
    sun->shadowStrength = 1;
    auto* rs = scene().createObject("Lighting")->addComponent<RenderSettings>();
    rs->ambientColor = Color(0.25f, 0.25f, 0.25f, 1);
    MeshRenderer* floor = object(Mesh::plane(40, 40), std::make_shared<Material>(Color::white()));
    floor->castShadows = false;
    GameObject* cart = scene().createObject("Cart");
    auto paint = std::make_shared<Material>(Color{0.2f, 0.2f, 1, 1});
    auto part = [&](Vec3 size, Vec3 at) {
        GameObject* o = scene().createObject("Part", cart);
        o->transform().setLocalPosition(at);
        o->addComponent<MeshRenderer>(Mesh::box(size), paint);
    };
    part({2, 0.6f, 3}, {0, 0.8f, 0});
    for (float x : {-0.9f, 0.9f}) {
        for (float z : {-1.4f, 1.4f}) {
            part({0.2f, 0.5f, 0.2f}, {x, 0.25f, z});
        }
    }
    auto floorAt = [&](Vec3 p) {
        const Vec3 s = cam->worldToScreenPoint(p, kW, kH);
        const Color32 c = at(static_cast<int>(s.x), static_cast<int>(s.y));
        return c.r + c.g + c.b;
    };
    const Vec3 under{0.3f, 0, 0}, beside{0.3f, 0, 3.5f};
    // Standing still (baked into the batches) and moving alike.
    for (float z : {0.0f, 0.4f}) {
        cart->transform().setPosition({0, 0, z});
        draw();
        EXPECT_EQ(gfx_->renderer().stats().shadowCasters, 5) << "body and legs under one patch";
        const int shaded = floorAt(under), lit = floorAt(beside);
        EXPECT_LT(shaded + 150, lit) << "the floor under the cart is shaded, at " << z;
        EXPECT_GT(shaded, 60) << "the sky still lights it";
    }

    // The sun gone, so is the patch.
    sun->intensity = 0;
    draw();
    EXPECT_EQ(gfx_->renderer().stats().shadowCasters, 0);
    EXPECT_LE(std::abs(floorAt(under) - floorAt(beside)), 6);
}

TEST_F(OffscreenRenderTest, InstancedCopiesAreDrawnInOneCallUpToTheirDistance) {
    camera();
    GameObject* sun = scene().createObject("Sun");
    sun->addComponent<Light>();
    GameObject* row = scene().createObject("Row");
    row->transform().setPosition({0, 0.5f, 0});  // the copies stand in the object's space
    auto* ir = row->addComponent<InstancedMeshRenderer>();
    ir->mesh = Mesh::box({0.6f, 0.6f, 0.6f});
    ir->material = std::make_shared<Material>(Color{1, 0, 0, 1});
    ir->drawDistance = 30;
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        ir->instances.push_back(Mat4::trs({x, -0.5f, 0}, Quat::euler(0, 45, 0), Vec3::one()));
    }
    ir->instances.push_back(Mat4::translation({0, 0, 200}));  // past the draw distance
    draw();
    const float perMetre = (kH / 2.0f) / (5 * std::tan(30 * kDeg2Rad));
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        const Color32 p = at(kW / 2 + static_cast<int>(x * perMetre), kH / 2);
        EXPECT_GT(p.r, 150) << x;
        EXPECT_LT(p.g, 60) << x;
    }
    EXPECT_TRUE(close(at(kW / 2 + static_cast<int>(1 * perMetre), kH / 2), kSky)) << "between";
    EXPECT_EQ(gfx_->renderer().stats().triangles, 3 * 12) << "the far copy is left out";
    // At full size no stretch of the world's picture is drawn besides them.
    gfx_->renderer().setRenderScale(1);
    draw();
    EXPECT_EQ(gfx_->renderer().stats().drawCalls, 1) << "all of them in one call";
    gfx_->renderer().setRenderScale(Renderer::kAutoRenderScale);
}

TEST_F(OffscreenRenderTest, AtALowerRenderScaleTheWorldFillsTheScreenSofterAndTheUiStaysSharp) {
    Camera* main = camera();
    auto red = std::make_shared<Material>(Color{1, 0, 0, 1});
    red->unlit = true;  // flat: its edges are the only in-between colours
    object(Mesh::box({2, 2, 2}), red);
    Camera* mini = camera({0, 0, 5});  // looking away from the box
    mini->depth = 1;
    mini->setRect({0.75f, 0.75f, 0.25f, 0.25f});
    mini->backgroundColor = {0, 1, 0, 1};
    // A white bar over the world at the bottom-left: pixels (0, 0) to (200, 50).
    element(canvas(), {0, 0, 400, 100})->addComponent<Image>();
    const Color kRed{1, 0, 0, 1};

    struct Row {
        int left = -1, right = -1;  // the box's first and last red pixels
        int between = 0;            // pixels neither red nor sky
    };
    auto middleRow = [&] {
        Row row;
        for (int x = 0; x < kW; ++x) {
            const Color32 p = at(x, kH / 2);
            if (close(p, kRed, 12)) {
                row.left = row.left < 0 ? x : row.left;
                row.right = x;
            } else if (!close(p, kSky, 12)) {
                ++row.between;
            }
        }
        return row;
    };
    Row full;
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        gfx_->renderer().setRenderScale(scale);
        draw();
        const RenderStats& st = gfx_->renderer().stats();
        EXPECT_EQ(st.worldWidth, static_cast<int>(std::lround(kW * scale)));
        EXPECT_EQ(st.worldHeight, static_cast<int>(std::lround(kH * scale)));
        // The world covers the whole screen, the minimap still in its corner.
        EXPECT_TRUE(close(at(kW - 1, 0), kSky));
        EXPECT_TRUE(close(at(0, kH - 1), kSky));
        EXPECT_TRUE(close(at(kW * 3 / 4 - 3, kH * 3 / 4 - 3), kSky));
        EXPECT_TRUE(close(at(kW * 3 / 4 + 2, kH * 3 / 4 + 2), {0, 1, 0, 1}));
        EXPECT_TRUE(close(at(kW - 1, kH - 1), {0, 1, 0, 1}));
        // The box sits where the screen's own coordinates put it (taps aim there).
        const Vec3 centre = main->worldToScreenPoint({0, 0, 0}, kW, kH);
        EXPECT_TRUE(close(at(static_cast<int>(centre.x), static_cast<int>(centre.y)), kRed));
        const Row row = middleRow();
        if (scale == 1.0f) {
            full = row;
            EXPECT_GT(full.right - full.left, 50);
            EXPECT_LE(full.between, 2);  // hard edges (one blended pixel each on a GPU)
        } else {
            EXPECT_NEAR(row.left, full.left, 2);
            EXPECT_NEAR(row.right, full.right, 2);
            EXPECT_GE(row.between, 4);  // each edge blends over two stretched pixels
        }
        // The UI is drawn at full size: the bar's edge falls between two pixels.
        EXPECT_TRUE(close(at(199, 25), Color::white()));
        EXPECT_TRUE(close(at(200, 25), kSky));
        EXPECT_TRUE(close(at(100, 49), Color::white()));
        EXPECT_TRUE(close(at(100, 50), kSky));
    }
}

TEST_F(OffscreenRenderTest, TheRenderScaleSuitsTheDeviceUnlessAskedAndStaysInItsRange) {
    Renderer& r = gfx_->renderer();
    const bool cpu = gl::drawsOnCpu(reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    const float suited = cpu ? Renderer::kSoftwareRenderScale : 1.0f;
    EXPECT_LT(Renderer::kSoftwareRenderScale, 1.0f);
    struct Case {
        float asked, used;
    };
    for (Case c : {Case{Renderer::kAutoRenderScale, suited}, Case{0.2f, 0.5f}, Case{3, 1},
                   Case{0.8f, 0.8f}, Case{-1, suited}, Case{1, 1}}) {
        r.setRenderScale(c.asked);
        EXPECT_FLOAT_EQ(r.renderScale(), c.used) << c.asked;
    }
    camera();
    r.setRenderScale(Renderer::kAutoRenderScale);
    draw();
    EXPECT_EQ(r.stats().worldWidth, static_cast<int>(std::lround(kW * suited)));
    EXPECT_EQ(r.stats().worldHeight, static_cast<int>(std::lround(kH * suited)));
}

TEST_F(OffscreenRenderTest, ARenderTargetRefusesSizesItCannotHoldAndKeepsWhatItHas) {
    RenderTarget t;
    std::string why;
    ASSERT_TRUE(t.resize(64, 32, true, &why)) << why;
    const GLuint fbo = t.framebuffer();
    EXPECT_NE(fbo, 0u);
    EXPECT_NE(t.colour(), 0u);
    EXPECT_TRUE(t.resize(64, 32, false, &why));  // the same size: the same picture
    EXPECT_EQ(t.framebuffer(), fbo);
    for (int side : {0, -5, 1 << 20}) {
        why.clear();
        EXPECT_FALSE(t.resize(side, 32, true, &why)) << side;
        EXPECT_FALSE(why.empty()) << side;
        EXPECT_FALSE(t.ready());
        EXPECT_EQ(t.width(), 0);
    }
    EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));  // nothing left for others
    EXPECT_TRUE(t.resize(16, 16, true, &why)) << why;
    t.release();
    EXPECT_FALSE(t.ready());
}
