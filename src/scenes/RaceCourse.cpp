/*
 * Lays out the race world from the shared track: ground, road, painted lines, arches, trees,
 * fences, hay and spectators. Positions along the course are distances on the centre line plus a
 * sideways offset, which the track turns into points; groundHeight then sets most roadside things
 * on the terrain. No random numbers are drawn here, only sines and remainders of counters. The
 * solid flag decides whether the ground and the obstacles get colliders.
 */
#include "scenes/RaceCourse.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Physics.h"
#include "scenes/Props.h"
#include "scenes/RaceTrack.h"
#include "scenes/Scenery.h"

namespace fg::scenes {

namespace {

using props::Solid;
using race::groundHeight;
using race::track;

constexpr float kCell = 3;  // metres between the ground mesh's vertices
constexpr Color kHay{0.9f, 0.78f, 0.35f, 1};
constexpr Color kBanner{0.95f, 0.95f, 0.95f, 1};

/// Heights of the ground mesh's grid, worked out once per process.
struct GroundGrid {
    int nx = 0, nz = 0;
    // Row by row along x: the height of column i in row j is at j * nx + i, the same order as the
    // vertices in groundMesh.
    std::vector<float> h;
};

const GroundGrid& groundGrid() {
    static const GroundGrid g = [] {
        GroundGrid grid;
        // One more vertex than cells: 300 m would give 100 cells and 101 vertices. The cast drops
        // any part of a cell left over.
        grid.nx = static_cast<int>((race::kGroundMaxX - race::kGroundMinX) / kCell) + 1;
        grid.nz = static_cast<int>((race::kGroundMaxZ - race::kGroundMinZ) / kCell) + 1;
        grid.h.resize(static_cast<size_t>(grid.nx * grid.nz));
        for (int j = 0; j < grid.nz; ++j) {
            for (int i = 0; i < grid.nx; ++i) {
                float x = race::kGroundMinX + static_cast<float>(i) * kCell;
                float z = race::kGroundMinZ + static_cast<float>(j) * kCell;
                grid.h[static_cast<size_t>(j * grid.nx + i)] = groundHeight(x, z);
            }
        }
        return grid;
    }();
    return g;
}

std::shared_ptr<Mesh> groundMesh() {
    const GroundGrid& g = groundGrid();
    auto m = std::make_shared<Mesh>();
    m->name = "race ground";
    for (int j = 0; j < g.nz; ++j) {
        for (int i = 0; i < g.nx; ++i) {
            float x = race::kGroundMinX + static_cast<float>(i) * kCell;
            float z = race::kGroundMinZ + static_cast<float>(j) * kCell;
            m->positions.push_back({x, g.h[static_cast<size_t>(j * g.nx + i)], z});
            // The grass texture spans 24 m, which is eight cells.
            m->uvs.push_back({x / 24.0f, z / 24.0f});
        }
    }
    for (int j = 0; j + 1 < g.nz; ++j) {
        for (int i = 0; i + 1 < g.nx; ++i) {
            // Here a steps along x and b along z. With nx = 101, the cell i = 2, j = 1 has the
            // corners 103, 204, 205 and 104, and its two triangles share the diagonal from 103 to
            // 205.
            auto v = [&](int a, int b) { return static_cast<uint32_t>((j + b) * g.nx + i + a); };
            // Wound so that the faces look up.
            m->indices.insert(m->indices.end(), {v(0, 0), v(0, 1), v(1, 1)});
            m->indices.insert(m->indices.end(), {v(0, 0), v(1, 1), v(1, 0)});
        }
    }
    m->recalculateNormals();
    m->ground = true;  // far off it may be drawn coarser; the road lies on it apart
    return m;
}

/// The road surface: a strip a little above the ground along the centre line.
std::shared_ptr<Mesh> roadMesh() {
    const auto& pts = track().points();
    auto m = std::make_shared<Mesh>();
    m->name = "race road";
    for (size_t i = 0; i < pts.size(); ++i) {
        // Counts on the track's points being 2 m apart along the centre line; another spacing
        // would put the sideways directions and the texture out of step with the points.
        const float s = static_cast<float>(i) * 2;
        const Vec3 side = track().side(s);
        for (float u : {-0.5f, 0.5f}) {
            Vec3 p = pts[i] + side * (u * race::kRoadWidth);
            // Both edges take the height of the centre point, so the road is level from side to
            // side.
            p.y = pts[i].y + 0.04f;
            m->positions.push_back(p);
            m->uvs.push_back({u + 0.5f, s / 8.0f});
        }
    }
    // Each point gave two vertices, so segment 3 joins 6 and 7 to 8 and 9. The last point is not
    // joined to the first: the road is an open strip.
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        m->indices.insert(m->indices.end(), {a, c, d});
        m->indices.insert(m->indices.end(), {a, d, b});
    }
    m->recalculateNormals();
    return m;
}

/// Tarmac with a dashed white centre line and white edges; v runs along the road.
std::shared_ptr<Texture2D> roadTexture() {
    auto t = Texture2D::noise(64, 64, Color(0.36f, 0.36f, 0.38f, 1), 0.12f, 7);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool edge = x < 2 || x > 61;
            // Lit for half the texture's length. As roadMesh spans 8 m with one texture, that
            // makes dashes of 4 m with gaps of 4 m.
            bool dash = (x == 31 || x == 32) && y < 32;
            if (edge || dash) {
                t->setPixel(x, y, Color(0.92f, 0.92f, 0.9f, 1));
            }
        }
    }
    t->apply();
    return t;
}

