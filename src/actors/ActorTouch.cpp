/*
 * Tests a touch against a tag, trying the collider's own object first and then a wider owner, so a
 * hit on a vehicle's part can count as the vehicle.
 */
#include "actors/ActorTouch.h"

#include "platform/physics/Physics.h"

namespace fg::actors {

bool touchedBy(const Collider& other, std::string_view tag) {
    if (other.gameObject()->compareTag(tag)) {
        return true;
    }
    const Rigidbody* rb = other.attachedRigidbody();
    return rb && rb->gameObject()->compareTag(tag);
}

// Either pointer may be null; the collision's own object is the last resort.
bool touchedBy(const Collision& collision, std::string_view tag) {
    if (collision.collider && touchedBy(*collision.collider, tag)) {
        return true;
    }
    return collision.gameObject && collision.gameObject->compareTag(tag);
}

}  // namespace fg::actors
