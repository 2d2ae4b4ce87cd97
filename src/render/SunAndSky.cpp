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

/// Things wider than this (metres) get no patch: a field's or a road's would read as a stain.
constexpr float kBlobMaxSize = 14;
/// Flatter things than this (metres) throw no patch: marks and paint on the ground.
constexpr float kBlobMinHeight = 0.15f;
/// Height of a patch over the lowest point of what throws it (metres): wheels sink a little
/// into soft ground, and the ground under a vehicle is not flat.
constexpr float kBlobLift = 0.03f;
/// How much of the sun a blob takes away at its middle, times the light's shadow strength.
constexpr float kBlobDarkness = 0.9f;
/// Blobs fade out towards this distance from the camera (metres), where they are a few pixels.
constexpr float kBlobFadeDistance = 70;

/// Whether the renderer's mesh shows any solid, lit surface (see-through glass and lamps
/// that light themselves throw no shadow).
bool throwsShadow(const FrameObject& o) {
    const MeshRenderer* mr = o.renderer;
    if (!mr->castShadows || !mr->mesh) {
        return false;
    }
    const auto& mats = mr->sharedMaterials();
    const int slots = std::min(static_cast<int>(mats.size()), mr->mesh->subMeshCount());
    for (int i = 0; i < slots; ++i) {
        const Material* m = mats[static_cast<size_t>(i)].get();
        if (m && !m->transparent && !m->unlit && mr->mesh->subMesh(i).indexCount > 0) {
            return true;
        }
    }
    return false;
}

/// Whether two boxes overlap seen from above (a little slack: wheels touch their body).
constexpr float kTouch = 0.05f;
bool overlapFromAbove(const Bounds& a, const Bounds& b) {
    return a.min.x <= b.max.x + kTouch && b.min.x <= a.max.x + kTouch &&
           a.min.z <= b.max.z + kTouch && b.min.z <= a.max.z + kTouch;
}

}  // namespace

void Renderer::Impl::gatherBlobs(const Engine& engine) {
    blobs.clear();
    sun = shadowLight(engine);
    if (!sun) {
        return;
    }
    // The shadow throwers, grouped where they overlap seen from above: the parts of one
    // vehicle or walker share one patch, so it is no darker where parts meet.
    std::vector<const FrameObject*> parts;
    for (const FrameObject& o : objects) {
        // Something as wide as a field takes no part (it would join everything on it into
        // one patch too big to draw), nor does paint lying flat on the ground.
        const Vec3 size = o.bounds.max - o.bounds.min;
        if (throwsShadow(o) && !o.bounds.empty() && std::max(size.x, size.z) <= kBlobMaxSize &&
            size.y > kBlobMinHeight) {
            parts.push_back(&o);
        }
    }
    // Swept along x: only parts whose spans along x overlap are compared.
    std::sort(parts.begin(), parts.end(), [](const FrameObject* a, const FrameObject* b) {
        return a->bounds.min.x < b->bounds.min.x;
    });
    std::vector<size_t> group(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        group[i] = i;
    }
    auto root = [&group](size_t i) {
        while (group[i] != i) {
            i = group[i] = group[group[i]];
        }
        return i;
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        for (size_t j = i + 1;
             j < parts.size() && parts[j]->bounds.min.x <= parts[i]->bounds.max.x + kTouch; ++j) {
            if (overlapFromAbove(parts[i]->bounds, parts[j]->bounds)) {
                group[root(i)] = root(j);
            }
        }
    }
    const Vec3 sunTravel = sun->direction().normalized();
    const float darkness =
        kBlobDarkness * clampf(sun->shadowStrength, 0, 1) * clampf(sun->intensity, 0, 1);
    // One patch round `members`, laid along the biggest of them (a tractor's body, not a
    // wheel) and tilted as it stands.
    auto addBlob = [&](const std::vector<const FrameObject*>& members) {
        const FrameObject* main = members.front();
        Bounds all;
        for (const FrameObject* o : members) {
            all.add(o->bounds);
            if (o->bounds.radius() > main->bounds.radius()) {
                main = o;
            }
        }
        Vec3 up = main->model.transformDirection({0, 1, 0}).normalized();
        Vec3 side = main->model.transformDirection({1, 0, 0}).normalized();
        if (up.y < 0.5f) {
            // On its side or upside down: a plain patch on level ground.
            up = {0, 1, 0};
            side = {1, 0, 0};
        }
        side = (side - up * dot(side, up)).normalized();
        const Vec3 ahead = cross(side, up);
        float aMin = 1e30f, aMax = -1e30f, bMin = 1e30f, bMax = -1e30f, low = 1e30f, high = -1e30f;
        for (const FrameObject* o : members) {
            const Bounds local = gpu.bounds(*o->renderer->mesh);
            for (int c = 0; c < 8; ++c) {
                const Vec3 p = o->model.transformPoint({(c & 1) ? local.max.x : local.min.x,
                                                        (c & 2) ? local.max.y : local.min.y,
                                                        (c & 4) ? local.max.z : local.min.z});
                aMin = std::min(aMin, dot(p, side));
                aMax = std::max(aMax, dot(p, side));
                bMin = std::min(bMin, dot(p, ahead));
                bMax = std::max(bMax, dot(p, ahead));
                low = std::min(low, dot(p, up));
                high = std::max(high, dot(p, up));
            }
        }
        // A little wider than what throws it: the soft edge falls round its foot.
        constexpr float kSpread = 0.65f;
        BlobShadow b;
        b.centre =
            side * ((aMin + aMax) * 0.5f) + ahead * ((bMin + bMax) * 0.5f) + up * (low + kBlobLift);
        // Moved a little away from the sun, more as it sinks, as far as a fraction of its
        // size: the patch still lies mostly under what throws it.
        const float steep = std::max(-dot(sunTravel, up), 0.35f);
        Vec3 shift = (sunTravel - up * dot(sunTravel, up)) * ((high - low) * 0.4f / steep);
        const float most = 0.3f * std::max(aMax - aMin, bMax - bMin);
        if (shift.length() > most) {
            shift = shift.normalized() * most;
        }
        b.centre = b.centre + shift;
        b.across = side * ((aMax - aMin) * kSpread);
        b.along = ahead * ((bMax - bMin) * kSpread);
        b.bounds = all;
        b.bounds.add(b.centre - b.across - b.along);
        b.bounds.add(b.centre + b.across + b.along);
        b.layer = main->renderer->gameObject()->layer();
        b.darkness = darkness;
        blobs.push_back(b);
        stats.shadowCasters += static_cast<int>(members.size());
    };
    std::vector<std::vector<const FrameObject*>> groups(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        groups[root(i)].push_back(parts[i]);
    }
    for (const std::vector<const FrameObject*>& members : groups) {
        if (members.empty()) {
            continue;
        }
        Bounds all;
        for (const FrameObject* o : members) {
            all.add(o->bounds);
        }
        const Vec3 size = all.max - all.min;
        if (std::max(size.x, size.z) <= kBlobMaxSize) {
            addBlob(members);
        } else {
            // A chain of things that touch (fence lengths, a hedge of trees): each its own,
            // but for parts that stand on another (a crown on its trunk), which would lay
            // their patch in the air.
            for (const FrameObject* o : members) {
                bool standsOnAnother = false;
                for (const FrameObject* under : members) {
                    if (under != o && under->bounds.min.y < o->bounds.min.y - 0.2f &&
                        overlapFromAbove(o->bounds, under->bounds)) {
                        standsOnAnother = true;
                        break;
                    }
                }
                if (!standsOnAnother) {
                    addBlob({o});
                }
            }
        }
    }
}

