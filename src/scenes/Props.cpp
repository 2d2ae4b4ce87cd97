/*
 * Makes coloured boxes, cylinders, spheres and empty markers as scene objects. Each shape function
 * places an object, takes its mesh and material from process-wide caches, and then adds a collider
 * if asked. The caches fill on first use and keep their entries until clearCaches.
 */
#include "scenes/Props.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Physics.h"

namespace fg::props {

namespace {

using Key = std::tuple<int, int, int, int>;

Key keyOf(float a, float b, float c, float d) {
    auto q = [](float v) { return static_cast<int>(std::lround(v * 1000.0f)); };
    return {q(a), q(b), q(c), q(d)};
}

// One map for each shape, since keys can coincide: a box of 1 by 2 by 0 and a cylinder of radius 1
// and height 2 have the same key.
struct Caches {
    std::map<Key, std::shared_ptr<Material>> materials;
    std::map<Key, std::shared_ptr<Mesh>> boxes;
    std::map<Key, std::shared_ptr<Mesh>> cylinders;
    std::map<Key, std::shared_ptr<Mesh>> spheres;
};

Caches& caches() {
    static Caches c;
    return c;
}

GameObject* place(Scene& scene, GameObject* parent, const std::string& name, Vec3 pos) {
    GameObject* o = scene.createObject(name, parent);
    o->transform().setLocalPosition(pos);
    return o;
}

void addSolid(GameObject* o, Solid solid) {
    if (solid == Solid::None) {
        return;
    }
    // Colliders follow the mesh: a box collider of the mesh's bounds.
    auto* mr = o->getComponent<MeshRenderer>();
    // Reads the mesh from the renderer, so the renderer must be added first. Cylinders and spheres
    // get a box too, which is wider than their round sides.
    Vec3 lo, hi;
    mr->mesh->bounds(lo, hi);
    auto* bc = o->addComponent<BoxCollider>();
    bc->size = hi - lo;
    bc->center = (hi + lo) * 0.5f;
    bc->isTrigger = solid == Solid::Trigger;
}

}  // namespace

// Callers with the same colour receive the same object, so changing a returned material recolours
// every prop and figure that uses it.
std::shared_ptr<Material> colour(Color c) {
    auto& m = caches().materials[keyOf(c.r, c.g, c.b, c.a)];
    if (!m) {
        m = std::make_shared<Material>(c);
        m->transparent = c.a < 1;
    }
    return m;
}

GameObject* box(Scene& scene, GameObject* parent, const std::string& name, Vec3 pos, Vec3 size,
                Color c, Solid solid) {
    GameObject* o = place(scene, parent, name, pos);
    auto& mesh = caches().boxes[keyOf(size.x, size.y, size.z, 0)];
    if (!mesh) {
        mesh = Mesh::box(size);
    }
    o->addComponent<MeshRenderer>(mesh, colour(c));
    addSolid(o, solid);
    return o;
}

GameObject* cylinder(Scene& scene, GameObject* parent, const std::string& name, Vec3 pos,
                     float radius, float height, Color c, Solid solid) {
    GameObject* o = place(scene, parent, name, pos);
    auto& mesh = caches().cylinders[keyOf(radius, height, 0, 0)];
    if (!mesh) {
        mesh = Mesh::cylinder(radius, height, 16);
    }
    o->addComponent<MeshRenderer>(mesh, colour(c));
    addSolid(o, solid);
    return o;
}

GameObject* sphere(Scene& scene, GameObject* parent, const std::string& name, Vec3 pos,
                   float radius, Color c, Solid solid) {
    GameObject* o = place(scene, parent, name, pos);
    auto& mesh = caches().spheres[keyOf(radius, 0, 0, 0)];
    if (!mesh) {
        mesh = Mesh::sphere(radius, 12, 8);
    }
    o->addComponent<MeshRenderer>(mesh, colour(c));
    addSolid(o, solid);
    return o;
}

GameObject* marker(Scene& scene, GameObject* parent, const std::string& name, Vec3 pos,
                   float yawDeg) {
    GameObject* o = place(scene, parent, name, pos);
    o->transform().setLocalRotation(Quat::euler(0, yawDeg, 0));
    return o;
}

// Anyone still holding a shared pointer keeps that mesh or material; later calls build new ones.
void clearCaches() {
    caches() = Caches{};
}

}  // namespace fg::props
