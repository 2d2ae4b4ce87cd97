#include "scenes/TaskWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Heightfield.h"
#include "platform/physics/Physics.h"
#include "scenes/FarmGround.h"
#include "scenes/Props.h"
#include "scenes/Scenery.h"

namespace fg::scenes::farmstead {

namespace {

using props::Solid;

constexpr Color kGrass{0.42f, 0.62f, 0.28f, 1};
constexpr Color kDirt{0.58f, 0.46f, 0.32f, 1};
constexpr Color kWood{0.55f, 0.38f, 0.22f, 1};
constexpr Color kBarnRed{0.66f, 0.16f, 0.12f, 1};

float smooth01(float t) {
    t = clampf(t, 0, 1);
    return t * t * (3 - 2 * t);
}

/// The terrain's heights (plus `lift`) on a grid of `columns` x `rows` samples `spacing`
/// apart, its first sample at world (x0, z0).
std::shared_ptr<Heightfield> heights(const Terrain& terrain, float x0, float z0, int columns,
                                     int rows, float spacing, float lift) {
    std::vector<float> h(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const float x = x0 + static_cast<float>(i) * spacing;
            const float z = z0 + static_cast<float>(j) * spacing;
            h[static_cast<size_t>(j) * static_cast<size_t>(columns) + static_cast<size_t>(i)] =
                terrain.height(x, z) + lift;
        }
    }
    return std::make_shared<Heightfield>(columns, rows, spacing, std::move(h));
}

}  // namespace

float Terrain::height(float x, float z) const {
    // Long, low rolls where the work is done, level across as fields and lanes are laid,
    // so a vehicle driven straight down a field stays on its line...
    float h = roll * std::sin(z * 0.07f + 0.3f);
    // ...and hills that rise over the thirty metres beyond the work area.
    const float dx = std::max({minX - x, x - maxX, 0.0f});
    const float dz = std::max({minZ - z, z - maxZ, 0.0f});
    const float out = std::sqrt(dx * dx + dz * dz);
    const float shape = 0.65f + 0.35f * std::sin(x * 0.045f) * std::cos(z * 0.05f);
    h += hills * smooth01(out / 30.0f) * shape;
    return h;
}

Vec3 on(const Terrain& terrain, float x, float z, float up) {
    return {x, terrain.height(x, z) + up, z};
}

GameObject* ground(Scene& s, const Terrain& terrain, float size) {
    // A sample every 2 m: the rolls and the hills' flanks stay smooth under the wheels.
    constexpr float kSpacing = 2;
    const int samples = std::max(2, static_cast<int>(std::lround(size / kSpacing)) + 1);
    const float spacing = size / static_cast<float>(samples - 1);
    auto field = heights(terrain, -size * 0.5f, -size * 0.5f, samples, samples, spacing, 0);
    auto grass = Texture2D::noise(128, 128, kGrass, 0.18f, 11);
    auto mat = std::make_shared<Material>(Color::white(), grass);
    mat->mainTextureScale = {size / 8.0f, size / 8.0f};
    return buildGroundPiece(s, nullptr, "Ground", {-size * 0.5f, 0, -size * 0.5f}, std::move(field),
                            std::move(mat));
}

GameObject* patch(Scene& s, GameObject* parent, const std::string& name, const Terrain& terrain,
                  Vec3 centre, float sizeX, float sizeZ, std::shared_ptr<Texture2D> texture) {
    // Samples at most 1.5 m apart, whole ones across; along, enough to reach the far edge.
    const int across = std::max(1, static_cast<int>(std::ceil(sizeX / 1.5f)));
    const float spacing = sizeX / static_cast<float>(across);
    const int along = std::max(1, static_cast<int>(std::ceil(sizeZ / spacing - 1e-3f)));
    const float x0 = centre.x - sizeX * 0.5f;
    const float z0 = centre.z - sizeZ * 0.5f;
    auto field = heights(terrain, x0, z0, across + 1, along + 1, spacing, 0.03f);
    // The texture once over sizeX by sizeZ, whatever the last row overshoots.
    field->uvMax = {1, field->depth() / sizeZ};
    auto mat = std::make_shared<Material>(Color::white(), std::move(texture));
    mat->name = name;
    return buildGroundPiece(s, parent, name, {x0, 0, z0}, std::move(field), std::move(mat));
}

