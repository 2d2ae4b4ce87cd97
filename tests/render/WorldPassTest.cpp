// How the renderer draws less without changing the picture: still objects baked into few
// batches that still follow what the game hides, moves and repaints; what a camera cannot
// see left out; moving copies of one object drawn as instances; a camera kept at a lower
// resolution and rate; the UI in few calls with what lies on top still on top; no texture
// sent again while none changes. Skipped where no OpenGL context can be made.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "render/Gl.h"
#include "render/OffscreenRenderer.h"
#include "render/SceneBatches.h"

using namespace fg;

namespace {

constexpr int kW = 640;
constexpr int kH = 360;
const Color kSky{0.2f, 0.4f, 0.8f, 1};
const Color kRed{1, 0, 0, 1};

class WorldPassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gfx_ = new OffscreenRenderer(kW, kH);
        if (!gfx_->init(&why_)) {
            delete gfx_;
            gfx_ = nullptr;
            return;
        }
        // Counted calls and one-pixel checks of the world need it drawn at full size.
        gfx_->renderer().setRenderScale(1);
    }
    static void TearDownTestSuite() {
        delete gfx_;
        gfx_ = nullptr;
    }
    void SetUp() override {
        if (!gfx_) {
            GTEST_SKIP() << "no OpenGL context: " << why_;
        }
        engine.log().setQuiet(true);
        engine.input().setScreenSize(kW, kH);
    }

    Scene& scene() { return engine.activeScene(); }
    /// A camera at `at` looking along +Z, no lights: objects show their colour times the
    /// ambient light, unless unlit.
    Camera* camera(Vec3 at = {0, 0, -10}) {
        GameObject* o = scene().createObject("Camera");
        o->transform().setPosition(at);
        Camera* c = o->addComponent<Camera>();
        c->backgroundColor = kSky;
        return c;
    }
    static std::shared_ptr<Material> flat(Color c) {
        auto m = std::make_shared<Material>(c);
        m->unlit = true;
        return m;
    }
    MeshRenderer* object(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vec3 at) {
        GameObject* o = scene().createObject("Object");
        o->transform().setPosition(at);
        return o->addComponent<MeshRenderer>(std::move(mesh), std::move(m));
    }
    void draw() {
        std::string err;
        ASSERT_TRUE(gfx_->draw(engine, &err)) << err;
        pixels_ = gfx_->readPixels();
    }
    const RenderStats& stats() const { return gfx_->renderer().stats(); }
    /// The pixel where a world point lands for the first camera, origin at the bottom-left.
    Color32 at(int x, int y) const {
        size_t i = (static_cast<size_t>(kH - 1 - y) * kW + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    Color32 atWorld(const Camera& cam, Vec3 p) const {
        Vec3 s = cam.worldToScreenPoint(p, kW, kH);
        return at(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static bool close(Color32 a, Color c, int tol = 6) {
        Color32 b = toColor32(c);
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol &&
               std::abs(a.b - b.b) <= tol;
    }

    Engine engine;
    std::vector<uint8_t> pixels_;
    static OffscreenRenderer* gfx_;
    static std::string why_;
};
OffscreenRenderer* WorldPassTest::gfx_ = nullptr;
std::string WorldPassTest::why_;

TEST_F(WorldPassTest, AFieldOfStillCropsIsDrawnInAFewCallsAndFollowsWhatTheGameDoes) {
    // 20 x 10 crops in the middle of one square of ground, facing the camera.
    const float mid = SceneBatches::kCellSize / 2;
    Camera* cam = camera({mid, 0, mid - 30});
    auto cropMesh = Mesh::box({0.5f, 0.5f, 0.5f});
    auto green = flat({0, 1, 0, 1});
    std::vector<MeshRenderer*> crops;
    for (int i = 0; i < 200; ++i) {
        const float x = mid + static_cast<float>(i % 20) - 9.5f;
        crops.push_back(object(cropMesh, green, {x, static_cast<float>(i / 20) - 4.5f, mid}));
    }
    draw();
    EXPECT_EQ(stats().drawCalls, 1) << "200 crops of one mesh and material";
    EXPECT_EQ(stats().triangles, 200 * 12);
    MeshRenderer* middle = crops[5 * 20 + 10];
    const Vec3 spot = middle->transform().position();
    EXPECT_TRUE(close(atWorld(*cam, spot), {0, 1, 0, 1}));

    // Harvested: the crop leaves the picture, the others stay.
    middle->gameObject()->setActive(false);
    draw();
    EXPECT_TRUE(close(atWorld(*cam, spot), kSky));
    EXPECT_TRUE(close(atWorld(*cam, crops[0]->transform().position()), {0, 1, 0, 1}));
    EXPECT_EQ(stats().triangles, 199 * 12);
    middle->gameObject()->setActive(true);
    draw();
    EXPECT_TRUE(close(atWorld(*cam, spot), {0, 1, 0, 1}));

    // Knocked towards the camera: drawn where it is now, and no longer where it stood.
    middle->transform().setPosition(spot + Vec3{0, 0, -20});
    draw();
    EXPECT_TRUE(close(atWorld(*cam, spot + Vec3{0, 0, -20}), {0, 1, 0, 1}));
    EXPECT_TRUE(close(atWorld(*cam, spot), kSky));
    EXPECT_EQ(stats().triangles, 200 * 12);

    // Repainted on its own (a material of its own) and hidden by its renderer's flag.
    MeshRenderer* first = crops[0];
    first->material()->color = kRed;
    MeshRenderer* second = crops[1];
    second->visible = false;
    draw();
    EXPECT_TRUE(close(atWorld(*cam, first->transform().position()), kRed));
    EXPECT_TRUE(close(atWorld(*cam, second->transform().position()), kSky));
    EXPECT_TRUE(close(atWorld(*cam, crops[2]->transform().position()), {0, 1, 0, 1}));
}

TEST_F(WorldPassTest, WhatIsFirstShownAfterTheSceneWasBakedIsDrawnToo) {
    // The layout of a level is switched on after its scene has been drawn once.
    camera();
    MeshRenderer* later = object(Mesh::box({2, 2, 2}), flat(kRed), {0, 0, 0});
    later->gameObject()->setActive(false);
    draw();
    EXPECT_TRUE(close(at(kW / 2, kH / 2), kSky));
    later->gameObject()->setActive(true);
    draw();
    EXPECT_TRUE(close(at(kW / 2, kH / 2), kRed));
}

TEST_F(WorldPassTest, ABatchIsMadeWhenFirstSeenAndLetGoLongOutOfSight) {
    // Two still boxes in squares of ground on either side of the camera.
    const float mid = SceneBatches::kCellSize / 2;
    Camera* cam = camera({mid, 0, 0});
    object(Mesh::box({2, 2, 2}), flat(kRed), {mid, 0, mid});
    object(Mesh::box({2, 2, 2}), flat({0, 0, 1, 1}), {mid, 0, -mid});
    const uint64_t boxBytes = 24 * 8 * sizeof(float);  // its vertices alone
    auto look = [&](float yaw) { cam->transform().setEulerAngles({0, yaw, 0}); };
    look(0);
    draw();
    EXPECT_GE(stats().uploadBytes, boxBytes) << "the red box's batch, made when first seen";
    draw();
    EXPECT_LT(stats().uploadBytes, boxBytes) << "and kept";
    EXPECT_TRUE(close(at(kW / 2, kH / 2), kRed));

    look(180);
    draw();
    EXPECT_GE(stats().uploadBytes, boxBytes) << "the blue one, first seen now";
    EXPECT_TRUE(close(at(kW / 2, kH / 2), {0, 0, 1, 1}));
    for (uint64_t i = 0; i <= SceneBatches::kKeepFrames; ++i) {
        draw();
    }
    look(0);
    draw();
    EXPECT_GE(stats().uploadBytes, boxBytes) << "the red box, let go meanwhile, made again";
    EXPECT_TRUE(close(at(kW / 2, kH / 2), kRed));
}

TEST_F(WorldPassTest, WhatTheCameraCannotSeeIsNotDrawn) {
    // Each box in the middle of its own square of ground (batches are left out square by
    // square), the camera in the middle of one, looking along +Z.
    const float mid = SceneBatches::kCellSize / 2;
    camera({mid, 0, 4});
    auto m = flat(kRed);
    object(Mesh::box(), m, {mid, 0, 30});                                  // ahead
    object(Mesh::box(), m, {mid, 0, -mid});                                // behind the camera
    object(Mesh::box(), m, {mid + 200, 0, 30});                            // far off to the side
    object(Mesh::box(), m, {mid, 0, 5000});                                // beyond the far plane
    MeshRenderer* mover = object(Mesh::sphere(1), m, {mid, 0, -mid - 6});  // behind too
    draw();
    EXPECT_EQ(stats().triangles, 12);
    EXPECT_GE(stats().culled, 3);
    EXPECT_TRUE(close(at(kW / 2, kH / 2), kRed));
    // The sphere comes round in front of the camera.
    mover->transform().setPosition({mid + 3, 0, 30});
    draw();
    EXPECT_GT(stats().triangles, 12);
}

TEST_F(WorldPassTest, MovingCopiesOfOneObjectAreOneCallAndEachIsWhereItIs) {
    Camera* cam = camera({0, 0, -20});
    auto wheel = Mesh::cylinder(0.4f, 0.3f, 12);
    auto tyre = flat({0.1f, 0.1f, 0.1f, 1});
    std::vector<MeshRenderer*> wheels;
    for (int i = 0; i < 12; ++i) {
        wheels.push_back(object(wheel, tyre, {static_cast<float>(i) * 1.5f - 8, 0, 0}));
    }
    // They all roll: none of them stays where the scene put it.
    for (int frame = 0; frame < 3; ++frame) {
        for (size_t i = 0; i < wheels.size(); ++i) {
            wheels[i]->transform().setPosition(
                {static_cast<float>(i) * 1.5f - 8, static_cast<float>(frame) * 0.5f, 0});
            wheels[i]->transform().setEulerAngles({90, static_cast<float>(frame) * 30, 0});
        }
        draw();
    }
    EXPECT_EQ(stats().drawCalls, 1) << "one instanced call for twelve wheels";
    for (MeshRenderer* w : {wheels.front(), wheels[5], wheels.back()}) {
        EXPECT_TRUE(close(atWorld(*cam, w->transform().position()), {0.1f, 0.1f, 0.1f, 1}));
    }
    EXPECT_TRUE(close(atWorld(*cam, {0, -3, 0}), kSky));
}

TEST_F(WorldPassTest, MirroredStillObjectsShowTheirFrontFaces) {
    // Baked with their winding turned round: the side the sun lights faces the camera.
    camera();
    scene().createObject("Sun")->addComponent<Light>();
    const Vec3 scales[] = {{2, 2, 2}, {-2, 2, 2}, {-2, -2, 2}};
    for (int i = 0; i < 3; ++i) {
        MeshRenderer* b = object(Mesh::box(), std::make_shared<Material>(kRed),
                                 {static_cast<float>(i) * 3 - 3, 0, 0});
        b->transform().setLocalScale(scales[i]);
    }
    draw();
    for (int i = 0; i < 3; ++i) {
        Camera* cam = engine.findObjectOfType<Camera>();
        EXPECT_GT(atWorld(*cam, {static_cast<float>(i) * 3 - 3, 0, -1}).r, 200) << i;
    }
}

TEST_F(WorldPassTest, ANewSceneIsDrawnAfreshNotFromTheOldOnesBatches) {
    Engine e;
    e.log().setQuiet(true);
    e.input().setScreenSize(kW, kH);
    for (Color c : {kRed, Color{0, 0, 1, 1}}) {
        e.addScene(c.r > 0 ? "Red" : "Blue", [c](Scene& s) {
            GameObject* cam = s.createObject("Camera");
            cam->transform().setPosition({0, 0, -5});
            cam->addComponent<Camera>();
            auto m = std::make_shared<Material>(c);
            m->unlit = true;
            s.createObject("Box")->addComponent<MeshRenderer>(Mesh::box({2, 2, 2}), m);
        });
    }
    std::string err;
    for (const char* name : {"Red", "Blue", "Red"}) {
        e.loadScene(name);
        e.runFrame(1.0f / 60);
        ASSERT_TRUE(gfx_->draw(e, &err)) << err;
        pixels_ = gfx_->readPixels();
        EXPECT_TRUE(close(at(kW / 2, kH / 2), name[0] == 'R' ? kRed : Color{0, 0, 1, 1})) << name;
    }
}

TEST_F(WorldPassTest, AKeptCameraIsDrawnAtItsRateAndFillsItsCornerExactly) {
    camera();
    Camera* mini = camera({0, 0, 5});  // looking away from everything
    mini->depth = 1;
    mini->setRect({0.75f, 0.75f, 0.25f, 0.25f});
    mini->backgroundColor = {0, 1, 0, 1};
    mini->resolutionScale = 0.5f;
    mini->refreshInterval = 3;
    draw();
    EXPECT_EQ(stats().keptPictures, 0) << "the first frame draws it";
    EXPECT_TRUE(close(at(kW - 10, kH - 10), {0, 1, 0, 1}));
    EXPECT_TRUE(close(at(kW * 3 / 4 + 1, kH * 3 / 4 + 1), {0, 1, 0, 1}));
    EXPECT_TRUE(close(at(kW * 3 / 4 - 2, kH * 3 / 4 - 2), kSky));

    mini->backgroundColor = {1, 1, 0, 1};
    draw();
    EXPECT_EQ(stats().keptPictures, 1);
    EXPECT_TRUE(close(at(kW - 10, kH - 10), {0, 1, 0, 1})) << "the last picture, shown again";
    draw();
    EXPECT_TRUE(close(at(kW - 10, kH - 10), {0, 1, 0, 1}));
    draw();
    EXPECT_EQ(stats().keptPictures, 0);
    EXPECT_TRUE(close(at(kW - 10, kH - 10), {1, 1, 0, 1})) << "drawn afresh on the third frame";
}

TEST_F(WorldPassTest, NoTextureIsSentAgainWhileNoneChanges) {
    camera({0, 0, -2});
    auto field = Texture2D::noise(64, 64, {0.5f, 0.4f, 0.2f, 1}, 0.3f, 5);
    auto m = std::make_shared<Material>(Color::white(), field);
    object(Mesh::quad(4), m, {});
    GameObject* canvas = scene().createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* label = scene().createObject("Label", canvas);
    label->addComponent<RectTransform>()->anchorAt({0, 0}, {10, 10}, {400, 80});
    label->addComponent<Text>()->text = "Cash 100";
    draw();
    EXPECT_GT(stats().textureBytes, 0u) << "the first frame sends the field and the font";
    for (int i = 0; i < 3; ++i) {
        draw();
        EXPECT_EQ(stats().textureBytes, 0u) << "frame " << i;
    }
    field->setPixel(3, 3, Color::black());
    field->apply();
    draw();
    EXPECT_GE(stats().textureBytes, 64u * 64 * 4) << "the painted field goes up again";
    draw();
    EXPECT_EQ(stats().textureBytes, 0u);
}

TEST_F(WorldPassTest, TheUiIsDrawnInAsFewCallsAsItsTexturesAllowWithWhatIsOnTopOnTop) {
    GameObject* canvas = scene().createObject("Canvas");
    canvas->addComponent<Canvas>();
    auto element = [&](GameObject* parent, Rect r) {
        GameObject* o = scene().createObject("Element", parent);
        o->addComponent<RectTransform>()->anchorAt({0, 0}, {r.x, r.y}, {r.width, r.height});
        return o;
    };
    // A grid of twelve buttons, each a green panel with a white caption.
    for (int i = 0; i < 12; ++i) {
        GameObject* b = element(canvas, {20.0f + static_cast<float>(i % 4) * 300,
                                         300.0f + static_cast<float>(i / 4) * 130, 260, 100});
        b->addComponent<Image>()->color = {0, 0.6f, 0, 1};
        Text* t = b->addComponent<Text>();
        t->text = "LEVEL " + std::to_string(i + 1);
        t->fontSize = 40;
        t->color = Color::white();
    }
    // White strokes in a region of the picture (pixels, origin bottom-left).
    auto strokes = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                n += at(x, y).r > 200 ? 1 : 0;
            }
        }
        return n;
    };
    draw();
    EXPECT_EQ(stats().uiDrawCalls, 2) << "all panels, then all captions";
    EXPECT_EQ(stats().drawCalls, 2);
    EXPECT_GT(strokes(10, 155, 140, 185), 30) << "the first caption on its panel, not under it";

    // A dark dialog laid over the grid covers the buttons under it, captions and all, and
    // its own caption is above it.
    GameObject* dialog = element(canvas, {0, 280, 640, 440});
    dialog->addComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 1};
    Text* t = element(dialog, {100, 100, 440, 80})->addComponent<Text>();
    t->text = "PAUSED";
    t->fontSize = 60;
    t->color = Color::white();
    draw();
    EXPECT_EQ(stats().uiDrawCalls, 4);
    EXPECT_EQ(strokes(10, 155, 140, 185), 0) << "the first caption is under the dialog";
    EXPECT_TRUE(close(at(60, 170), {0.1f, 0.1f, 0.1f, 1}));
    EXPECT_GT(strokes(50, 190, 270, 230), 50) << "the dialog's own caption";
    EXPECT_GT(strokes(330, 155, 460, 185), 30) << "a caption beside the dialog";
}

