// The world pass: every camera's view of the scene. Each frame the drawn renderers are
// gathered once; each camera then keeps what its view volume holds, draws the scene's
// baked batches and the moving objects (the same mesh and material as one instanced call)
// nearest first, so that a software renderer shades each pixel about once, then what can
// be seen through from far to near, then the particles.

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/engine/Engine.h"
#include "platform/graphics/Frustum.h"
#include "platform/graphics/InstancedMeshRenderer.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Particles.h"
#include "render/RendererImpl.h"

namespace fg {

namespace {

constexpr int kFloatsPerMatrix = 16;
// The most a coarser form of the ground may stand off the true ground on the picture.
constexpr float kGroundErrorPixels = 1.0f;
// Frames a kept camera picture lives unused before it is freed.
constexpr uint64_t kPictureKeepFrames = 120;

/// A moving object's slot as a camera sees it.
struct Candidate {
    float order;
    float sqrDistance;  // of its position, for what can be seen through
    const FrameObject* object;
    const Material* material;
    SubMesh range;
};

}  // namespace

void Renderer::Impl::gatherWorld(const Engine& engine) {
    const Scene& scene = engine.activeScene();
    if (batches.sceneUid() != scene.uid()) {
        // A scene seen for the first time: its shown renderers as they stand now are sorted
        // into batches; the ones that move leave them as soon as they do.
        auto all = engine.findObjectsOfType<MeshRenderer>();
        batches.build(scene.uid(), std::vector<const MeshRenderer*>(all.begin(), all.end()));
    }
    objects.clear();
    for (const MeshRenderer* mr : engine.findObjectsOfType<MeshRenderer>()) {
        if (!mr->isVisible()) {
            continue;
        }
        const Transform& t = mr->transform();
        FrameObject o;
        o.renderer = mr;
        o.model = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
        o.mirrored = o.model.linearDeterminant() < 0;
        o.bounds = gpu.bounds(*mr->mesh).transformed(o.model);
        objects.push_back(o);
    }
    batches.update(objects, frame);

    lights = {};
    lights.ambient = RenderSettings::ambient(engine);
    lights.groundAmbient = RenderSettings::groundAmbient(engine);
    int count = 0;
    for (const Light* l : Light::activeLights(engine)) {
        if (count++ == LitShaders::kMaxLights) {
            break;
        }
        const Vec3 dir = l->direction().normalized();
        const Vec3 col{l->color.r * l->intensity, l->color.g * l->intensity,
                       l->color.b * l->intensity};
        auto put = [](float* at, Vec3 v) {
            at[0] = v.x;
            at[1] = v.y;
            at[2] = v.z;
        };
        if (l->type == LightType::Spot) {
            const int i = lights.spots++;
            const float half = clampf(l->spotAngle, 1, 179) * 0.5f * kDeg2Rad;
            put(lights.spotPosition + i * 3, l->transform().position());
            put(lights.spotDirection + i * 3, dir);
            put(lights.spotColor + i * 3, col);
            put(lights.spotCone + i * 3,
                {std::cos(half), std::cos(half * 0.8f), std::max(l->range, 1e-3f)});
        } else {
            const int i = lights.directional++;
            put(lights.dirDirection + i * 3, dir);
            put(lights.dirColor + i * 3, col);
            lights.dirLight[i] = l;
        }
    }
}

void Renderer::Impl::separateSun() {
    for (int i = 0; i < lights.directional; ++i) {
        if (lights.dirLight[i] != sun) {
            continue;
        }
        std::copy(lights.dirDirection + i * 3, lights.dirDirection + i * 3 + 3,
                  lights.sunDirection);
        std::copy(lights.dirColor + i * 3, lights.dirColor + i * 3 + 3, lights.sunColor);
        for (int j = i; j + 1 < lights.directional; ++j) {
            std::copy(lights.dirDirection + (j + 1) * 3, lights.dirDirection + (j + 2) * 3,
                      lights.dirDirection + j * 3);
            std::copy(lights.dirColor + (j + 1) * 3, lights.dirColor + (j + 2) * 3,
                      lights.dirColor + j * 3);
            lights.dirLight[j] = lights.dirLight[j + 1];
        }
        --lights.directional;
        lights.sunShadows = true;
        return;
    }
}

void Renderer::Impl::drawCamera(const Engine& engine, const Camera& cam, int width, int height) {
    const PixelRect r = cam.pixelRect(width, height);
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    ++stats.cameras;
    // A camera that paints its whole rectangle can be drawn at its own resolution and rate
    // and its picture shown in between; one that draws over what is there cannot.
    const bool kept = cam.clearFlags == CameraClear::SolidColor &&
                      (cam.resolutionScale < 1 || cam.refreshInterval > 1);
    if (kept && drawPicture(engine, cam, r, width, height)) {
        return;
    }
    gl::Viewport(r.x, r.y, r.width, r.height);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(r.x, r.y, r.width, r.height);
    drawView(engine, cam, cam.aspect(width, height), r.height);
    gl::Disable(GL_SCISSOR_TEST);
}

bool Renderer::Impl::drawPicture(const Engine& engine, const Camera& cam, PixelRect r, int width,
                                 int height) {
    // Its resolution is a share of the screen's, whatever the world is drawn at.
    const float scale = clampf(cam.resolutionScale / worldScale, 0.05f, 1);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(r.width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(r.height) * scale)));
    const ObjectId id = cam.id();
    CameraPicture& p = pictures[{id.index, id.generation}];
    p.lastUsed = frame;
    const bool fresh = !p.target.ready() || p.target.width() != w || p.target.height() != h;
    // Shown pixel for pixel at its full resolution; smoothed when stretched.
    if (fresh && !p.target.resize(w, h, scale < 1, nullptr)) {
        pictures.erase({id.index, id.generation});
        return false;  // drawn straight into its rectangle instead
    }
    const uint64_t interval = static_cast<uint64_t>(std::max(1, cam.refreshInterval));
    if (fresh || frame - p.drawnAt >= interval) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, p.target.framebuffer());
        gl::Viewport(0, 0, w, h);
        gl::Disable(GL_SCISSOR_TEST);
        drawView(engine, cam, cam.aspect(width, height), h);
        p.drawnAt = frame;
    } else {
        ++stats.keptPictures;
    }
    showPicture(p.target.colour(), framebuffer, r, width, height);
    return true;
}