void Renderer::Impl::drawBlobs(const Camera& cam, const Frustum& frustum, const Mat4& viewProj) {
    if (blobs.empty()) {
        return;
    }
    const Vec3 eye = cam.transform().position();
    bool begun = false;
    for (const BlobShadow& b : blobs) {
        if (!cam.drawsLayer(b.layer) || !frustum.intersects(b.bounds)) {
            continue;
        }
        const float fade = 1 - clampf((b.centre - eye).length() / kBlobFadeDistance, 0, 1);
        if (fade <= 0) {
            continue;
        }
        if (!begun) {
            begun = true;
            // On the ground drawn already, pulled towards the eye so it wins over it.
            gl::Enable(GL_DEPTH_TEST);
            gl::DepthFunc(GL_LEQUAL);
            gl::DepthMask(GL_FALSE);
            gl::Disable(GL_CULL_FACE);
            gl::Enable(GL_BLEND);
            gl::BlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            gl::Enable(GL_POLYGON_OFFSET_FILL);
            gl::PolygonOffset(-2.0f, -4.0f);
            batch.begin(viewProj);
            batch.setTexture(gpu.texture(*blob));
        }
        const float a = b.darkness * fade;
        auto v = [a](Vec3 q, float tu, float tv) {
            return SpriteVertex{q.x, q.y, q.z, tu, tv, 0, 0, 0, a};
        };
        const Vec3 c = b.centre;
        const SpriteVertex p0 = v(c - b.across - b.along, 0, 0);
        const SpriteVertex p1 = v(c + b.across - b.along, 1, 0);
        const SpriteVertex p2 = v(c + b.across + b.along, 1, 1);
        const SpriteVertex p3 = v(c - b.across + b.along, 0, 1);
        batch.triangle(p0, p1, p2);
        batch.triangle(p0, p2, p3);
    }
    if (begun) {
        batch.flush();
        gl::Disable(GL_POLYGON_OFFSET_FILL);
        gl::PolygonOffset(0, 0);
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_BLEND);
        gl::Enable(GL_CULL_FACE);
    }
}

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
