// Frame time of a farm-sized scene drawn at 1280 x 720 offscreen (Mesa's software renderer
// on machines without a GPU): a textured field, 200 crops, a tractor of boxes and
// cylinders, a minimap camera and a HUD of 30 UI elements with text. Each case reports the
// median and the worst frame against the whole scene: "paint" for the cost of re-sending
// the painted field texture every frame, "no ui" and "ui only" for the share of the HUD,
// and "no msaa" for the price of 4x multisampled edges where they are drawn (on a GPU; a
// renderer that draws on the CPU goes without them in every case).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Baseline.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/ui/Ui.h"
#include "render/Gl.h"
#include "render/OffscreenRenderer.h"

using namespace fg;

namespace {

constexpr int kCrops = 200;
constexpr int kHudElements = 30;

// One context per sample count, kept for the whole run.
OffscreenRenderer* renderer(int samples) {
    static OffscreenRenderer* single = nullptr;
    static OffscreenRenderer* multi = nullptr;
    OffscreenRenderer*& r = samples > 1 ? multi : single;
    if (!r) {
        auto* o = new OffscreenRenderer(1280, 720, samples);
        std::string err;
        r = o->init(&err) ? o : nullptr;
    }
    return r;
}

void buildScene(Scene& s, bool with3d, bool withUi, std::shared_ptr<Texture2D>& field) {
    if (with3d) {
        GameObject* cam = s.createObject("Main Camera");
        cam->transform().setPosition({0, 12, -30});
        cam->transform().lookAt({0, 0, 0});
        cam->addComponent<Camera>();
        GameObject* mini = s.createObject("Minimap");
        mini->transform().setPosition({0, 60, 0});
        mini->transform().setEulerAngles({90, 0, 0});
        Camera* mc = mini->addComponent<Camera>();
        mc->depth = 1;
        mc->setRect({0.75f, 0.7f, 0.23f, 0.28f});
        s.createObject("Sun")->transform().setEulerAngles({50, -30, 0});
        s.find("Sun")->addComponent<Light>();

        field = Texture2D::noise(256, 256, {0.45f, 0.32f, 0.2f, 1}, 0.3f, 3);
        auto ground = std::make_shared<Material>(Color::white(), field);
        s.createObject("Field")->addComponent<MeshRenderer>(Mesh::plane(80, 80, 16, 16), ground);
        auto cropMesh = Mesh::cylinder(0.2f, 1.2f, 10);
        auto crop = std::make_shared<Material>(Color{0.4f, 0.7f, 0.2f, 1});
        for (int i = 0; i < kCrops; ++i) {
            GameObject* o = s.createObject("Crop");
            o->transform().setPosition(
                {static_cast<float>(i % 20) * 2 - 19, 0.6f, static_cast<float>(i / 20) * 2 - 9});
            o->addComponent<MeshRenderer>(cropMesh, crop);
        }
        GameObject* tractor = s.createObject("Tractor");
        auto paint = std::make_shared<Material>(Color{0.8f, 0.1f, 0.1f, 1});
        auto tyre = std::make_shared<Material>(Color{0.1f, 0.1f, 0.1f, 1});
        tractor->addComponent<MeshRenderer>(Mesh::box({2, 1.5f, 4}), paint);
        for (int w = 0; w < 4; ++w) {
            GameObject* wheel = s.createObject("Wheel", tractor);
            wheel->transform().setLocalPosition(
                {w % 2 ? 1.2f : -1.2f, -0.4f, w < 2 ? 1.3f : -1.3f});
            wheel->transform().setLocalEulerAngles({0, 0, 90});
            wheel->addComponent<MeshRenderer>(Mesh::cylinder(0.7f, 0.5f, 20), tyre);
        }
        GameObject* sky = s.createObject("Sun disc");
        sky->transform().setPosition({20, 25, 40});
        sky->addComponent<MeshRenderer>(Mesh::sphere(3, 24, 16),
                                        std::make_shared<Material>(Color{1, 0.9f, 0.5f, 1}));
    }
    if (withUi) {
        GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<Canvas>();
        for (int i = 0; i < kHudElements; ++i) {
            GameObject* e = s.createObject("Hud", canvas);
            e->addComponent<RectTransform>()->anchorAt(
                {0, 1},
                {20.0f + static_cast<float>(i % 6) * 200, -20.0f - static_cast<float>(i / 6) * 70},
                {180, 60});
            Image* im = e->addComponent<Image>();
            im->color = {0.1f, 0.1f, 0.1f, 0.6f};
            if (i % 3 == 0) {
                im->fillMethod = FillMethod::Radial360;
                im->fillAmount = 0.7f;
            }
            Text* t = e->addComponent<Text>();
            t->text = "Cash " + std::to_string(1000 * i);
            t->fontSize = 24;
            t->color = Color::white();
        }
    }
}

void runFrames(benchmark::State& state, bool with3d, bool withUi, bool paint, int samples = 4) {
    OffscreenRenderer* gfx = renderer(samples);
    if (!gfx) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Engine engine;
    engine.log().setQuiet(true);
    std::shared_ptr<Texture2D> field;
    buildScene(engine.activeScene(), with3d, withUi, field);
    std::string err;
    gfx->draw(engine, &err);  // first uploads out of the measurement
    gl::Finish();
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (paint && field) {
            // What the plough does: one texel a frame, then the whole texture goes up again.
            field->setPixel(frame % 256, (frame / 256) % 256, Color::black());
            field->apply();
        }
        gfx->draw(engine, &err);
        gl::Finish();  // the frame is done when the device is done
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        ++frame;
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
    }
    state.counters["draw_calls"] = gfx->renderer().stats().drawCalls;
    state.counters["samples"] = gfx->samples();
}

void BM_Frame_Scene(benchmark::State& state) {
    runFrames(state, true, true, false);
}
void BM_Frame_ScenePaint(benchmark::State& state) {
    fg::bench::against(state, "BM_Frame_Scene");
    runFrames(state, true, true, true);
}
void BM_Frame_SceneNoUi(benchmark::State& state) {
    fg::bench::against(state, "BM_Frame_Scene");
    runFrames(state, true, false, false);
}
void BM_Frame_UiOnly(benchmark::State& state) {
    fg::bench::against(state, "BM_Frame_Scene");
    runFrames(state, false, true, false);
}
void BM_Frame_SceneNoMsaa(benchmark::State& state) {
    fg::bench::against(state, "BM_Frame_Scene");
    runFrames(state, true, true, false, 1);
}

BENCHMARK(BM_Frame_Scene)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_Frame_ScenePaint)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_Frame_SceneNoUi)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_Frame_UiOnly)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_Frame_SceneNoMsaa)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