void Renderer::Impl::showPicture(GLuint texture, GLuint target, PixelRect r, int width,
                                 int height) {
    // The picture over the rectangle, as it is: no blending.
    gl::BindFramebuffer(GL_FRAMEBUFFER, target);
    gl::Viewport(0, 0, width, height);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(r.x, r.y, r.width, r.height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    batch.begin(Mat4::pixels(static_cast<float>(width), static_cast<float>(height)));
    batch.setTexture(texture);
    batch.rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.width),
               static_cast<float>(r.y + r.height), 0, 0, 1, 1, Color::white());
    batch.flush();
    gl::Disable(GL_SCISSOR_TEST);
}

GLuint Renderer::Impl::beginWorld(GLuint target, int& width, int& height) {
    const float scale = askedScale > 0 ? clampf(askedScale, kMinRenderScale, 1)
                        : cpuRenderer  ? kSoftwareRenderScale
                                       : 1.0f;
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    worldScale = 1;
    if ((w >= width && h >= height) || worldRefused) {
        world.release();
        return target;
    }
    std::string why;
    if (!world.resize(w, h, true, &why)) {
        // Drawn at full size from now on: slower, but the same picture.
        worldRefused = true;
        warning = "the world is drawn at full size: " + why;
        return target;
    }
    worldScale = static_cast<float>(h) / static_cast<float>(height);
    width = w;
    height = h;
    return world.framebuffer();
}

void Renderer::Impl::stretchWorld(GLuint target, int width, int height) {
    if (worldScale >= 1) {
        return;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, target);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_SCISSOR_TEST);
    if (!cpuRenderer) {
        // Cleared first: a GPU that works in tiles (a phone's) then need not read the old
        // picture back before it is covered. A renderer on the processor keeps the picture
        // in memory and would only write every pixel twice (the overlay uses no depth).
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    showPicture(world.colour(), target, {0, 0, width, height}, width, height);
}

