#include "race/BicycleRider.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsCharacter.h"
#include "platform/physics/PhysicsWorld.h"
#include "vehicle/PedalButton.h"

namespace fg {

FG_REFLECT(BicycleRider, b) {
    b.field("pedal", &BicycleRider::pedal);
    b.field("brake", &BicycleRider::brake);
    b.field("left", &BicycleRider::left);
    b.field("right", &BicycleRider::right);
    b.field("model", &BicycleRider::model);
    b.field("fork", &BicycleRider::fork);
    b.field("frontWheel", &BicycleRider::frontWheel);
    b.field("rearWheel", &BicycleRider::rearWheel);
    b.field("crank", &BicycleRider::crank);
    b.field("pedalAcceleration", &BicycleRider::pedalAcceleration);
    b.field("pedalPower", &BicycleRider::pedalPower);
    b.field("brakeDeceleration", &BicycleRider::brakeDeceleration);
    b.field("maxSpeed", &BicycleRider::maxSpeed);
    b.field("lowSpeedSteer", &BicycleRider::lowSpeedSteer);
    b.field("highSpeedSteer", &BicycleRider::highSpeedSteer);
    b.field("steerRate", &BicycleRider::steerRate);
    b.field("maxLean", &BicycleRider::maxLean);
    b.field("speed", &BicycleRider::speed);
    b.field("steer", &BicycleRider::steer);
    b.field("lean", &BicycleRider::lean);
    b.field("pitch", &BicycleRider::pitch);
}

namespace {

bool pressed(const Ref<PedalButton>& b) {
    const PedalButton* p = b.get();
    return p && p->pressing && p->gameObject()->activeInHierarchy();
}

/// Moves `v` towards `target` by at most `step`.
float approach(float v, float target, float step) {
    if (v < target) {
        return std::min(v + step, target);
    }
    return std::max(v - step, target);
}

// The rider's own capsule sits on the ray-cast-ignoring layer, so looking for the ground
// never finds the bicycle itself.
constexpr int kRiderLayer = 2;

}  // namespace

bool BicycleRider::groundAt(Vec3 point, Vec3& hit, Vec3& normal) const {
    PhysicsWorld* world = PhysicsWorld::find(gameObject()->scene());
    if (!world) {
        return false;
    }
    RaycastHit h;
    const LayerMask mask = kDefaultRaycastLayers & ~(1u << kRiderLayer);
    if (!world->raycast(point + Vec3{0, 1.5f, 0}, Vec3{0, -1, 0}, 4.0f, mask, h)) {
        return false;
    }
    hit = h.point;
    normal = h.normal;
    return true;
}

void BicycleRider::awake() {
    gameObject()->setLayer(kRiderLayer);
}

void BicycleRider::update() {
    const float dt = time().deltaTime;
    auto* controller = gameObject()->getComponent<CharacterController>();
    if (dt <= 0 || !controller) {
        return;
    }
    Transform& t = transform();
    const bool pedalling = pressed(pedal);
    const bool braking = pressed(brake);
    const int steering = (pressed(right) ? 1 : 0) - (pressed(left) ? 1 : 0);

    // The handlebar: a slow bicycle turns its front wheel far, a fast one only a little.
    const float fast = clampf(speed / 10.0f, 0, 1);
    const float limit = lowSpeedSteer + (highSpeedSteer - lowSpeedSteer) * fast;
    steer = approach(steer, static_cast<float>(steering) * limit, steerRate * dt);
    steer = clampf(steer, -limit, limit);

    // The slope under the wheels.
    float yaw = t.eulerAngles().y;
    const Vec3 heading = Quat::euler(0, yaw, 0) * Vec3::forward();
    const Vec3 pos = t.position();
    Vec3 frontHit, rearHit, n1, n2;
    const bool front = groundAt(pos + heading * (wheelBase * 0.5f), frontHit, n1);
    const bool rear = groundAt(pos - heading * (wheelBase * 0.5f), rearHit, n2);
    Vec3 groundNormal = Vec3::up();
    float slope = 0;  // sine of the climb along the heading
    if (front && rear) {
        const Vec3 along = frontHit - rearHit;
        const float len = along.length();
        if (len > 1e-3f) {
            slope = clampf(along.y / len, -0.7f, 0.7f);
        }
        groundNormal = (n1 + n2).normalized();
    }

    // Speed: the legs, the brake, drag, and the hill.
    float accel = -rollingResistance - airDrag * speed * speed - gravity * slope;
    if (pedalling) {
        // The legs push hard from a standstill, then as hard as their power allows.
        accel += std::min(pedalAcceleration, pedalPower / std::max(speed, 0.1f));
    }
    if (braking) {
        accel -= brakeDeceleration;
    }
    speed = clampf(speed + accel * dt, 0, maxSpeed);

    // Turning: the bicycle's own geometry; at a walk the rider still turns it by hand.
    const float rolling = steering != 0 ? std::max(speed, 1.5f) : speed;
    const float yawRate = rolling * std::tan(steer * kDeg2Rad) / wheelBase;  // rad/s
    yaw += yawRate * kRad2Deg * dt;
    t.setRotation(Quat::euler(0, yaw, 0));

    // Along the ground, kept on it.
    Vec3 fwd = Quat::euler(0, yaw, 0) * Vec3::forward();
    Vec3 onGround = fwd - groundNormal * dot(fwd, groundNormal);
    if (onGround.length() > 1e-3f) {
        fwd = onGround.normalized();
    }
    verticalSpeed_ -= gravity * dt;
    const Vec3 before = t.position();
    controller->move((fwd * speed + Vec3{0, verticalSpeed_, 0}) * dt);
    if (controller->isGrounded()) {
        verticalSpeed_ = -1.0f;
    }
    // Running into something takes the speed away.
    const Vec3 moved = t.position() - before;
    const float made = dot(moved, fwd) / dt;
    if (made < speed - 0.5f) {
        speed = std::max(made, 0.0f);
    }

    // The lean that balances the turn, reached smoothly, and the pitch of the ground.
    const float wantLean =
        clampf(std::atan(speed * yawRate / gravity) * kRad2Deg, -maxLean, maxLean);
    lean += (wantLean - lean) * std::min(1.0f, 6.0f * dt);
    const float wantPitch = std::asin(slope) * kRad2Deg;
    pitch += (wantPitch - pitch) * std::min(1.0f, 8.0f * dt);
    turnParts(dt, pedalling);
}

void BicycleRider::turnParts(float dt, bool pedalling) {
    if (GameObject* m = model.get()) {
        // Nose up is a negative turn about x; leaning right a negative one about z.
        m->transform().setLocalRotation(Quat::euler(-pitch, 0, -lean));
    }
    if (GameObject* f = fork.get()) {
        f->transform().setLocalRotation(Quat::euler(0, steer, 0));
    }
    wheelAngle_ = repeatf(wheelAngle_ + speed / wheelRadius * kRad2Deg * dt, 360);
    for (const Ref<GameObject>* w : {&frontWheel, &rearWheel}) {
        if (GameObject* o = w->get()) {
            o->transform().setLocalRotation(Quat::euler(wheelAngle_, 0, 0));
        }
    }
    if (pedalling) {
        // The crank turns once for every 2.5 turns of the wheel.
        crankAngle_ = repeatf(crankAngle_ + speed / wheelRadius * kRad2Deg * dt / 2.5f, 360);
    }
    if (GameObject* c = crank.get()) {
        c->transform().setLocalRotation(Quat::euler(crankAngle_, 0, 0));
    }
}

void BicycleRider::onTeleported() {
    speed = 0;
    verticalSpeed_ = 0;
    steer = 0;
    lean = 0;
}

}  // namespace fg
