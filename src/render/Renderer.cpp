#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/graphics/InstancedMeshRenderer.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Particles.h"
#include "render/RendererImpl.h"

namespace fg {

namespace {

constexpr int kMaxLights = 4;

/// How far the sun's shadows reach from the main camera, and the map's size, by quality.
constexpr float kShadowDistanceLow = 32;
constexpr float kShadowDistanceHigh = 70;
constexpr int kShadowMapLow = 1024;
constexpr int kShadowMapHigh = 2048;

struct DrawItem {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    const Material* material;
    SubMesh range;
    Mat4 model;
    float distance;  // squared, to the camera
    bool mirrored;   // a negative scale turns the winding round
};

float determinant3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    shutdown();
}

bool Renderer::ready() const {
    return impl_ && impl_->ready;
}

const std::string& Renderer::warning() const {
    return impl_->warning;
}

bool Renderer::softwareDevice() const {
    return impl_->software;
}

void Renderer::setQuality(RenderQuality q) {
    Impl& d = *impl_;
    d.quality = q;
    if (d.ready && d.shadow.ready()) {
        std::string why;
        d.shadow.resize(q == RenderQuality::High ? kShadowMapHigh : kShadowMapLow, &why);
    }
}

RenderQuality Renderer::quality() const {
    return impl_->quality;
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

void Renderer::setUi(const UiSystem* ui, const Input* input) {
    impl_->ui = ui;
    impl_->input = input;
}

void Renderer::setAdOverlay(const AdOverlay* ads) {
    impl_->ads = ads;
}

bool Renderer::init(gl::ProcLookup lookup, std::string* err) {
    Impl& d = *impl_;
    if (!gl::load(lookup, err)) {
        return false;
    }
    const char* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    d.es = version && std::strstr(version, "OpenGL ES") != nullptr;
    const char* device = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    const std::string deviceName = device ? device : "";
    d.software = deviceName.find("llvmpipe") != std::string::npos ||
                 deviceName.find("softpipe") != std::string::npos;
    d.quality = d.software ? RenderQuality::Low : RenderQuality::High;
    d.world.setEs(d.es);
    if (!d.world.get({}, err)) {
        return false;
    }
    // Without a shadow map the world is drawn without shadows, not refused.
    std::string shadowWhy;
    if (!d.shadow.init(d.es, &shadowWhy) ||
        !d.shadow.resize(d.quality == RenderQuality::High ? kShadowMapHigh : kShadowMapLow,
                         &shadowWhy)) {
        d.warning += "no shadows: " + shadowWhy;
    }
    gl::GenVertexArrays(1, &d.emptyVao);
    if (!d.batch.init(d.es, err)) {
        return false;
    }
    d.white = std::make_shared<Texture2D>(1, 1, false);
    d.white->setPixel(0, 0, Color::white());
    d.white->apply(false);
    // A soft round puff: particles read as dust and smoke rather than squares.
    const int puffSize = 32;
    d.puff = std::make_shared<Texture2D>(puffSize, puffSize);
    d.puff->wrapMode = WrapMode::Clamp;
    for (int y = 0; y < puffSize; ++y) {
        for (int x = 0; x < puffSize; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / puffSize * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / puffSize * 2 - 1;
            float k = clampf(1 - std::sqrt(dx * dx + dy * dy), 0, 1);
            d.puff->setPixel(x, y, {1, 1, 1, k * k * (3 - 2 * k)});
        }
    }
    d.puff->apply();
    // The UI's disc and ring, smoothed over about a texel at their edges.
    const int roundSize = 128;
    d.disc = std::make_shared<Texture2D>(roundSize, roundSize);
    // The ring is drawn a few pixels wide: no mip levels, which would blur it to half
    // strength at that size.
    d.ring = std::make_shared<Texture2D>(roundSize, roundSize, false);
    d.ring->filterMode = FilterMode::Bilinear;
    for (auto* t : {d.disc.get(), d.ring.get()}) {
        t->wrapMode = WrapMode::Clamp;
    }
    for (int y = 0; y < roundSize; ++y) {
        for (int x = 0; x < roundSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - roundSize * 0.5f;
            const float dy = static_cast<float>(y) + 0.5f - roundSize * 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float outer = clampf(roundSize * 0.5f - r, 0, 1);
            const float inner = clampf(r - roundSize * 0.375f, 0, 1);
            d.disc->setPixel(x, y, {1, 1, 1, outer});
            d.ring->setPixel(x, y, {1, 1, 1, outer * inner});
        }
    }
    d.disc->apply();
    d.ring->apply();
    d.warning.clear();
    d.font.load(Font::kDefaultPath, &d.warning);
    d.ready = true;
    return true;
}

void Renderer::shutdown() {
    if (!impl_ || !impl_->ready) {
        return;
    }
    // Every device object goes with the old inside, while the context is still current;
    // the new inside holds none, so destroying it later needs no context.
    if (impl_->emptyVao) {
        gl::DeleteVertexArrays(1, &impl_->emptyVao);
    }
    if (impl_->instanceBuffer) {
        gl::DeleteBuffers(1, &impl_->instanceBuffer);
    }
    auto fresh = std::make_unique<Impl>();
    fresh->quality = impl_->quality;
    fresh->ui = impl_->ui;
    fresh->input = impl_->input;
    fresh->ads = impl_->ads;
    impl_ = std::move(fresh);
}

void Renderer::render(const Engine& engine, int width, int height, GLuint framebuffer) {
    Impl& d = *impl_;
    if (!d.ready || width <= 0 || height <= 0) {
        return;
    }
    ++d.frame;
    d.gpu.beginFrame();
    d.stats.cameras = 0;
    d.stats.drawCalls = 0;
    d.stats.triangles = 0;
    d.stats.uiElements = 0;
    d.stats.shadowCasters = 0;
    d.batch.resetStats();

    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    // What no camera covers stays black, as on a phone with no camera in the scene.
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    d.shadowsDrawn = d.drawShadows(engine, width, height, framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::Viewport(0, 0, width, height);
    for (const Camera* cam : Camera::drawingOrder(engine)) {
        d.drawCamera(engine, *cam, width, height);
    }
    d.drawOverlay(engine, width, height);
    d.stats.drawCalls += d.batch.drawCalls();
    d.stats.textureUploads = d.gpu.textureUploads();
    gl::BindVertexArray(0);
    gl::UseProgram(0);
}

namespace {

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

/// A sphere round a renderer's mesh in the world.
void worldSphere(const MeshRenderer& mr, const Mat4& model, Vec3& centre, float& radius) {
    Vec3 lo, hi;
    mr.mesh->bounds(lo, hi);
    centre = model.transformPoint((lo + hi) * 0.5f);
    const Vec3 s = mr.transform().lossyScale();
    const float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    radius = (hi - lo).length() * 0.5f * k;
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
    for (const MeshRenderer* mr : engine.findObjectsOfType<MeshRenderer>()) {
        if (!mr->isVisible() || !mr->castShadows || !cam->drawsLayer(mr->gameObject()->layer())) {
            continue;
        }
        const Transform& mt = mr->transform();
        const Mat4 model = Mat4::trs(mt.position(), mt.rotation(), mt.lossyScale());
        Vec3 centre;
        float radius = 0;
        worldSphere(*mr, model, centre, radius);
        if (!shadow.touches(centre, radius)) {
            continue;
        }
        const auto& mats = mr->sharedMaterials();
        const int slots = std::min(static_cast<int>(mats.size()), mr->mesh->subMeshCount());
        const GpuMesh& gm = gpu.mesh(*mr->mesh);
        gl::BindVertexArray(gm.vao);
        const bool mirrored = determinant3(model) < 0;
        bool drew = false;
        for (int i = 0; i < slots; ++i) {
            const Material* m = mats[static_cast<size_t>(i)].get();
            const SubMesh range = mr->mesh->subMesh(i);
            // See-through surfaces and lamps that light themselves throw no shadow.
            if (!m || m->transparent || m->unlit || range.indexCount == 0 ||
                static_cast<size_t>(range.indexStart) + range.indexCount >
                    mr->mesh->indices.size()) {
                continue;
            }
            shadow.draw(model, static_cast<GLsizei>(range.indexCount),
                        reinterpret_cast<void*>(static_cast<uintptr_t>(range.indexStart) *
                                                sizeof(uint32_t)),
                        mirrored);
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
    ShaderProgram* p = world.sky(&err);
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

void Renderer::Impl::drawCamera(const Engine& engine, const Camera& cam, int width, int height) {
    PixelRect r = cam.pixelRect(width, height);
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    ++stats.cameras;
    gl::Viewport(r.x, r.y, r.width, r.height);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(r.x, r.y, r.width, r.height);
    gl::DepthMask(GL_TRUE);
    const Mat4 view = cam.viewMatrix();
    const Mat4 viewProj = cam.projectionMatrix(cam.aspect(width, height)) * view;
    const Vec3 eye = cam.transform().position();
    if (cam.clearFlags == CameraClear::SolidColor) {
        Color c = cam.backgroundColor;
        gl::ClearColor(c.r, c.g, c.b, c.a);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClear::DepthOnly) {
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClear::Sky) {
        // The sky goes in after the opaque world, only where nothing stands; without one
        // the background colour is the sky.
        Color c = cam.backgroundColor;
        gl::ClearColor(c.r, c.g, c.b, c.a);
        gl::Clear(GL_DEPTH_BUFFER_BIT | (RenderSettings::active(engine) ? 0 : GL_COLOR_BUFFER_BIT));
    }

    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    for (const MeshRenderer* mr : engine.findObjectsOfType<MeshRenderer>()) {
        if (!mr->isVisible() || !cam.drawsLayer(mr->gameObject()->layer())) {
            continue;
        }
        const Transform& t = mr->transform();
        Mat4 model = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
        float dist = (t.position() - eye).sqrLength();
        bool mirrored = determinant3(model) < 0;
        const auto& mats = mr->sharedMaterials();
        int slots = std::min(static_cast<int>(mats.size()), mr->mesh->subMeshCount());
        for (int i = 0; i < slots; ++i) {
            const Material* m = mats[static_cast<size_t>(i)].get();
            SubMesh range = mr->mesh->subMesh(i);
            if (!m || range.indexCount == 0 ||
                static_cast<size_t>(range.indexStart) + range.indexCount >
                    mr->mesh->indices.size()) {
                continue;
            }
            DrawItem item{mr, mr->mesh.get(), m, range, model, dist, mirrored};
            (m->transparent ? transparent : opaque).push_back(item);
        }
    }
    // Far to near, so what is behind a window shows through it.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);  // meshes wind clockwise seen from the front
    gl::Disable(GL_BLEND);

    // The frame's lights, the same for every program.
    const Color amb = RenderSettings::ambient(engine);
    const Color ground = RenderSettings::groundAmbient(engine);
    const RenderSettings* settings = RenderSettings::active(engine);
    const bool fog = settings && settings->fog;
    float dirs[kMaxLights * 3] = {};
    float cols[kMaxLights * 3] = {};
    float pos[kMaxLights * 4] = {};
    float cones[kMaxLights * 4] = {};
    int count = 0;
    int sunIndex = -1;
    for (const Light* l : Light::activeLights(engine)) {
        if (count == kMaxLights) {
            break;
        }
        if (l == sun && shadowsDrawn) {
            sunIndex = count;
        }
        Vec3 dir = l->direction().normalized();
        dirs[count * 3] = dir.x;
        dirs[count * 3 + 1] = dir.y;
        dirs[count * 3 + 2] = dir.z;
        cols[count * 3] = l->color.r * l->intensity;
        cols[count * 3 + 1] = l->color.g * l->intensity;
        cols[count * 3 + 2] = l->color.b * l->intensity;
        if (l->type == LightType::Spot) {
            Vec3 p = l->transform().position();
            float half = clampf(l->spotAngle, 1, 179) * 0.5f * kDeg2Rad;
            pos[count * 4] = p.x;
            pos[count * 4 + 1] = p.y;
            pos[count * 4 + 2] = p.z;
            pos[count * 4 + 3] = 1;
            cones[count * 4] = std::cos(half);
            cones[count * 4 + 1] = std::cos(half * 0.8f);
            cones[count * 4 + 2] = std::max(l->range, 1e-3f);
        }
        ++count;
    }
    // Low: one filtered lookup (a blend of four comparisons, so the edge is still soft).
    const int taps = sunIndex < 0 ? 0 : quality == RenderQuality::High ? 9 : 1;
    // Each program gets the frame's uniforms once, the first time this camera uses it.
    std::vector<WorldProgram*> prepared;
    auto programFor = [&](const Material& m, bool instanced) -> WorldProgram* {
        WorldVariant v;
        v.shadowTaps = taps;
        v.fog = fog;
        v.instanced = instanced;
        v.terrain = m.blend && m.blend->map ? (quality == RenderQuality::High ? 2 : 1) : 0;
        std::string err;
        WorldProgram* p = world.get(v, &err);
        if (!p) {
            if (warning.find(err) == std::string::npos) {
                warning += err;
            }
            p = world.get({}, &err);
            if (!p) {
                return nullptr;
            }
        }
        if (std::find(prepared.begin(), prepared.end(), p) != prepared.end()) {
            return p;
        }
        prepared.push_back(p);
        p->program.use();
        gl::UniformMatrix4fv(p->viewProj, 1, GL_FALSE, viewProj.m);
        gl::Uniform3f(p->ambient, amb.r, amb.g, amb.b);
        gl::Uniform3f(p->groundAmbient, ground.r, ground.g, ground.b);
        gl::Uniform1i(p->lightCount, count);
        gl::Uniform3fv(p->lightDir, kMaxLights, dirs);
        gl::Uniform3fv(p->lightColor, kMaxLights, cols);
        gl::Uniform4fv(p->lightPos, kMaxLights, pos);
        gl::Uniform4fv(p->lightCone, kMaxLights, cones);
        gl::Uniform1i(p->sun, sunIndex);
        if (v.shadowTaps > 0) {
            gl::UniformMatrix4fv(p->shadowMatrix, 1, GL_FALSE, shadow.textureMatrix().m);
            gl::Uniform4f(p->shadow, 1.0f / static_cast<float>(std::max(shadow.size(), 1)),
                          clampf(sun->shadowStrength, 0, 1), shadow.texelSize() * 1.5f, 0);
        }
        if (v.fog) {
            gl::Uniform3f(p->eye, eye.x, eye.y, eye.z);
            gl::Uniform3f(p->fogColor, settings->fogColor.r, settings->fogColor.g,
                          settings->fogColor.b);
            gl::Uniform2f(p->fog, settings->fogStart, settings->fogEnd);
        }
        return p;
    };
    if (taps > 0) {
        gl::ActiveTexture(GL_TEXTURE0 + WorldShaders::kShadowUnit);
        gl::BindTexture(GL_TEXTURE_2D, shadow.texture());
    }
    gl::ActiveTexture(GL_TEXTURE0);

    auto bindTexture = [this](int unit, const std::shared_ptr<Texture2D>& t) {
        GLuint id = t ? gpu.texture(*t) : whiteTexture();
        gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl::BindTexture(GL_TEXTURE_2D, id);
        gl::ActiveTexture(GL_TEXTURE0);
    };
    auto draw = [&](const DrawItem& it, uint32_t instances) {
        const GpuMesh& gm = gpu.mesh(*it.mesh);
        const Material& m = *it.material;
        WorldProgram* p = programFor(m, instances > 0);
        if (!p) {
            return;
        }
        GLuint tex = m.mainTexture ? gpu.texture(*m.mainTexture) : whiteTexture();
        if (const SurfaceBlend* b = m.blend.get(); b && b->map) {
            bindTexture(WorldShaders::kMapUnit, b->map);
            for (int i = 0; i < 3 && quality == RenderQuality::High; ++i) {
                bindTexture(WorldShaders::kLayerUnit + i, b->layers[static_cast<size_t>(i)]);
            }
        }
        // gpu.mesh/texture may bind other objects while uploading; bind ours afterwards.
        p->program.use();
        gl::BindTexture(GL_TEXTURE_2D, tex);
        if (const SurfaceBlend* b = m.blend.get(); b && b->map) {
            gl::Uniform4f(p->mapTransform, b->mapScale.x, b->mapScale.y, b->mapOffset.x,
                          b->mapOffset.y);
            gl::Uniform4f(p->tiling, b->tiling[0], b->tiling[1], b->tiling[2], b->tiling[3]);
            float lc[9];
            for (int i = 0; i < 3; ++i) {
                const Color c = b->layerColors[static_cast<size_t>(i)];
                lc[i * 3] = c.r, lc[i * 3 + 1] = c.g, lc[i * 3 + 2] = c.b;
            }
            gl::Uniform3fv(p->layerColor, 3, lc);
            float brightness = 0.7f;
            if (m.mainTexture) {
                const Texture2D& t = *m.mainTexture;
                const Color avg = t.getPixel(0, 0, t.mipmapCount() - 1);
                brightness = (avg.r + avg.g + avg.b) / 3;
            }
            gl::Uniform1f(p->baseBrightness, brightness);
        }
        Mat4 normalMatrix = it.model.inverse().transposed();
        gl::UniformMatrix4fv(p->model, 1, GL_FALSE, it.model.m);
        gl::UniformMatrix4fv(p->normalMatrix, 1, GL_FALSE, normalMatrix.m);
        gl::Uniform4f(p->color, m.color.r, m.color.g, m.color.b, m.color.a);
        gl::Uniform4f(p->uvTransform, m.mainTextureScale.x, m.mainTextureScale.y,
                      m.mainTextureOffset.x, m.mainTextureOffset.y);
        gl::Uniform1i(p->unlit, m.unlit ? 1 : 0);
        gl::Uniform1i(p->receive, !it.renderer || it.renderer->receiveShadows ? 1 : 0);
        gl::FrontFace(it.mirrored ? GL_CCW : GL_CW);
        gl::BindVertexArray(gm.vao);
        const void* first =
            reinterpret_cast<void*>(static_cast<uintptr_t>(it.range.indexStart) * sizeof(uint32_t));
        if (instances > 0) {
            // The copies' matrices, four columns from the instance buffer, one per copy.
            gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            for (unsigned c = 0; c < 4; ++c) {
                const unsigned loc = WorldShaders::kInstanceLocation + c;
                gl::EnableVertexAttribArray(loc);
                gl::VertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                        reinterpret_cast<void*>(c * 4 * sizeof(float)));
                gl::VertexAttribDivisor(loc, 1);
            }
            gl::DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(it.range.indexCount),
                                      GL_UNSIGNED_INT, first, static_cast<GLsizei>(instances));
            for (unsigned c = 0; c < 4; ++c) {
                gl::DisableVertexAttribArray(WorldShaders::kInstanceLocation + c);
            }
            stats.triangles += static_cast<int>(it.range.indexCount / 3 * instances);
        } else {
            gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.range.indexCount),
                             GL_UNSIGNED_INT, first);
            stats.triangles += static_cast<int>(it.range.indexCount / 3);
        }
        ++stats.drawCalls;
    };
    for (const DrawItem& it : opaque) {
        draw(it, 0);
    }
    if (cam.clearFlags == CameraClear::Sky) {
        drawSky(engine, cam, viewProj);
        gl::Enable(GL_DEPTH_TEST);
        gl::Enable(GL_CULL_FACE);
        gl::DepthMask(GL_TRUE);
    }
    // Copies of one mesh, all of a renderer's that are near enough in one call.
    const Vec3 ahead = cam.transform().forward();
    for (const InstancedMeshRenderer* ir : engine.findObjectsOfType<InstancedMeshRenderer>()) {
        if (!ir->isVisible() || !cam.drawsLayer(ir->gameObject()->layer()) ||
            ir->material->transparent) {
            continue;
        }
        const Transform& t = ir->transform();
        const Mat4 model = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
        Vec3 lo, hi;
        ir->mesh->bounds(lo, hi);
        const float reach = (hi - lo).length();
        // On low quality the copies reach half as far: the field's texture stands in beyond.
        const float reachOut = ir->drawDistance * (quality == RenderQuality::Low ? 0.5f : 1.0f);
        const float far2 = ir->drawDistance > 0 ? reachOut * reachOut : 1e30f;
        instanceData.clear();
        for (const Mat4& local : ir->instances) {
            const Vec3 at = model.transformPoint({local.at(0, 3), local.at(1, 3), local.at(2, 3)});
            const Vec3 d = at - eye;
            if (d.sqrLength() > far2 || dot(d, ahead) < -reach) {
                continue;  // too far, or behind the camera
            }
            instanceData.insert(instanceData.end(), local.m, local.m + 16);
        }
        const auto n = static_cast<uint32_t>(instanceData.size() / 16);
        if (n == 0) {
            continue;
        }
        if (!instanceBuffer) {
            gl::GenBuffers(1, &instanceBuffer);
        }
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        gl::BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                       instanceData.data(), GL_STREAM_DRAW);
        for (int i = 0; i < ir->mesh->subMeshCount(); ++i) {
            const SubMesh range = ir->mesh->subMesh(i);
            if (range.indexCount == 0) {
                continue;
            }
            draw(DrawItem{nullptr, ir->mesh.get(), ir->material.get(), range, model, 0,
                          determinant3(model) < 0},
                 n);
        }
    }
    if (!transparent.empty()) {
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        for (const DrawItem& it : transparent) {
            draw(it, 0);
        }
        gl::DepthMask(GL_TRUE);
    }
    gl::BindVertexArray(0);
    drawParticles(engine, cam, viewProj);
    gl::Disable(GL_SCISSOR_TEST);
}

void Renderer::Impl::drawParticles(const Engine& engine, const Camera& cam, const Mat4& viewProj) {
    struct Billboard {
        const Particle* p;
        float depth;
        float streak;
    };
    std::vector<Billboard> all;
    const Vec3 eye = cam.transform().position();
    const Vec3 forward = cam.transform().forward();
    for (const ParticleSystem* ps : engine.findObjectsOfType<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled() || !cam.drawsLayer(ps->gameObject()->layer())) {
            continue;
        }
        for (const Particle& p : ps->particles()) {
            float depth = dot(p.position - eye, forward);
            if (depth > 0 && p.color.a > 0 && p.size > 0) {
                all.push_back({&p, depth, ps->streak});
            }
        }
    }
    if (all.empty()) {
        return;
    }
    // Far to near: smoke in front covers smoke behind.
    std::sort(all.begin(), all.end(),
              [](const Billboard& a, const Billboard& b) { return a.depth > b.depth; });
    const Vec3 right = cam.transform().right();
    const Vec3 up = cam.transform().up();
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch.begin(viewProj);
    batch.setTexture(gpu.texture(*puff));
    for (const Billboard& b : all) {
        const Particle& p = *b.p;
        Vec3 r = right * (p.size * 0.5f);
        Vec3 u = up * (p.size * 0.5f);
        if (b.streak > 0) {
            // A streak: long along its motion as the camera sees it, thin across.
            Vec3 along = p.velocity * b.streak;
            along = along - forward * dot(along, forward);
            if (along.sqrLength() > 1e-8f) {
                u = along * 0.5f;
                const Vec3 side = cross(forward, along).normalized();
                r = side * (p.size * 0.4f);
            }
        }
        Color c = p.color;
        auto v = [&](Vec3 q, float tu, float tv) {
            return SpriteVertex{q.x, q.y, q.z, tu, tv, c.r, c.g, c.b, c.a};
        };
        SpriteVertex a = v(p.position - r - u, 0, 0);
        SpriteVertex bb = v(p.position + r - u, 1, 0);
        SpriteVertex cc = v(p.position + r + u, 1, 1);
        SpriteVertex d = v(p.position - r + u, 0, 1);
        batch.triangle(a, bb, cc);
        batch.triangle(a, cc, d);
    }
    batch.flush();
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

}  // namespace fg