void Renderer::Impl::freePictures(bool all) {
    for (auto it = pictures.begin(); it != pictures.end();) {
        CameraPicture& p = it->second;
        if (all || frame - p.lastUsed > kPictureKeepFrames) {
            it = pictures.erase(it);  // its target lets its device objects go
        } else {
            ++it;
        }
    }
}

void Renderer::Impl::drawView(const Engine& engine, const Camera& cam, float aspect,
                              int pixelHeight) {
    gl::DepthMask(GL_TRUE);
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
    ++pass;
    const Mat4 viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();
    const Frustum frustum(viewProj);
    const Vec3 eye = cam.transform().position();
    const Vec3 forward = cam.transform().forward();
    // How far along the view a box reaches: boxes are drawn by their far side, nearest
    // first, so the big ground that lies under everything comes after what stands on it.
    auto reach = [&](const Bounds& b) { return dot(b.center() - eye, forward) + b.radius(); };
    // Pixels a metre up or down makes on this camera's picture at a distance: ground is drawn
    // in the coarsest form whose error stays under a pixel.
    auto pixelsPerMetre = [&](float distance) {
        if (cam.orthographic) {
            // Looking straight down, heights do not show at all.
            const float across = std::sqrt(std::max(0.0f, 1 - forward.y * forward.y));
            return static_cast<float>(pixelHeight) / (2 * std::max(cam.orthographicSize, 1e-3f)) *
                   across;
        }
        const float halfFov = clampf(cam.fieldOfView, 1e-2f, 179) * 0.5f * kDeg2Rad;
        return static_cast<float>(pixelHeight) /
               (2 * std::tan(halfFov) * std::max(distance, cam.nearClipPlane));
    };
    auto formFor = [&](const SceneBatches::Chunk& c) {
        if (c.forms <= 1) {
            return 0;
        }
        const Vec3 nearest{clampf(eye.x, c.bounds.min.x, c.bounds.max.x),
                           clampf(eye.y, c.bounds.min.y, c.bounds.max.y),
                           clampf(eye.z, c.bounds.min.z, c.bounds.max.z)};
        const float ppm = pixelsPerMetre((nearest - eye).length());
        for (int k = c.forms - 1; k > 0; --k) {
            if (c.formError[k] * ppm <= kGroundErrorPixels) {
                return k;
            }
        }
        return 0;
    };

    std::vector<WorldDraw> opaque;
    std::vector<WorldDraw> blendedCopies;
    std::vector<Candidate> moving;
    std::vector<Candidate> seeThrough;
    for (size_t i = 0; i < batches.chunkCount(); ++i) {
        const SceneBatches::Chunk& c = batches.chunk(i);
        if (c.indexCount == 0 || !cam.drawsLayer(c.layer)) {
            continue;
        }
        if (!frustum.intersects(c.bounds)) {
            ++stats.culled;
            continue;
        }
        WorldDraw d;
        d.order = reach(c.bounds);
        d.chunk = &batches.prepare(i, frame);  // made on the device when first seen
        d.material = c.material.get();
        d.receiveShadows = c.receivesShadows;
        const int form = formFor(*d.chunk);
        d.range = {d.chunk->formStart[form], d.chunk->formCount[form]};
        opaque.push_back(d);
    }
    for (const FrameObject& o : objects) {
        const MeshRenderer& mr = *o.renderer;
        if (!cam.drawsLayer(mr.gameObject()->layer())) {
            continue;
        }
        if (!frustum.intersects(o.bounds)) {
            ++stats.culled;
            continue;
        }
        const auto& mats = mr.sharedMaterials();
        const int slots = std::min(static_cast<int>(mats.size()), mr.mesh->subMeshCount());
        for (int i = 0; i < slots; ++i) {
            const Material* m = mats[static_cast<size_t>(i)].get();
            const SubMesh range = mr.mesh->subMesh(i);
            if (!m || range.indexCount == 0 ||
                static_cast<size_t>(range.indexStart) + range.indexCount >
                    mr.mesh->indices.size() ||
                (i < 32 && (o.batchedSlots >> i) & 1u)) {
                continue;
            }
            const Candidate c{reach(o.bounds), (mr.transform().position() - eye).sqrLength(), &o, m,
                              range};
            (m->transparent ? seeThrough : moving).push_back(c);
        }
    }

    // Moving objects of one mesh and material become one call with an instance each.
    std::stable_sort(moving.begin(), moving.end(), [](const Candidate& a, const Candidate& b) {
        return std::make_tuple(a.object->renderer->mesh.get(), a.range.indexStart,
                               a.range.indexCount, a.material, a.object->mirrored) <
               std::make_tuple(b.object->renderer->mesh.get(), b.range.indexStart,
                               b.range.indexCount, b.material, b.object->mirrored);
    });
    instanceData.clear();
    auto addInstance = [&](const Mat4& m) {
        instanceData.insert(instanceData.end(), m.m, m.m + kFloatsPerMatrix);
        return static_cast<uint32_t>(instanceData.size() / kFloatsPerMatrix - 1);
    };
    addInstance(Mat4::identity());  // the batches are in world space already
    for (size_t i = 0; i < moving.size();) {
        const Candidate& head = moving[i];
        WorldDraw d;
        d.order = head.order;
        d.mesh = head.object->renderer->mesh.get();
        d.range = head.range;
        d.material = head.material;
        d.mirrored = head.object->mirrored;
        d.receiveShadows = head.object->renderer->receiveShadows;
        d.firstInstance = addInstance(head.object->model);
        d.instances = 1;
        size_t j = i + 1;
        for (; j < moving.size(); ++j) {
            const Candidate& c = moving[j];
            if (c.object->renderer->mesh.get() != d.mesh ||
                c.range.indexStart != d.range.indexStart ||
                c.range.indexCount != d.range.indexCount || c.material != d.material ||
                c.object->mirrored != d.mirrored ||
                c.object->renderer->receiveShadows != d.receiveShadows) {
                break;
            }
            addInstance(c.object->model);
            d.order = std::min(d.order, c.order);
            ++d.instances;
        }
        opaque.push_back(d);
        i = j;
    }
    // Copies of one mesh an instanced renderer places (a field's crop rows), those near
    // enough in one call; on low quality they reach half as far, the field's texture
    // standing in beyond.
    for (const InstancedMeshRenderer* ir : engine.findObjectsOfType<InstancedMeshRenderer>()) {
        if (!ir->isVisible() || !cam.drawsLayer(ir->gameObject()->layer())) {
            continue;
        }
        const Transform& t = ir->transform();
        const Mat4 model = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
        const Bounds local = gpu.bounds(*ir->mesh);
        const float size = local.radius();
        const float reachOut = ir->drawDistance * (quality == RenderQuality::Low ? 0.5f : 1.0f);
        const float far2 = ir->drawDistance > 0 ? reachOut * reachOut : 1e30f;
        const auto first = static_cast<uint32_t>(instanceData.size() / kFloatsPerMatrix);
        float nearest = 1e30f;
        for (const Mat4& placed : ir->instances) {
            const Vec3 at =
                model.transformPoint({placed.at(0, 3), placed.at(1, 3), placed.at(2, 3)});
            const Vec3 d = at - eye;
            if (d.sqrLength() > far2 ||
                !frustum.intersects(Bounds{at - Vec3::one() * size, at + Vec3::one() * size})) {
                continue;  // too far, or out of the view
            }
            addInstance(model * placed);
            nearest = std::min(nearest, dot(d, forward) + size);
        }
        const auto n = static_cast<uint32_t>(instanceData.size() / kFloatsPerMatrix) - first;
        if (n == 0) {
            continue;
        }
        for (int i = 0; i < ir->mesh->subMeshCount(); ++i) {
            const SubMesh range = ir->mesh->subMesh(i);
            if (range.indexCount == 0) {
                continue;
            }
            WorldDraw d;
            d.order = nearest;
            d.mesh = ir->mesh.get();
            d.range = range;
            d.material = ir->material.get();
            d.firstInstance = first;
            d.instances = n;
            (ir->material->transparent ? blendedCopies : opaque).push_back(d);
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const WorldDraw& a, const WorldDraw& b) { return a.order < b.order; });
    // Far to near, so what is behind a window shows through it.
    std::stable_sort(
        seeThrough.begin(), seeThrough.end(),
        [](const Candidate& a, const Candidate& b) { return a.sqrDistance > b.sqrDistance; });
    std::vector<WorldDraw> blended;
    blended.reserve(seeThrough.size());
    for (const Candidate& c : seeThrough) {
        WorldDraw d;
        d.mesh = c.object->renderer->mesh.get();
        d.range = c.range;
        d.material = c.material;
        d.mirrored = c.object->mirrored;
        d.receiveShadows = c.object->renderer->receiveShadows;
        d.firstInstance = addInstance(c.object->model);
        blended.push_back(d);
    }
    blended.insert(blended.end(), blendedCopies.begin(), blendedCopies.end());
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)),
                   instanceData.data(), GL_STREAM_DRAW);
    instanceBytes += instanceData.size() * sizeof(float);

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::Disable(GL_BLEND);
    passEye = eye;
    passSettings = RenderSettings::active(engine);
    if (lights.sunShadows) {
        gl::ActiveTexture(GL_TEXTURE0 + LitShaders::kShadowUnit);
        gl::BindTexture(GL_TEXTURE_2D, shadow.texture());
    }
    gl::ActiveTexture(GL_TEXTURE0);
    for (const WorldDraw& d : opaque) {
        drawWorld(d, viewProj);
    }
    drawBlobs(cam, frustum, viewProj);
    if (cam.clearFlags == CameraClear::Sky) {
        drawSky(engine, cam, viewProj);
        gl::Enable(GL_DEPTH_TEST);
        gl::Enable(GL_CULL_FACE);
        gl::DepthMask(GL_TRUE);
        gl::ActiveTexture(GL_TEXTURE0);
    }
    if (!blended.empty()) {
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        for (const WorldDraw& d : blended) {
            drawWorld(d, viewProj);
        }
        gl::DepthMask(GL_TRUE);
    }
    gl::BindVertexArray(0);
    drawParticles(engine, cam, viewProj);
}

