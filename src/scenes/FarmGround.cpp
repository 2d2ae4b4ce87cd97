#include "scenes/FarmGround.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Physics.h"
#include "scenes/FarmLayouts.h"
#include "scenes/Props.h"

namespace fg::scenes {

namespace {

using props::Solid;

constexpr Color kConcrete{0.68f, 0.66f, 0.62f, 1};
constexpr Color kSteel{0.45f, 0.47f, 0.5f, 1};
constexpr Color kPit{0.12f, 0.11f, 0.1f, 1};
constexpr Color kWater{0.25f, 0.38f, 0.5f, 1};
constexpr Color kPost{0.85f, 0.85f, 0.8f, 1};

// The whole farm's extent, and the grid of the flat lowland.
constexpr float kWest = -300;
constexpr float kEast = 2700;
constexpr float kSouthEdge = -300;
constexpr float kNorthEdge = 500;
constexpr float kLowlandSpacing = 20;
// Texture repeats of the ground material: one every 50 m.
constexpr float kRepeat = 50;

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

/// Texture coordinates of world (x, z), the same for every piece of ground.
Vec2 groundUv(float x, float z) {
    return {(x - kWest) / kRepeat, (z - kSouthEdge) / kRepeat};
}

/// A key of content kept across loads: its name and the numbers it is made from.
std::string keyOf(const std::string& name, std::initializer_list<float> numbers) {
    std::string key = name;
    for (float f : numbers) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        key += " " + std::to_string(bits);
    }
    return key;
}

std::string keyOf(const std::string& name, const std::vector<Vec3>& line, float width) {
    uint64_t h = 1469598103934665603ull;
    for (const Vec3& p : line) {
        for (float f : {p.x, p.y, p.z}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    }
    return keyOf(name + " " + std::to_string(h), {width, static_cast<float>(line.size())});
}

/// The heightfield of a piece of ground and the mesh that draws it.
struct GroundPieceData {
    std::shared_ptr<Heightfield> field;
    std::shared_ptr<Mesh> mesh;
};

/// A piece of ground: its heightfield collides and is drawn, its first sample at `origin`.
/// The field and its mesh are made once per game, kept across loads under `key`.
template <class MakeField>
GameObject* groundPiece(Scene& s, GameObject* parent, const std::string& name, Vec3 origin,
                        const std::string& key, MakeField&& makeField) {
    auto data = s.world().keep<GroundPieceData>("farm ground " + key, [&] {
        auto d = std::make_shared<GroundPieceData>();
        d->field = makeField();
        Heightfield& f = *d->field;
        f.uvMin = groundUv(origin.x, origin.z);
        f.uvMax = groundUv(origin.x + f.width(), origin.z + f.depth());
        d->mesh = std::make_shared<Mesh>();
        static_cast<MeshData&>(*d->mesh) = f.toMesh();
        d->mesh->name = name;
        d->mesh->ground = true;  // far off it may be drawn coarser; roads lie on it apart
        return d;
    });
    GameObject* g = s.createObject(name, parent);
    g->transform().setPosition(origin);
    g->addComponent<MeshRenderer>(data->mesh, props::colour(Color(0.36f, 0.6f, 0.25f, 1)));
    auto* ground = g->addComponent<HeightfieldCollider>();
    ground->heightfield = data->field;
    // The actors' touch zones and the vehicles' triggers sweep over it all the time.
    ground->entersTriggers = false;
    return g;
}

/// Flat lowland from (x0, z0) to (x1, z1), whole cells of the lowland's grid.
GameObject* lowland(Scene& s, GameObject* parent, const std::string& name, float x0, float z0,
                    float x1, float z1) {
    const int cols = std::max(2, static_cast<int>(std::lround((x1 - x0) / kLowlandSpacing)) + 1);
    const int rows = std::max(2, static_cast<int>(std::lround((z1 - z0) / kLowlandSpacing)) + 1);
    return groundPiece(s, parent, name, {x0, 0, z0}, keyOf(name, {x0, z0, x1, z1}), [cols, rows] {
        return std::make_shared<Heightfield>(
            cols, rows, kLowlandSpacing,
            std::vector<float>(static_cast<size_t>(cols * rows), 0.0f));
    });
}

/// A mesh lying `lift` above the ground along `line`, `width` wide, sampled every metre.
std::shared_ptr<Mesh> drape(const std::vector<Vec3>& line, float width, float lift, Vec3 origin) {
    // Points every metre along the line.
    std::vector<Vec3> pts;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec3 a = flat(line[i]);
        const Vec3 b = flat(line[i + 1]);
        const float len = (b - a).length();
        const int n = std::max(1, static_cast<int>(std::ceil(len)));
        for (int k = 0; k < n; ++k) {
            pts.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
        }
    }
    if (!line.empty()) {
        pts.push_back(flat(line.back()));
    }
    auto mesh = std::make_shared<Mesh>();
    if (pts.size() < 2) {
        return mesh;
    }
    float v = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec3 prev = pts[i == 0 ? 0 : i - 1];
        const Vec3 next = pts[std::min(i + 1, pts.size() - 1)];
        const Vec3 dir = (next - prev).normalized();
        const Vec3 right{dir.z, 0, -dir.x};
        if (i > 0) {
            v += (pts[i] - pts[i - 1]).length() / width;
        }
        for (int k = 0; k < 3; ++k) {
            const float t = static_cast<float>(k) * 0.5f;  // left, middle, right
            const Vec3 p = pts[i] + right * ((t - 0.5f) * width);
            mesh->positions.push_back(farm::onGround(p, lift) - origin);
            mesh->uvs.push_back({t, v});
        }
    }
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        for (uint32_t k = 0; k < 2; ++k) {
            const uint32_t a = i * 3 + k;
            const uint32_t c = (i + 1) * 3 + k;
            // Wound to face up: from the left edge towards the right, then ahead.
            mesh->indices.insert(mesh->indices.end(), {a, c, a + 1});
            mesh->indices.insert(mesh->indices.end(), {a + 1, c, c + 1});
        }
    }
    mesh->recalculateNormals();
    return mesh;
}