GameObject* meshObject(Scene& s, GameObject* parent, const std::string& name,
                       std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
    GameObject* o = s.createObject(name, parent);
    o->addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

Vec3 onGround(float x, float z, float up = 0) {
    return {x, groundHeight(x, z) + up, z};
}

// The number gives the tree its name and its kind and is passed on to buildTree. The foot goes 10
// cm below the ground so that it doesn't show on a slope.
GameObject* tree(Scene& s, GameObject* parent, int n, float x, float z, float size, bool solid) {
    return buildTree(s, parent, "Tree" + std::to_string(n), onGround(x, z, -0.1f), treeKindFor(n),
                     size, n, solid, "tree");
}

/// An arch over the road at `s`: two posts, a beam and a banner in `colour`.
GameObject* arch(Scene& s, GameObject* parent, const std::string& name, float at, Color colour,
                 bool solid) {
    const Vec3 c = track().at(at);
    GameObject* a = props::marker(s, parent, name, c, track().yaw(at));
    // The posts stand 1.2 m outside the road's edges.
    const float half = race::kRoadWidth * 0.5f + 1.2f;
    for (float side : {-1.0f, 1.0f}) {
        props::box(s, a, side < 0 ? "PostL" : "PostR", {side * half, 2.5f, 0}, {0.4f, 5, 0.4f},
                   kBanner, solid ? Solid::Static : Solid::None);
    }
    // The extra 0.4 m is the thickness of a post, so the beam ends flush with their outer faces.
    // Only the posts can be solid; beam and banner never get colliders.
    props::box(s, a, "Beam", {0, 5.1f, 0}, {2 * half + 0.4f, 0.4f, 0.4f}, kBanner);
    props::box(s, a, "Banner", {0, 4.3f, 0}, {2 * half - 0.6f, 1.2f, 0.1f}, colour);
    return a;
}

}  // namespace

