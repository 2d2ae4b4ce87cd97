#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Particles.h"
#include "render/RendererImpl.h"

namespace fg {

namespace {

constexpr int kMaxLights = 4;

const char* kLitVertex = R"(
in vec3 aPos;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vNormal = (uNormalMatrix * vec4(aNormal, 0.0)).xyz;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
// xyz: position of a spot light; w: 0 directional, 1 spot.
uniform vec4 uLightPos[4];
// x: cosine of the cone's half angle, y: of the start of its edge, z: range.
uniform vec4 uLightCone[4];
uniform int uUnlit;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTex, vUv);
    if (uUnlit != 0) {
        fragColor = base;
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount) break;
        if (uLightPos[i].w < 0.5) {
            light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
            continue;
        }
        vec3 toPoint = vWorld - uLightPos[i].xyz;
        float d = length(toPoint);
        float k = clamp(1.0 - (d / uLightCone[i].z) * (d / uLightCone[i].z), 0.0, 1.0);
        vec3 l = toPoint / max(d, 1e-4);
        float cone = smoothstep(uLightCone[i].x, uLightCone[i].y, dot(l, uLightDir[i]));
        light += uLightColor[i] * max(dot(n, -l), 0.0) * k * k * cone;
    }
    fragColor = vec4(base.rgb * light, base.a);
}
)";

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
    if (!d.lit.build(kLitVertex, kLitFragment, {{0, "aPos"}, {1, "aNormal"}, {2, "aUv"}}, d.es,
                     err)) {
        return false;
    }
    d.litLoc.model = d.lit.uniform("uModel");
    d.litLoc.normalMatrix = d.lit.uniform("uNormalMatrix");
    d.litLoc.viewProj = d.lit.uniform("uViewProj");
    d.litLoc.color = d.lit.uniform("uColor");
    d.litLoc.tex = d.lit.uniform("uTex");
    d.litLoc.uvTransform = d.lit.uniform("uUvTransform");
    d.litLoc.ambient = d.lit.uniform("uAmbient");
    d.litLoc.lightCount = d.lit.uniform("uLightCount");
    d.litLoc.lightDir = d.lit.uniform("uLightDir");
    d.litLoc.lightColor = d.lit.uniform("uLightColor");
    d.litLoc.lightPos = d.lit.uniform("uLightPos");
    d.litLoc.lightCone = d.lit.uniform("uLightCone");
    d.litLoc.unlit = d.lit.uniform("uUnlit");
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
    auto fresh = std::make_unique<Impl>();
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
    d.batch.resetStats();
    const uint64_t texturesBefore = d.gpu.textureBytes();
    const uint64_t meshesBefore = d.gpu.meshBytes();

    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    // What no camera covers stays black, as on a phone with no camera in the scene.
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const Camera* cam : Camera::drawingOrder(engine)) {
        d.drawCamera(engine, *cam, width, height);
    }
    d.drawOverlay(engine, width, height);
    d.stats.drawCalls += d.batch.drawCalls();
    d.stats.textureUploads = d.gpu.textureUploads();
    d.stats.textureBytes = d.gpu.textureBytes() - texturesBefore;
    d.stats.uploadBytes =
        d.stats.textureBytes + (d.gpu.meshBytes() - meshesBefore) + d.batch.bytesStreamed();
    gl::BindVertexArray(0);
    gl::UseProgram(0);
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
    if (cam.clearFlags == CameraClear::SolidColor) {
        Color c = cam.backgroundColor;
        gl::ClearColor(c.r, c.g, c.b, c.a);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClear::DepthOnly) {
        gl::Clear(GL_DEPTH_BUFFER_BIT);
    }

    const Mat4 view = cam.viewMatrix();
    const Mat4 viewProj = cam.projectionMatrix(cam.aspect(width, height)) * view;
    const Vec3 eye = cam.transform().position();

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

    lit.use();
    gl::UniformMatrix4fv(litLoc.viewProj, 1, GL_FALSE, viewProj.m);
    gl::Uniform1i(litLoc.tex, 0);
    Color amb = RenderSettings::ambient(engine);
    gl::Uniform3f(litLoc.ambient, amb.r, amb.g, amb.b);
    float dirs[kMaxLights * 3] = {};
    float cols[kMaxLights * 3] = {};
    float pos[kMaxLights * 4] = {};
    float cones[kMaxLights * 4] = {};
    int count = 0;
    for (const Light* l : Light::activeLights(engine)) {
        if (count == kMaxLights) {
            break;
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
    gl::Uniform1i(litLoc.lightCount, count);
    gl::Uniform3fv(litLoc.lightDir, kMaxLights, dirs);
    gl::Uniform3fv(litLoc.lightColor, kMaxLights, cols);
    gl::Uniform4fv(litLoc.lightPos, kMaxLights, pos);
    gl::Uniform4fv(litLoc.lightCone, kMaxLights, cones);
    gl::ActiveTexture(GL_TEXTURE0);

    auto draw = [&](const DrawItem& it) {
        const GpuMesh& gm = gpu.mesh(*it.mesh);
        const Material& m = *it.material;
        GLuint tex = m.mainTexture ? gpu.texture(*m.mainTexture) : whiteTexture();
        // gpu.mesh/texture may bind other objects while uploading; bind ours afterwards.
        lit.use();
        gl::BindTexture(GL_TEXTURE_2D, tex);
        Mat4 normalMatrix = it.model.inverse().transposed();
        gl::UniformMatrix4fv(litLoc.model, 1, GL_FALSE, it.model.m);
        gl::UniformMatrix4fv(litLoc.normalMatrix, 1, GL_FALSE, normalMatrix.m);
        gl::Uniform4f(litLoc.color, m.color.r, m.color.g, m.color.b, m.color.a);
        gl::Uniform4f(litLoc.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y,
                      m.mainTextureOffset.x, m.mainTextureOffset.y);
        gl::Uniform1i(litLoc.unlit, m.unlit ? 1 : 0);
        gl::FrontFace(it.mirrored ? GL_CCW : GL_CW);
        gl::BindVertexArray(gm.vao);
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.range.indexCount), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<uintptr_t>(it.range.indexStart) *
                                                 sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(it.range.indexCount / 3);
    };
    for (const DrawItem& it : opaque) {
        draw(it);
    }
    if (!transparent.empty()) {
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        for (const DrawItem& it : transparent) {
            draw(it);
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
                all.push_back({&p, depth});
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