/// An extruded profile: `profile` points (along, up) in order over the top, the solid
/// `width` wide across. Flat faces, each with its own corners.
std::shared_ptr<Mesh> prism(const std::vector<Vec2>& profile, float width) {
    auto m = std::make_shared<Mesh>();
    const float hw = width * 0.5f;
    auto quad = [&m](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        const uint32_t base = static_cast<uint32_t>(m->positions.size());
        for (Vec3 p : {a, b, c, d}) {
            m->positions.push_back(p);
        }
        const Vec3 n = cross(b - a, c - a).normalized();
        for (int i = 0; i < 4; ++i) {
            m->normals.push_back(n);
        }
        m->uvs.insert(m->uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // Top faces: each step of the profile, from its left edge (x = -hw) to its right.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vec2 p = profile[i];
        const Vec2 q = profile[i + 1];
        quad({-hw, p.y, p.x}, {-hw, q.y, q.x}, {hw, q.y, q.x}, {hw, p.y, p.x});
    }
    // The two ends, as fans of the profile down to its base line.
    for (float side : {-hw, hw}) {
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            const Vec2 p = profile[i];
            const Vec2 q = profile[i + 1];
            const float base = profile.front().y;
            if (side < 0) {
                quad({side, base, p.x}, {side, base, q.x}, {side, q.y, q.x}, {side, p.y, p.x});
            } else {
                quad({side, base, q.x}, {side, base, p.x}, {side, p.y, p.x}, {side, q.y, q.x});
            }
        }
    }
    return m;
}

/// A static solid made of `mesh`, at plan point `centre` on the ground turned to `along`.
GameObject* solidOnGround(Scene& s, GameObject* parent, const std::string& name, Vec3 centre,
                          Vec3 along, std::shared_ptr<Mesh> mesh, Color c, float yawExtra = 0) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setPosition(farm::onGround(centre));
    o->transform().setRotation(
        Quat::euler(0, std::atan2(along.x, along.z) * kRad2Deg + yawExtra, 0));
    o->addComponent<MeshRenderer>(mesh, props::colour(c));
    o->addComponent<MeshCollider>()->mesh = mesh;
    return o;
}

