// The sun's pass and the sky: the shapes that throw the sun's shadows drawn into the shadow
// map before the cameras' views (fitted to the main camera's view, see ShadowMap.h), and the
// sky a camera that clears to it shows where nothing of the world stands.

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "render/RendererImpl.h"

namespace fg {

namespace {

/// How far the sun's shadows reach from the main camera, by quality.
constexpr float kShadowDistanceLow = 32;
constexpr float kShadowDistanceHigh = 70;

/// The light that casts the sun's shadows: the first shining directional light that has
/// shadows, else nullptr.
const Light* shadowLight(const Engine& engine) {
    for (const Light* l : Light::activeLights(engine)) {
        const float strength = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
        if (l->type == LightType::Directional && l->shadows != LightShadows::None &&
            strength > 0.01f) {
            return l;
        }
    }
    return nullptr;
}

/// The camera the shadows are fitted to: the perspective camera with the largest view.
const Camera* mainCamera(const Engine& engine, int width, int height) {
    const Camera* best = nullptr;
    int bestArea = 0;
    for (const Camera* c : Camera::drawingOrder(engine)) {
        const PixelRect r = c->pixelRect(width, height);
        const int area = r.width * r.height;
        if (!c->orthographic && area > bestArea) {
            best = c;
            bestArea = area;
        }
    }
    return best;
}

}  // namespace

bool Renderer::Impl::drawShadows(const Engine& engine, int width, int height, GLuint framebuffer) {
    sun = shadowLight(engine);
    const Camera* cam = mainCamera(engine, width, height);
    if (!sun || !cam || !shadow.ready()) {
        return false;
    }
    const PixelRect r = cam->pixelRect(width, height);
    const Transform& t = cam->transform();
    const float distance =
        std::min(quality == RenderQuality::High ? kShadowDistanceHigh : kShadowDistanceLow,
                 cam->farClipPlane);
    shadow.fit(t.position(), t.forward(), t.up(), cam->fieldOfView,
               r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f,
               distance, sun->direction());
    shadow.begin();
    // The still world from its batches (those of renderers that throw shadows), then what
    // moves, from the frame's drawn renderers.
    for (size_t i = 0; i < batches.chunkCount(); ++i) {
        const SceneBatches::Chunk& c = batches.chunk(i);
        const Material* m = c.material.get();
        if (!c.castsShadows || c.indexCount == 0 || !m || m->unlit || !cam->drawsLayer(c.layer) ||
            !shadow.touches(c.bounds.center(), c.bounds.radius())) {
            continue;
        }
        const SceneBatches::Chunk& ready = batches.prepare(i, frame);
        gl::BindVertexArray(ready.vao);
        const size_t indexSize =
            ready.indexType == GL_UNSIGNED_SHORT ? sizeof(uint16_t) : sizeof(uint32_t);
        shadow.draw(Mat4::identity(), static_cast<GLsizei>(ready.formCount[0]),
                    reinterpret_cast<void*>(static_cast<uintptr_t>(ready.formStart[0]) * indexSize),
                    false, ready.indexType);
        ++stats.drawCalls;
        ++stats.shadowCasters;
    }
    for (const FrameObject& o : objects) {
        const MeshRenderer* mr = o.renderer;
        if (!mr->castShadows || !cam->drawsLayer(mr->gameObject()->layer()) ||
            !shadow.touches(o.bounds.center(), o.bounds.radius())) {
            continue;
        }
        const Mat4& model = o.model;
        const auto& mats = mr->sharedMaterials();
        const int slots = std::min(static_cast<int>(mats.size()), mr->mesh->subMeshCount());
        bool drew = false;
        for (int i = 0; i < slots; ++i) {
            const Material* m = mats[static_cast<size_t>(i)].get();
            const SubMesh range = mr->mesh->subMesh(i);
            // See-through surfaces and lamps that light themselves throw no shadow; a slot a
            // batch holds was drawn with it.
            if (!m || m->transparent || m->unlit || range.indexCount == 0 ||
                static_cast<size_t>(range.indexStart) + range.indexCount >
                    mr->mesh->indices.size() ||
                (i < 32 && (o.batchedSlots >> i) & 1u)) {
                continue;
            }
            gl::BindVertexArray(gpu.mesh(*mr->mesh).vao);
            shadow.draw(model, static_cast<GLsizei>(range.indexCount),
                        reinterpret_cast<void*>(static_cast<uintptr_t>(range.indexStart) *
                                                sizeof(uint32_t)),
                        o.mirrored);
            ++stats.drawCalls;
            drew = true;
        }
        stats.shadowCasters += drew ? 1 : 0;
    }
    gl::BindVertexArray(0);
    shadow.end(framebuffer, width, height);
    return true;
}

void Renderer::Impl::drawSky(const Engine& engine, const Camera& cam, const Mat4& viewProj) {
    std::string err;
    ShaderProgram* p = shaders.sky(&err);
    const RenderSettings* rs = RenderSettings::active(engine);
    if (!p || !rs) {
        (void)cam;
        return;  // the camera's background colour was cleared in
    }
    p->use();
    const Mat4 inv = viewProj.inverse();
    gl::UniformMatrix4fv(p->uniform("uInvViewProj"), 1, GL_FALSE, inv.m);
    auto colour = [p](const char* name, Color c) {
        gl::Uniform3f(p->uniform(name), c.r, c.g, c.b);
    };
    colour("uZenith", rs->skyColor);
    colour("uHorizon", rs->horizonColor);
    colour("uBelow", rs->belowHorizonColor);
    colour("uFogColor", rs->fogColor);
    gl::Uniform1f(p->uniform("uFogAmount"), rs->fog ? 0.6f : 0.0f);
    // The sun's disc where its light comes from, while it shines.
    const Light* disc = sun;
    if (!disc) {
        for (const Light* l : Light::activeLights(engine)) {
            if (l->type == LightType::Directional) {
                disc = l;
                break;
            }
        }
    }
    const float shine = disc ? clampf(disc->intensity, 0, 1) : 0;
    const Vec3 dir = disc ? disc->direction().normalized() : Vec3{0, -1, 0};
    gl::Uniform3f(p->uniform("uSunDir"), dir.x, dir.y, dir.z);
    const Color sc = disc ? disc->color : Color::black();
    gl::Uniform3f(p->uniform("uSunColor"), sc.r * shine, sc.g * (0.95f * shine),
                  sc.b * (0.85f * shine));
    gl::Uniform1f(p->uniform("uSunCos"), std::cos(clampf(rs->sunSize, 0.1f, 20) * 0.5f * kDeg2Rad));
    gl::Uniform1f(p->uniform("uStars"), clampf(rs->stars, 0, 1));
    // At the far end of the depth range, drawn only where nothing nearer is.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(emptyVao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    ++stats.drawCalls;
}

}  // namespace fg
