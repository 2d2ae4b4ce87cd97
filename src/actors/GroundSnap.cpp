#include "actors/GroundSnap.h"

#include "platform/physics/PhysicsWorld.h"

namespace fg {

FG_REFLECT(GroundSnap, b) {
    b.field("height", &GroundSnap::height);
}

void GroundSnap::start() {
    PhysicsWorld* world = PhysicsWorld::find(gameObject()->scene());
    if (!world) {
        return;
    }
    Transform& t = transform();
    const Vec3 p = t.position();
    RaycastHit hit;
    // Actors keep to the layer that rays pass through, so only the land is found.
    if (world->raycast(p + Vec3{0, 200, 0}, Vec3{0, -1, 0}, 400, kDefaultRaycastLayers, hit)) {
        t.setPosition({p.x, hit.point.y + height, p.z});
    }
}

}  // namespace fg