GameObject* buildCattleGrid(Scene& s, GameObject* parent, const farm::Bump& b) {
    // A steel frame set in the road, its rails standing over a dark pit: the wheels drum
    // over the rails; gate posts stand off the road at both ends.
    const float h = b.height;
    const float frame = h * 0.5f;
    const float ramp = 0.35f;
    const float length = 2.4f;
    const float width = farm::kRoadWidth + 0.6f;
    const float l = length * 0.5f;
    auto base = prism({{-l - ramp, -0.15f}, {-l, frame}, {l, frame}, {l + ramp, -0.15f}}, width);
    GameObject* grid = solidOnGround(s, parent, "CattleGrid", b.centre, b.along, base, kPit);
    const int rails = 9;
    for (int i = 0; i < rails; ++i) {
        const float z = -l + 0.15f + static_cast<float>(i) * (length - 0.3f) / (rails - 1);
        GameObject* rail =
            props::box(s, grid, "Rail" + std::to_string(i), {0, frame + (h - frame) * 0.5f, z},
                       {width, h - frame, 0.09f}, kSteel, Solid::Static);
        (void)rail;
    }
    for (float side : {-1.0f, 1.0f}) {
        props::box(s, grid, side < 0 ? "PostLeft" : "PostRight",
                   {side * (farm::kRoadWidth * 0.5f + 1.6f), 0.6f, 0}, {0.25f, 1.5f, 0.25f}, kPost,
                   Solid::Static);
    }
    return grid;
}

GameObject* buildCulvert(Scene& s, GameObject* parent, const farm::Bump& b) {
    // Where the road dips over the ditch's pipe: low concrete walls at the road's edges and
    // water standing in the ditch on both sides.
    GameObject* c = s.createObject("DitchCrossing", parent);
    c->transform().setPosition(farm::onGround(b.centre));
    c->transform().setRotation(Quat::euler(0, std::atan2(b.along.x, b.along.z) * kRad2Deg, 0));
    const Vec3 side{b.along.z, 0, -b.along.x};
    for (float k : {-1.0f, 1.0f}) {
        const Vec3 wall = b.centre + side * (k * (farm::kRoadWidth * 0.5f + 0.8f));
        GameObject* w = props::box(s, c, k < 0 ? "WallLeft" : "WallRight", {0, 0, 0},
                                   {0.3f, 0.5f, 1.6f}, kConcrete);
        w->transform().setPosition(farm::onGround(wall, 0.1f));
        std::vector<Vec3> water{b.centre + side * (k * (farm::kRoadWidth * 0.5f + 1.2f)),
                                b.centre + side * (k * 24.0f)};
        buildGroundStrip(s, c, k < 0 ? "WaterLeft" : "WaterRight", water, 1.0f, kWater);
    }
    return c;
}

}  // namespace

FarmGround buildFarmGround(Scene& s) {
    FarmGround g;
    GameObject* land = s.createObject("Land");
    // Tiles of the regions, and flat lowland filling the rest to the farm's edges.
    const Vec3 first = farm::terrainOrigin(0);
    const float tileWidth = farm::regionTerrain(0)->width();
    const float south = first.z;
    const float north = first.z + farm::regionTerrain(0)->depth();
    g.ground = lowland(s, nullptr, "Ground", kWest, kSouthEdge, kEast, south);
    g.pieces.push_back(lowland(s, land, "LowlandNorth", kWest, north, kEast, kNorthEdge));
    g.pieces.push_back(lowland(s, land, "LowlandWest", kWest, south, first.x, north));
    for (int r = 0; r < farm::kRegionCount; ++r) {
        const Vec3 o = farm::terrainOrigin(r);
        const std::string name = "Terrain" + std::to_string(r + 1);
        g.pieces.push_back(groundPiece(s, land, name, o, keyOf(name, {o.x, o.z}), [r] {
            return std::make_shared<Heightfield>(*farm::regionTerrain(r));
        }));
        const float gapStart = o.x + tileWidth;
        const float gapEnd = r + 1 < farm::kRegionCount ? farm::terrainOrigin(r + 1).x : kEast;
        if (gapEnd > gapStart + 1) {
            g.pieces.push_back(lowland(s, land, "Lowland" + std::to_string(r + 1), gapStart, south,
                                       gapEnd, north));
        }
    }
    return g;
}

