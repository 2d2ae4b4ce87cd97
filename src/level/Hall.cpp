/*
 * Casts a ray down from its object each frame and hands the texture of the ground it meets to
 * paintFrame.
 */
#include "level/Hall.h"

#include <limits>

#include "level/GroundPaint.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/PhysicsWorld.h"

namespace fg {

FG_REFLECT(Hall, b) {
    b.field("mipmapCount", &Hall::mipmapCount);
}

bool castDown(const Component& from, RaycastHit& hit) {
    PhysicsWorld* world = PhysicsWorld::find(from.gameObject()->scene());
    if (!world) {
        return false;
    }
    const Transform& t = from.transform();
    // The ray follows the object's own down direction, so it tilts with the object.
    return world->raycast(t.position(), -t.up(), std::numeric_limits<float>::infinity(),
                          kDefaultRaycastLayers, hit);
}

void Hall::update() {
    RaycastHit now;
    if (castDown(*this, now)) {
        // A miss keeps the previous hit, so painting goes on at the last spot found.
        hit = now;
        hasHit_ = true;
    }
    if (!hasHit_) {
        return;
    }
    GameObject* ground = hit.gameObject();
    const MeshRenderer* mr = ground ? ground->getComponent<MeshRenderer>() : nullptr;
    // The shared material is used, so the marks appear on whatever else uses that texture.
    const Material* mat = mr ? mr->sharedMaterial().get() : nullptr;
    if (!mat || !mat->mainTexture) {
        return;  // nothing to paint on
    }
    paint::paintFrame(*mat->mainTexture, hit.textureCoord, mipmapCount);
}

}  // namespace fg