void daylight(Scene& s) {
    GameObject* sun = s.createObject("Sun");
    sun->setTag("dir");
    sun->addComponent<Light>()->intensity = 1.05f;
    sun->transform().setEulerAngles({48, -35, 0});
    auto* rs = s.createObject("Sky")->addComponent<RenderSettings>();
    rs->ambientColor = Color(0.42f, 0.45f, 0.5f, 1);
}

GameObject* barn(Scene& s, GameObject* parent, Vec3 pos, float yaw) {
    GameObject* b = props::marker(s, parent, "Barn", pos, yaw);
    // The farm's gambrel-roofed barn, its doors in the gable end facing the yard (+z).
    GameObject* body = buildBarn(s, b, "Building", {}, {9, 6.5f, 12}, kBarnRed);
    body->transform().setLocalRotation(Quat::euler(0, -90, 0));
    return b;
}

GameObject* silo(Scene& s, GameObject* parent, Vec3 pos) {
    GameObject* o = props::marker(s, parent, "Silo", pos);
    buildSilo(s, o, "Tank", {}, 2.6f, 13);
    return o;
}

GameObject* tree(Scene& s, GameObject* parent, Vec3 pos, float scale) {
    // Kinds mixed by where the tree stands, so a row is not all alike.
    const int n =
        static_cast<int>(std::lround(std::fabs(pos.x) * 0.37f + std::fabs(pos.z) * 0.61f));
    return buildTree(s, parent, "Tree", pos, treeKindFor(n), scale, n);
}

GameObject* hayBale(Scene& s, GameObject* parent, Vec3 pos, float yaw) {
    GameObject* h = props::marker(s, parent, "HayBale", pos, yaw);
    buildRoundBale(s, h, "Roll", {0, 0.7f, 0}, 0.7f, 1.2f, false, true);
    return h;
}

GameObject* fence(Scene& s, GameObject* parent, const Terrain& terrain, Vec3 a, Vec3 b) {
    GameObject* f = s.createObject("Fence", parent);
    Vec3 d = b - a;
    d.y = 0;
    const float len = d.length();
    const int posts = std::max(2, static_cast<int>(len / 2.5f) + 1);
    for (int i = 0; i < posts; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(posts - 1);
        const Vec3 p = a + d * t;
        props::box(s, f, "Post" + std::to_string(i), on(terrain, p.x, p.z, 0.6f),
                   {0.15f, 1.2f, 0.15f}, kWood, Solid::Static);
        if (i + 1 < posts) {
            const Vec3 q = a + d * (static_cast<float>(i + 1) / static_cast<float>(posts - 1));
            const Vec3 mid = (p + q) * 0.5f;
            for (float hgt : {0.5f, 0.95f}) {
                GameObject* rail = props::box(s, f, "Rail", on(terrain, mid.x, mid.z, hgt),
                                              {0.06f, 0.1f, (q - p).length()}, kWood);
                rail->transform().setLocalRotation(
                    Quat::euler(0, std::atan2(d.x, d.z) * kRad2Deg, 0));
            }
        }
    }
    return f;
}

GameObject* track(Scene& s, GameObject* parent, const Terrain& terrain, Vec3 a, Vec3 b,
                  float width) {
    Vec3 d = b - a;
    d.y = 0;
    const float len = d.length();
    // Strips a few metres long, so the track follows the rolls of the ground.
    GameObject* t = s.createObject("Track", parent);
    const int pieces = std::max(1, static_cast<int>(len / 4.0f));
    for (int i = 0; i < pieces; ++i) {
        const float t0 = (static_cast<float>(i) + 0.5f) / static_cast<float>(pieces);
        const Vec3 p = a + d * t0;
        GameObject* strip =
            props::box(s, t, "Strip" + std::to_string(i), on(terrain, p.x, p.z, 0.04f),
                       {width, 0.03f, len / static_cast<float>(pieces) + 0.3f}, kDirt);
        strip->transform().setLocalRotation(Quat::euler(0, std::atan2(d.x, d.z) * kRad2Deg, 0));
    }
    return t;
}

}  // namespace fg::scenes::farmstead
