#include "vehicle/UprightRecovery.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace fg {

FG_REFLECT(UprightRecovery, b) {
    b.field("restSeconds", &UprightRecovery::restSeconds);
    b.field("tiltLimit", &UprightRecovery::tiltLimit);
    b.field("restSpeed", &UprightRecovery::restSpeed);
    b.field("lyingFor", &UprightRecovery::lyingFor);
    b.field("recoveries", &UprightRecovery::recoveries);
    b.field("standHeight", &UprightRecovery::standHeight);
    b.op("Recover", &UprightRecovery::Recover);
}

namespace {

/// How high above the ground the vehicle is let down, so its springs take it gently.
constexpr float kDropHeight = 0.3f;
/// Ground is looked for from this far above the vehicle, past at most a few of its own
/// colliders.
constexpr float kProbeHeight = 6;
constexpr int kProbeTries = 4;
/// Standing within this many degrees of level it counts as on its wheels for measuring.
constexpr float kLevel = 5;
constexpr int kMeasureEvery = 25;  // physics steps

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
    // Now and then, standing level and still, note how high it stands on its wheels.
    if (tilt < kLevel && still && ++sinceMeasured_ >= kMeasureEvery) {
        sinceMeasured_ = 0;
        float ground = 0;
        if (groundBelow(ground)) {
            standHeight = transform().position().y - ground;
        }
    }
    if (tilt <= tiltLimit || !still) {
        lyingFor = 0;
        return;
    }
    lyingFor += time().fixedDeltaTime;
    if (lyingFor >= restSeconds) {
        Recover();
    }
}

bool UprightRecovery::groundBelow(float& height) const {
    // Straight down from above the centre of mass, seen past the vehicle's own colliders.
    const Vec3 centre = body_ ? body_->worldCenterOfMass() : transform().position();
    PhysicsWorld& world = PhysicsWorld::of(gameObject()->scene());
    Vec3 from = centre + Vec3{0, kProbeHeight, 0};
    for (int tries = 0; tries < kProbeTries; ++tries) {
        RaycastHit hit;
        if (!world.raycast(from, Vec3{0, -1, 0}, kProbeHeight * 3, kDefaultRaycastLayers, hit)) {
            return false;
        }
        if (hit.rigidbody.get() != body_.get()) {
            height = hit.point.y;
            return true;
        }
        from = hit.point - Vec3{0, 0.01f, 0};  // its own roof or side: look on below it
    }
    return false;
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
    const Vec3 centre = body_ ? body_->worldCenterOfMass() : t.position();
    float ground = t.position().y;
    groundBelow(ground);
    const Vec3 where{centre.x, ground + standHeight, centre.z};
    gameObject()->teleportTo(where + Vec3{0, kDropHeight, 0}, Quat::euler(0, yaw, 0));
    lyingFor = 0;
    ++recoveries;
    log().info("vehicle '" + gameObject()->name() + "' set back on its wheels");
}

}  // namespace fg