GameObject* buildGroundPiece(Scene& s, GameObject* parent, const std::string& name, Vec3 origin,
                             std::shared_ptr<const Heightfield> field,
                             std::shared_ptr<Material> material) {
    GameObject* g = s.createObject(name, parent);
    g->transform().setPosition(origin);
    auto mesh = std::make_shared<Mesh>();
    static_cast<MeshData&>(*mesh) = field->toMesh();
    mesh->name = name;
    g->addComponent<MeshRenderer>(mesh, std::move(material));
    g->addComponent<HeightfieldCollider>()->heightfield = std::move(field);
    return g;
}

GameObject* buildGroundStrip(Scene& s, GameObject* parent, const std::string& name,
                             const std::vector<Vec3>& line, float width, Color c) {
    GameObject* o = s.createObject(name, parent);
    const Vec3 origin = line.empty() ? Vec3{} : farm::onGround(line.front());
    o->transform().setPosition(origin);
    // The same strip on every load of the level: made once per game.
    auto mesh = s.world().keep<Mesh>("farm strip " + keyOf(name, line, width),
                                     [&] { return drape(line, width, 0.04f, origin); });
    o->addComponent<MeshRenderer>(mesh, props::colour(c));
    return o;
}

GameObject* buildGroundPatch(Scene& s, GameObject* parent, const std::string& name, Vec3 centre,
                             Vec2 size, Color c) {
    GameObject* o = s.createObject(name, parent);
    const Vec3 origin = farm::onGround(centre);
    o->transform().setPosition(origin);
    // Across the patch every 3 m, so its middle lies on the ground too; the same patch on
    // every load of the level, made once per game.
    auto mesh = s.world().keep<Mesh>(
        "farm patch " + keyOf(name, {centre.x, centre.y, centre.z, size.x, size.y}), [&] {
            auto m = std::make_shared<Mesh>();
            const int across = std::max(2, static_cast<int>(std::ceil(size.x / 3)) + 1);
            const int along = std::max(2, static_cast<int>(std::ceil(size.y / 3)) + 1);
            for (int j = 0; j < along; ++j) {
                for (int i = 0; i < across; ++i) {
                    const float u = static_cast<float>(i) / static_cast<float>(across - 1);
                    const float v = static_cast<float>(j) / static_cast<float>(along - 1);
                    const Vec3 p = centre + Vec3{(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y};
                    m->positions.push_back(farm::onGround(p, 0.05f) - origin);
                    m->uvs.push_back({u, v});
                }
            }
            for (int j = 0; j + 1 < along; ++j) {
                for (int i = 0; i + 1 < across; ++i) {
                    const auto a = static_cast<uint32_t>(j * across + i);
                    const auto b = static_cast<uint32_t>((j + 1) * across + i);
                    m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
                }
            }
            m->recalculateNormals();
            return m;
        });
    o->addComponent<MeshRenderer>(mesh, props::colour(c));
    return o;
}

GameObject* buildKerb(Scene& s, GameObject* parent, Vec3 centre, Vec3 along, float height) {
    // A concrete kerb across the road with a steep face each side, set a little into the
    // ground, and laid a few degrees askew so one wheel of an axle meets it first.
    const float top = 0.6f;
    const float face = 0.12f;
    const float half = top * 0.5f;
    auto slab =
        prism({{-half - face, -0.15f}, {-half, height}, {half, height}, {half + face, -0.15f}},
              farm::kRoadWidth + 1.0f);
    return solidOnGround(s, parent, "Kerb", centre, along, slab, kConcrete, 8);
}

GameObject* buildBump(Scene& s, GameObject* parent, const farm::Bump& b) {
    switch (b.kind) {
        case farm::Bump::Kind::Kerb:
            return buildKerb(s, parent, b.centre, b.along, b.height);
        case farm::Bump::Kind::CattleGrid:
            return buildCattleGrid(s, parent, b);
        case farm::Bump::Kind::Ditch:
            return buildCulvert(s, parent, b);
    }
    return nullptr;
}

}  // namespace fg::scenes
