#include "vehicle/UprightRecovery.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PhysicsWorld.h"

namespace fg {

FG_REFLECT(UprightRecovery, b) {
    b.field("restSeconds", &UprightRecovery::restSeconds);
    b.field("tiltLimit", &UprightRecovery::tiltLimit);
    b.field("restSpeed", &UprightRecovery::restSpeed);
    b.field("lyingFor", &UprightRecovery::lyingFor);
    b.field("recoveries", &UprightRecovery::recoveries);
    b.op("Recover", &UprightRecovery::Recover);
}

namespace {

/// How high above the ground the vehicle is let down, so its springs take it gently.
constexpr float kDropHeight = 0.3f;
/// Ground is looked for from this far above the vehicle.
constexpr float kProbeHeight = 6;

}  // namespace

void UprightRecovery::start() {
    body_ = gameObject()->getComponent<Rigidbody>();
    lyingFor = 0;
}

void UprightRecovery::fixedUpdate() {
    const Rigidbody* rb = body_.get();
    if (!rb || rb->isKinematic) {
        lyingFor = 0;  // frozen by a wreck, or moved by code
        return;
    }
    const float tilt = angleBetween(transform().up(), Vec3::up());
    const bool still =
        rb->velocity().length() < restSpeed && rb->angularVelocity().length() < restSpeed;
    if (tilt <= tiltLimit || !still) {
        lyingFor = 0;
        return;
    }
    lyingFor += time().fixedDeltaTime;
    if (lyingFor >= restSeconds) {
        Recover();
    }
}

void UprightRecovery::Recover() {
    Transform& t = transform();
    // The heading it had: its nose, flattened; standing on its nose or tail, its roof.
    Vec3 ahead = t.forward();
    ahead.y = 0;
    if (ahead.length() < 0.2f) {
        ahead = t.up() * (t.forward().y < 0 ? -1.0f : 1.0f);
        ahead.y = 0;
    }
    const float yaw = ahead.length() > 1e-4f ? std::atan2(ahead.x, ahead.z) * kRad2Deg : 0.0f;
    // The ground under it, seen past the vehicle's own colliders.
    Vec3 where = t.position();
    const Vec3 centre = body_ ? body_->worldCenterOfMass() : where;
    RaycastHit hit;
    const LayerMask notSelf = kDefaultRaycastLayers & ~(1u << (gameObject()->layer() & 31));
    if (PhysicsWorld::of(gameObject()->scene())
            .raycast(centre + Vec3{0, kProbeHeight, 0}, Vec3{0, -1, 0}, kProbeHeight * 3, notSelf,
                     hit)) {
        where = Vec3{centre.x, hit.point.y, centre.z};
    } else {
        where = Vec3{centre.x, where.y, centre.z};
    }
    gameObject()->teleportTo(where + Vec3{0, kDropHeight, 0}, Quat::euler(0, yaw, 0));
    lyingFor = 0;
    ++recoveries;
    log().info("vehicle '" + gameObject()->name() + "' set back on its wheels");
}

}  // namespace fg