RaceCourse buildRaceCourse(Scene& s, bool solid) {
    RaceCourse c;
    c.sun = s.createObject("Sun");
    c.sun->setTag("dir");
    c.sun->addComponent<Light>()->intensity = 1.05f;
    c.sun->transform().setEulerAngles({48, -40, 0});

    c.root = s.createObject("Course");
    auto grassMat = std::make_shared<Material>(
        Color::white(), Texture2D::noise(128, 128, Color(0.34f, 0.58f, 0.24f, 1), 0.3f, 3));
    GameObject* ground = meshObject(s, c.root, "Ground", groundMesh(), grassMat);
    ground->getComponent<MeshRenderer>()->castShadows = false;
    if (solid) {
        // The collider uses the very mesh that is drawn, so physics and picture agree. The road
        // strip has no collider: whatever drives on it rests on the ground beneath.
        auto* col = ground->addComponent<MeshCollider>();
        col->mesh = ground->getComponent<MeshRenderer>()->mesh;
    }
    meshObject(s, c.root, "Road", roadMesh(),
               std::make_shared<Material>(Color::white(), roadTexture()));

    const race::Track& t = track();
    const float finish = race::finishArc();
    // The start line and the finish line painted across the road.
    for (auto [name, at] :
         {std::pair{"StartLine", race::kStartArc}, std::pair{"FinishLine", finish}}) {
        // The slab is 2 cm thick and centred 6 cm up, so its top is at 7 cm, clear of the road
        // surface at 4 cm; at the same height the two would flicker.
        GameObject* line =
            props::box(s, c.root, name, t.at(at) + Vec3{0, 0.06f, 0},
                       {race::kRoadWidth, 0.02f, 0.6f}, Color(0.95f, 0.95f, 0.95f, 1));
        line->transform().setLocalRotation(Quat::euler(0, t.yaw(at), 0));
    }
    arch(s, c.root, "StartArch", race::kStartArc - 1, Color(0.1f, 0.4f, 0.85f, 1), solid);
    c.finish = arch(s, c.root, "FinishArch", finish, Color(0.85f, 0.15f, 0.1f, 1), solid);
    // A chequered flag on the finish arch.
    for (int k = 0; k < 8; ++k) {
        // Eight squares of 0.6 m centred from -2.1 to 2.1 make a row 4.8 m wide in the middle of
        // the arch, just under the banner.
        props::box(s, c.finish, "Check" + std::to_string(k),
                   {-2.1f + 0.6f * static_cast<float>(k), 3.5f, 0}, {0.6f, 0.3f, 0.12f},
                   k % 2 ? Color(0.1f, 0.1f, 0.1f, 1) : Color::white());
    }

    // Trees along the road, never on it, and a wood on the far hills.
    GameObject* trees = s.createObject("Trees", c.root);
    int n = 0;
    for (float at = 10; at < t.length(); at += 23) {
        for (float side : {-1.0f, 1.0f}) {
            // The sine varies the distance from 2 to 10 m beyond the road's edge. The check below
            // also drops trees that land nearer than 4 m to their own stretch of road.
            float off = side * (race::kRoadWidth * 0.5f + 6 + 4 * std::sin(at * 0.37f + side));
            Vec3 p = t.at(at, off);
            float lateral = 0;
            t.nearest(p, &lateral);
            if (std::fabs(lateral) < race::kRoadWidth * 0.5f + 4) {
                continue;  // the bend brings the other side of the road close
            }
            // The number rises only when a tree is planted, so changing a skip rule shifts the
            // kind of every later tree.
            tree(s, trees, n++, p.x, p.z, 0.9f + 0.25f * std::sin(at), solid);
        }
    }
    for (int k = 0; k < 40; ++k) {
        // Multiplying and taking the remainder scatters the trees the same way on each build: k =
        // 5 gives 485 % 420 = 65, so x = -15, and 265 % 50 = 15, so z = 245.
        float x = -80 + static_cast<float>((k * 97) % 420);
        float z = 230 + static_cast<float>((k * 53) % 50);
        float lateral = 0;
        t.nearest({x, 0, z}, &lateral);
        if (std::fabs(lateral) > race::kRoadWidth * 0.5f + 8) {
            tree(s, trees, n++, x, z, 1.1f, solid);
        }
    }

    // A fence along the first straight, hay bales on the outside of the big bends.
    GameObject* fences = s.createObject("Fences", c.root);
    for (float side : {-1.0f, 1.0f}) {
        // Post and rail in runs of 8 m, each run on the ground at both ends.
        for (float at = race::kStartArc + 10; at < race::kStartArc + 78; at += 8) {
            // Each run starts where the last one ended, so the fence has no gaps. Nine runs a side
            // go from 10 m to 82 m past the start.
            Vec3 a = t.at(at, side * (race::kRoadWidth * 0.5f + 2.5f));
            Vec3 b = t.at(at + 8, side * (race::kRoadWidth * 0.5f + 2.5f));
            a.y = groundHeight(a.x, a.z);
            b.y = groundHeight(b.x, b.z);
            buildFence(s, fences, "Fence", a, b, solid, 2.7f);
        }
    }
    GameObject* hay = s.createObject("Hay", c.root);
    for (float at = 60; at < t.length() - 40; at += 9) {
        // The change of heading over 12 m of road. A threshold of 14 degrees picks bends with a
        // radius under about 49 m.
        float turn = deltaAngle(t.yaw(at - 6), t.yaw(at + 6));
        if (std::fabs(turn) < 14) {
            continue;
        }
        float side = turn > 0 ? -1.0f : 1.0f;  // the outside of the bend
        Vec3 p = t.at(at, side * (race::kRoadWidth * 0.5f + 2.2f));
        // The bale is turned 90 degrees onto its side below, so its centre belongs one radius, 0.6
        // m, above the ground.
        p.y = groundHeight(p.x, p.z) + 0.6f;
        GameObject* b = props::cylinder(s, hay, "Bale", p, 0.6f, 1.2f, kHay,
                                        solid ? Solid::Static : Solid::None);
        b->transform().setLocalRotation(Quat::euler(0, t.yaw(at), 90));
    }

    // Spectators by the finish: little figures in bright shirts.
    GameObject* crowd = s.createObject("Crowd", c.root);
    for (int k = 0; k < 14; ++k) {
        // Seven fans on each side, 4 m apart, from 26 m to 2 m before the finish; odd numbers
        // stand 1 m further back. Fan 9 is on the positive side, 18 m before the line and 4.5 m
        // from the road's edge.
        float at = finish - 26 + static_cast<float>(k % 7) * 4;
        float side = k < 7 ? -1.0f : 1.0f;
        Vec3 p = t.at(at, side * (race::kRoadWidth * 0.5f + 3.5f + static_cast<float>(k % 2)));
        p.y = groundHeight(p.x, p.z);
        GameObject* f = props::marker(s, crowd, "Fan" + std::to_string(k), p);
        Color shirt = k % 3 == 0   ? Color(0.9f, 0.3f, 0.2f, 1)
                      : k % 3 == 1 ? Color(0.2f, 0.5f, 0.9f, 1)
                                   : Color(0.95f, 0.8f, 0.2f, 1);
        // Measured up from the feet: legs to 0.6 m, body to 1.4 m, head to 1.78 m. The parts take
        // the default of no collider, even on a solid course.
        props::box(s, f, "Body", {0, 1.0f, 0}, {0.45f, 0.8f, 0.28f}, shirt);
        props::box(s, f, "Legs", {0, 0.3f, 0}, {0.35f, 0.6f, 0.22f}, Color(0.2f, 0.2f, 0.3f, 1));
        props::sphere(s, f, "Head", {0, 1.6f, 0}, 0.18f, Color(0.92f, 0.74f, 0.58f, 1));
    }
    return c;
}

}  // namespace fg::scenes