/// Hills of 2 m cells and a road lying 4 cm over them down the middle, seen from one end.
struct HillsAndRoad {
    int triangles = 0;
    int roadPixels = 0;
};

HillsAndRoad drawHillsAndRoad(OffscreenRenderer& gfx, bool markedAsGround) {
    auto height = [](float x, float z) {
        return 2.5f * std::sin(x * 0.06f) * std::cos(z * 0.035f) + 0.3f * std::sin(z * 0.21f);
    };
    Engine e;
    e.log().setQuiet(true);
    e.input().setScreenSize(kW, kH);
    Scene& s = e.activeScene();
    const int cells = 120;  // 240 m
    auto ground = std::make_shared<Mesh>();
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float x = static_cast<float>(i) * 2, z = static_cast<float>(j) * 2;
            ground->positions.push_back({x, height(x, z), z});
        }
    }
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            ground->indices.insert(ground->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            ground->indices.insert(ground->indices.end(),
                                   {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    }
    ground->recalculateNormals();
    ground->ground = markedAsGround;
    auto green = std::make_shared<Material>(Color{0, 0.8f, 0, 1});
    green->unlit = true;
    s.createObject("Ground")->addComponent<MeshRenderer>(ground, green);
    auto road = std::make_shared<Mesh>();
    for (int k = 0; k <= 240; ++k) {
        const float z = static_cast<float>(k);
        for (float x : {117.0f, 123.0f}) {
            road->positions.push_back({x, height(x, z) + 0.04f, z});
        }
    }
    for (uint32_t k = 0; k < 240; ++k) {
        const uint32_t a = 2 * k, b = a + 1, c = a + 2, d = a + 3;
        road->indices.insert(road->indices.end(), {a, c, d, a, d, b});
    }
    road->recalculateNormals();
    auto grey = std::make_shared<Material>(Color{0.5f, 0.5f, 0.5f, 1});
    grey->unlit = true;
    s.createObject("Road")->addComponent<MeshRenderer>(road, grey);
    GameObject* cam = s.createObject("Camera");
    cam->transform().setPosition({120, height(120, 2) + 3, 2});
    cam->transform().setEulerAngles({4, 0, 0});
    cam->addComponent<Camera>()->farClipPlane = 600;
    std::string err;
    EXPECT_TRUE(gfx.draw(e, &err)) << err;
    std::vector<uint8_t> px = gfx.readPixels();
    HillsAndRoad out;
    out.triangles = gfx.renderer().stats().triangles;
    for (size_t i = 0; i < px.size(); i += 4) {
        out.roadPixels += std::abs(px[i] - 128) < 8 && std::abs(px[i + 1] - 128) < 8 ? 1 : 0;
    }
    return out;
}

TEST_F(WorldPassTest, FarGroundIsDrawnWithFewerTrianglesAndTheRoadOnItStaysInSight) {
    const HillsAndRoad exact = drawHillsAndRoad(*gfx_, false);
    const HillsAndRoad coarse = drawHillsAndRoad(*gfx_, true);
    EXPECT_GT(exact.roadPixels, 2000);
    EXPECT_LT(coarse.triangles, exact.triangles * 3 / 4) << "the far hills in coarser forms";
    EXPECT_GE(coarse.roadPixels, exact.roadPixels * 99 / 100) << "none of the road sinks";
}

TEST(SoftwareRendererTest, RenderersThatDrawOnTheProcessorAreKnownByName) {
    struct Case {
        const char* name;
        bool cpu;
    };
    for (Case c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                   Case{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)))", true},
                   Case{"Mali-G78", false}, Case{"AMD Radeon RX 6600 (radeonsi, navi23)", false},
                   Case{"", false}}) {
        EXPECT_EQ(gl::drawsOnCpu(c.name), c.cpu) << c.name;
    }
    EXPECT_FALSE(gl::drawsOnCpu(nullptr));
}

TEST_F(WorldPassTest, OnARendererThatDrawsOnTheProcessorEdgesAreNotMultisampled) {
    const char* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    if (!gl::drawsOnCpu(name)) {
        GTEST_SKIP() << "a GPU: " << name;
    }
    EXPECT_EQ(gfx_->samples(), 1) << "asked for 4 samples";
}

}  // namespace