void Renderer::Impl::drawWorld(const WorldDraw& d, const Mat4& viewProj) {
    const Material& m = *d.material;
    // Uploads may bind other objects: they come before this draw's own bindings.
    const GLuint vao = d.chunk ? d.chunk->vao : gpu.mesh(*d.mesh).vao;
    const GLuint tex = m.mainTexture ? gpu.texture(*m.mainTexture) : 0;
    const SurfaceBlend* blend = m.blend && m.blend->map ? m.blend.get() : nullptr;
    const bool high = quality == RenderQuality::High;
    // The terrain's map and layers go to their own units, before this draw's bindings.
    auto bindTo = [this](int unit, const std::shared_ptr<Texture2D>& t) {
        gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl::BindTexture(GL_TEXTURE_2D, t ? gpu.texture(*t) : 0);
        gl::ActiveTexture(GL_TEXTURE0);
    };
    if (blend) {
        bindTo(LitShaders::kMapUnit, blend->map);
        for (int i = 0; i < 3 && high; ++i) {
            bindTo(LitShaders::kLayerUnit + i, blend->layers[static_cast<size_t>(i)]);
        }
    }
    const bool fog = passSettings && passSettings->fog;
    LitVariant v;
    v.textured = tex != 0;
    v.unlit = m.unlit;
    v.directional = m.unlit ? 0 : lights.directional;
    v.spots = m.unlit ? 0 : lights.spots;
    v.shadowTaps = lights.sunShadows && !m.unlit ? (high ? 9 : 1) : 0;
    v.fog = fog;
    v.terrain = blend && tex ? (high ? 2 : 1) : 0;
    std::string err;
    LitShaders::Program* p = shaders.get(v, &err);
    if (!p) {
        if (warning.find(err) == std::string::npos) {
            warning += err;
        }
        return;
    }
    p->program.use();
    if (p->pass != pass) {
        // First use in this camera's pass: its view and the frame's lights.
        p->pass = pass;
        gl::UniformMatrix4fv(p->viewProj, 1, GL_FALSE, viewProj.m);
        gl::Uniform3f(p->ambient, lights.ambient.r, lights.ambient.g, lights.ambient.b);
        gl::Uniform3f(p->groundAmbient, lights.groundAmbient.r, lights.groundAmbient.g,
                      lights.groundAmbient.b);
        if (lights.directional > 0) {
            gl::Uniform3fv(p->dirDirection, lights.directional, lights.dirDirection);
            gl::Uniform3fv(p->dirColor, lights.directional, lights.dirColor);
        }
        if (lights.spots > 0) {
            gl::Uniform3fv(p->spotPosition, lights.spots, lights.spotPosition);
            gl::Uniform3fv(p->spotDirection, lights.spots, lights.spotDirection);
            gl::Uniform3fv(p->spotColor, lights.spots, lights.spotColor);
            gl::Uniform3fv(p->spotCone, lights.spots, lights.spotCone);
        }
        if (v.shadowTaps > 0) {
            gl::Uniform3fv(p->sunDirection, 1, lights.sunDirection);
            gl::Uniform3fv(p->sunColor, 1, lights.sunColor);
            gl::UniformMatrix4fv(p->shadowMatrix, 1, GL_FALSE, shadow.textureMatrix().m);
            gl::Uniform4f(p->shadow, 1.0f / static_cast<float>(std::max(shadow.size(), 1)),
                          clampf(sun ? sun->shadowStrength : 0, 0, 1), shadow.texelSize() * 1.5f,
                          0);
        }
        if (fog) {
            gl::Uniform3f(p->eye, passEye.x, passEye.y, passEye.z);
            const Color fc = passSettings->fogColor;
            gl::Uniform3f(p->fogColor, fc.r, fc.g, fc.b);
            gl::Uniform2f(p->fog, passSettings->fogStart, passSettings->fogEnd);
        }
    }
    if (v.shadowTaps > 0) {
        gl::Uniform1i(p->receive, d.receiveShadows ? 1 : 0);
    }
    if (v.terrain > 0) {
        gl::Uniform4f(p->mapTransform, blend->mapScale.x, blend->mapScale.y, blend->mapOffset.x,
                      blend->mapOffset.y);
        gl::Uniform4f(p->tiling, blend->tiling[0], blend->tiling[1], blend->tiling[2],
                      blend->tiling[3]);
        float lc[9];
        for (int i = 0; i < 3; ++i) {
            const Color c = blend->layerColors[static_cast<size_t>(i)];
            lc[i * 3] = c.r;
            lc[i * 3 + 1] = c.g;
            lc[i * 3 + 2] = c.b;
        }
        gl::Uniform3fv(p->layerColor, 3, lc);
        // The grain's own brightness, so the layers keep their colours on it.
        const Texture2D& t = *m.mainTexture;
        const Color avg = t.getPixel(0, 0, t.mipmapCount() - 1);
        gl::Uniform1f(p->baseBrightness, (avg.r + avg.g + avg.b) / 3);
    }
    if (tex) {
        gl::BindTexture(GL_TEXTURE_2D, tex);
    }
    gl::Uniform4f(p->color, m.color.r, m.color.g, m.color.b, m.color.a);
    gl::Uniform4f(p->uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                  m.mainTextureOffset.y);
    gl::FrontFace(d.mirrored ? GL_CCW : GL_CW);  // meshes wind clockwise seen from the front
    gl::BindVertexArray(vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = kFloatsPerMatrix * sizeof(float);
    for (unsigned col = 0; col < 4; ++col) {
        const unsigned loc = LitShaders::kModelLocation + col;
        gl::EnableVertexAttribArray(loc);
        gl::VertexAttribPointer(
            loc, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstInstance) * stride +
                                    col * 4 * sizeof(float)));
        gl::VertexAttribDivisor(loc, 1);
    }
    const GLenum indexType = d.chunk ? d.chunk->indexType : GL_UNSIGNED_INT;
    const size_t indexSize = indexType == GL_UNSIGNED_SHORT ? sizeof(uint16_t) : sizeof(uint32_t);
    gl::DrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(d.range.indexCount), indexType,
        reinterpret_cast<void*>(static_cast<uintptr_t>(d.range.indexStart) * indexSize),
        static_cast<GLsizei>(d.instances));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(d.range.indexCount / 3 * d.instances);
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
