#include "platform/physics/PhysicsWheel.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/physics/PhysicsInternal.h"

namespace fg {

namespace physics {

namespace {

constexpr float kTwoPi = 2 * kPi;
// Wheels this close along the body count as one axle.
constexpr float kAxleTolerance = 0.3f;
// A tyre meets the face of a kerb or a stone with its round front, not with a flat sole: a
// face steeper than this (from the wheel's up) pushes the wheel up it as a ramp this steep
// would, instead of stopping the vehicle dead against it.
constexpr float kSteepestCos = 0.81915204f;  // cos 35 degrees
constexpr float kSteepestSin = 0.57357644f;
// Share of the depth a bottomed-out wheel lifts the body out of the ground in one step.
constexpr float kBumpStopRecovery = 0.3f;

struct WheelRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    WheelRayCallback(const btVector3& from, const btVector3& to, const WorldImpl& w,
                     const btCollisionObject* chassis)
        : ClosestRayResultCallback(from, to), world(w), chassis(chassis) {}
    const WorldImpl& world;
    const btCollisionObject* chassis;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == chassis || !o->getUserPointer() || (o->getUserIndex2() & kTrigger) ||
            o->getUserIndex3() == chassis->getUserIndex3() ||
            !world.layersCollide(chassis->getUserIndex(), o->getUserIndex())) {
            return false;
        }
        if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            return true;
        }
        // Ground boxes are tested exactly here, or the springs would feel Bullet's error.
        float f = 0;
        btVector3 n;
        if (rayBox(*o, m_rayFromWorld, m_rayToWorld, f, n) && f < m_closestHitFraction) {
            auto* self = const_cast<WheelRayCallback*>(this);
            self->m_closestHitFraction = f;
            self->m_collisionObject = o;
            self->m_hitNormalWorld = n;
            self->m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, f);
        }
        return false;
    }
};

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    WheelRayCallback cb(from, to, world_, chassis_);
    world_.world.rayTest(from, to, cb);
    if (!cb.hasHit()) {
        return nullptr;
    }
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    btVector3 normal = cb.m_hitNormalWorld.normalized();
    const btVector3 up = (from - to).normalized();
    const float cosine = normal.dot(up);
    if (cosine < kSteepestCos) {
        btVector3 aside = normal - up * cosine;
        if (aside.length2() > 1e-8f) {
            aside.normalize();
            normal = up * kSteepestCos + aside * kSteepestSin;
        } else {
            normal = up;  // a face turned away from the wheel
        }
    }
    result.m_hitNormalInWorld = normal;
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

void Vehicle::applyAntiRoll(btScalar dt) {
    std::vector<float>& load = load_;
    btRigidBody* chassis = getRigidBody();
    const int n = getNumWheels();
    for (int i = 0; i < n; ++i) {
        const WheelRec& a = *body_.wheels[static_cast<size_t>(i)];
        const int j = a.partner;
        if (j <= i) {
            continue;  // each axle once, from its first wheel
        }
        const WheelRec& b = *body_.wheels[static_cast<size_t>(j)];
        const float stiffness = 0.5f * (a.wheel->antiRoll + b.wheel->antiRoll);
        if (stiffness <= 0) {
            continue;
        }
        btWheelInfo& wa = m_wheelInfo[i];
        btWheelInfo& wb = m_wheelInfo[j];
        // A wheel off the ground hangs at full length: no compression.
        auto compression = [](const btWheelInfo& w) {
            return w.m_raycastInfo.m_isInContact
                       ? w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength
                       : 0.0f;
        };
        const float force = stiffness * (compression(wa) - compression(wb));
        for (auto [w, f, k] : {std::tuple{&wa, force, i}, std::tuple{&wb, -force, j}}) {
            if (!w->m_raycastInfo.m_isInContact) {
                continue;
            }
            const btVector3& contact = w->m_raycastInfo.m_contactPointWS;
            chassis->applyImpulse(w->m_raycastInfo.m_contactNormalWS * (f * dt),
                                  contact - chassis->getCenterOfMassPosition());
            load[static_cast<size_t>(k)] = std::max(0.0f, load[static_cast<size_t>(k)] + f);
        }
    }
}

void Vehicle::applyBumpStops(btScalar dt) {
    btRigidBody* chassis = getRigidBody();
    const int n = getNumWheels();
    for (int i = 0; i < n; ++i) {
        const btWheelInfo& w = m_wheelInfo[i];
        if (!w.m_raycastInfo.m_isInContact) {
            continue;
        }
        // How far the ground stands above the bottom of the wheel at full compression.
        const btVector3 down = w.m_raycastInfo.m_wheelDirectionWS;
        const float reach =
            (w.m_raycastInfo.m_contactPointWS - w.m_raycastInfo.m_hardPointWS).dot(down);
        const float depth = w.m_wheelsRadius - reach;
        if (depth <= 0) {
            continue;
        }
        // Fully compressed, the wheel lifts the body as a solid would: the body's point over
        // the wheel stops sinking and rises out by a share of the depth each step.
        const btVector3 at = w.m_raycastInfo.m_hardPointWS - chassis->getCenterOfMassPosition();
        const btVector3 up = -down;
        const float sinking = chassis->getVelocityInLocalPoint(at).dot(up);
        const float denominator =
            chassis->computeImpulseDenominator(w.m_raycastInfo.m_hardPointWS, up);
        if (denominator <= 0) {
            continue;
        }
        const float impulse = (kBumpStopRecovery * depth / dt - sinking) / denominator;
        if (impulse > 0) {
            chassis->applyImpulse(up * impulse, at);
            load_[static_cast<size_t>(i)] += impulse / dt;
        }
    }
}

void Vehicle::updateFriction(btScalar dt) {
    btRigidBody* chassis = getRigidBody();
    const int n = getNumWheels();
    if (chassis->getInvMass() == 0 || dt <= 0 || n != static_cast<int>(body_.wheels.size())) {
        return;  // a kinematic vehicle does not drive
    }
    // Scratch kept across steps, so a step allocates nothing.
    std::vector<float>& load = load_;
    std::vector<float>& grip = grip_;
    std::vector<float>& hold = hold_;
    load.resize(static_cast<size_t>(n));
    grip.resize(static_cast<size_t>(n));
    hold.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const btWheelInfo& info = m_wheelInfo[i];
        const size_t k = static_cast<size_t>(i);
        load[k] = info.m_raycastInfo.m_isInContact ? info.m_wheelsSuspensionForce : 0.0f;
        grip[k] = 0;
        hold[k] = 0;
    }
    if (body_.hasAntiRoll) {
        applyAntiRoll(dt);
    }
    applyBumpStops(dt);
    // Bullet ignores the brake while an engine force is applied, so both become one forward
    // impulse per wheel: motor torque / radius, and a brake (with the rolling resistance)
    // that takes away at most its force against the motion the chassis would have after
    // this step (and the next step's pull of gravity along the ground), so it stops and
    // holds the vehicle without ever pushing it backwards.
    const float mass = 1.0f / chassis->getInvMass();
    btVector3 fwd = chassis->getWorldTransform().getBasis().getColumn(getForwardAxis());
    btVector3 groundNormal(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        if (m_wheelInfo[i].m_raycastInfo.m_isInContact) {
            groundNormal += m_wheelInfo[i].m_raycastInfo.m_contactNormalWS;
        }
    }
    if (groundNormal.length2() > 1e-8f) {
        groundNormal.normalize();
        fwd -= groundNormal * fwd.dot(groundNormal);
        if (fwd.length2() > 1e-8f) {
            fwd.normalize();
        }
    }
    // What each tyre can pass to the ground over this step, and what its motor and brake ask.
    float drive = 0;
    float capacity = 0;
    for (int i = 0; i < n; ++i) {
        const btWheelInfo& info = m_wheelInfo[i];
        if (!info.m_raycastInfo.m_isInContact) {
            continue;
        }
        const size_t k = static_cast<size_t>(i);
        const WheelCollider& w = *body_.wheels[k]->wheel;
        grip[k] = std::max(w.friction, 0.0f) * load[k] * dt;
        drive += std::clamp(w.motorTorque / info.m_wheelsRadius * dt, -grip[k], grip[k]);
        hold[k] = std::min(std::fabs(w.brakeTorque) / info.m_wheelsRadius * dt +
                               std::max(w.rollingResistance, 0.0f) * load[k] * dt,
                           grip[k]);
        capacity += hold[k];
    }
    const float predicted =
        chassis->getLinearVelocity().dot(fwd) + drive / mass + chassis->getGravity().dot(fwd) * dt;
    const float brake = capacity > 0 ? std::clamp(-predicted * mass, -capacity, capacity) : 0.0f;
    for (int i = 0; i < n; ++i) {
        btWheelInfo& info = m_wheelInfo[i];
        info.m_brake = 0;
        info.m_engineForce = 0;
        if (!info.m_raycastInfo.m_isInContact) {
            continue;
        }
        const size_t k = static_cast<size_t>(i);
        const WheelCollider& w = *body_.wheels[k]->wheel;
        info.m_wheelsSuspensionForce = load[k];  // Bullet's side grip follows the bar's load
        info.m_rollInfluence = std::clamp(w.rollInfluence, 0.0f, 1.0f);
        float impulse = w.motorTorque / info.m_wheelsRadius * dt;
        if (capacity > 0) {
            impulse += brake * hold[k] / capacity;
        }
        info.m_engineForce = std::clamp(impulse, -grip[k], grip[k]) / dt;
    }
    btRaycastVehicle::updateFriction(dt);
}

void WorldImpl::rebuildVehicle(BodyRec& b) {
    b.wheelsDirty = false;
    b.vehicle.reset();
    b.raycaster.reset();
    if (b.wheels.empty()) {
        return;
    }
    GameObject* bo = b.rb->gameObject();
    const Transform& bt = bo->transform();
    b.raycaster = std::make_unique<VehicleRaycaster>(*this, b.body.get());
    btRaycastVehicle::btVehicleTuning tuning;
    b.vehicle = std::make_unique<Vehicle>(tuning, b.body.get(), b.raycaster.get(), b);
    // Bullet's vehicle takes Z as up unless told: ours is X right, Y up, Z forward.
    b.vehicle->setCoordinateSystem(0, 1, 2);
    for (size_t i = 0; i < b.wheels.size(); ++i) {
        WheelRec& w = *b.wheels[i];
        WheelCollider& wc = *w.wheel;
        const Transform& wt = wc.transform();
        const Vec3 worldCenter = wt.position() + wt.rotation() * scale(wc.center, wt.lossyScale());
        const Vec3 local = bt.rotation().inverse() * (worldCenter - bt.position()) - b.com;
        btWheelInfo& info = b.vehicle->addWheel(toBt(local), {0, -1, 0}, {-1, 0, 0},
                                                std::max(wc.suspensionDistance, 1e-3f),
                                                std::max(wc.radius, 1e-3f), tuning, false);
        info.m_rotation = w.rotation;
        info.m_deltaRotation = 0;
        info.m_raycastInfo.m_isInContact = false;
        info.m_raycastInfo.m_suspensionLength = info.getSuspensionRestLength();
        w.index = static_cast<int>(i);
        w.partner = -1;
        w.stamp = poseStamp(wc.gameObject(), bo);
    }
    // Axles for the anti-roll bars: each wheel pairs with the nearest wheel level with it
    // along the body on the other side.
    for (size_t i = 0; i < b.wheels.size(); ++i) {
        const btVector3 a = b.vehicle->getWheelInfo(static_cast<int>(i)).m_chassisConnectionPointCS;
        float best = kAxleTolerance;
        for (size_t j = 0; j < b.wheels.size(); ++j) {
            const btVector3 c =
                b.vehicle->getWheelInfo(static_cast<int>(j)).m_chassisConnectionPointCS;
            const float dz = std::fabs(a.z() - c.z());
            if (j != i && a.x() * c.x() < 0 && dz < best) {
                best = dz;
                b.wheels[i]->partner = static_cast<int>(j);
            }
        }
    }
    syncVehicle(b);
}

void WorldImpl::syncVehicle(BodyRec& b) {
    const float mass = std::max(b.rb->mass, 1e-4f);
    bool driving = false;
    bool hasAntiRoll = false;
    for (WheelRec* w : b.wheels) {
        const WheelCollider& wc = *w->wheel;
        btWheelInfo& info = b.vehicle->getWheelInfo(w->index);
        info.m_wheelsRadius = std::max(wc.radius, 1e-3f);
        info.m_suspensionRestLength1 = std::max(wc.suspensionDistance, 1e-3f);
        info.m_maxSuspensionTravelCm = info.m_suspensionRestLength1 * 100;
        // Bullet's spring and damper are per kilogram of chassis.
        info.m_suspensionStiffness = std::max(wc.spring, 0.0f) / mass;
        info.m_wheelsDampingCompression = std::max(wc.damper, 0.0f) / mass;
        info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
        info.m_frictionSlip = std::max(wc.friction, 0.0f);
        info.m_maxSuspensionForce = 1e9f;
        info.m_rollInfluence = std::clamp(wc.rollInfluence, 0.0f, 1.0f);
        info.m_steering = wc.steerAngle * kDeg2Rad;
        hasAntiRoll = hasAntiRoll || wc.antiRoll > 0;
        driving = driving || wc.motorTorque != 0;
    }
    b.hasAntiRoll = hasAntiRoll;
    if (driving && !b.kinematic) {
        b.body->activate(true);
    }
}

void WorldImpl::measureWheels(BodyRec& b) {
    for (WheelRec* w : b.wheels) {
        btWheelInfo& info = b.vehicle->getWheelInfo(w->index);
        // No wheel inertia: the spin over this step is the rolling of the ground under it.
        const float delta = info.m_rotation - w->rotation;
        w->rpm = delta / fixedDt * 60.0f / kTwoPi;
        info.m_rotation = std::remainder(info.m_rotation, kTwoPi);
        w->rotation = info.m_rotation;
    }
}

}  // namespace physics

using physics::toBt;
using physics::toFg;

WheelCollider::~WheelCollider() {
    if (world_) {
        world_->impl().removeWheel(*this);
    }
}

void WheelCollider::onEnable() {
    PhysicsWorld::of(gameObject()->scene()).impl().addWheel(*this);
}

void WheelCollider::onDisable() {
    if (world_) {
        world_->impl().removeWheel(*this);
    }
}

float WheelCollider::rpm() const {
    return rec_ ? rec_->rpm : 0.0f;
}

bool WheelCollider::isGrounded() const {
    if (!rec_ || !rec_->body || !rec_->body->vehicle || rec_->index < 0) {
        return false;
    }
    return rec_->body->vehicle->getWheelInfo(rec_->index).m_raycastInfo.m_isInContact;
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!isGrounded()) {
        return false;
    }
    const btWheelInfo& info = rec_->body->vehicle->getWheelInfo(rec_->index);
    hit.point = toFg(info.m_raycastInfo.m_contactPointWS);
    hit.normal = toFg(info.m_raycastInfo.m_contactNormalWS);
    hit.force = info.m_wheelsSuspensionForce;
    return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = transform();
    if (!rec_ || !rec_->body || !rec_->body->vehicle || rec_->index < 0) {
        position = t.position() + t.rotation() * center;
        rotation = t.rotation();
        return;
    }
    physics::BodyRec& b = *rec_->body;
    btWheelInfo& info = b.vehicle->getWheelInfo(rec_->index);
    // The step measured the springs before the body moved; measure again where it is now.
    if (b.body->isActive()) {
        b.vehicle->rayCast(info);
    }
    const btTransform& chassis = b.body->getWorldTransform();
    const btVector3 hard = chassis * info.m_chassisConnectionPointCS;
    const btVector3 down = chassis.getBasis() * btVector3(0, -1, 0);
    position = toFg(hard + down * info.m_raycastInfo.m_suspensionLength);
    rotation = toFg(chassis.getRotation()) * Quat::angleAxis(steerAngle, Vec3::up()) *
               Quat::angleAxis(info.m_rotation * kRad2Deg, Vec3::right());
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    return rec_ && rec_->body ? rec_->body->rb : nullptr;
}

FG_REFLECT(WheelCollider, b) {
    b.field("radius", &WheelCollider::radius);
    b.field("suspensionDistance", &WheelCollider::suspensionDistance);
    b.field("spring", &WheelCollider::spring);
    b.field("damper", &WheelCollider::damper);
    b.field("friction", &WheelCollider::friction);
    b.field("rollingResistance", &WheelCollider::rollingResistance);
    b.field("antiRoll", &WheelCollider::antiRoll);
    b.field("rollInfluence", &WheelCollider::rollInfluence);
    b.field("motorTorque", &WheelCollider::motorTorque);
    b.field("brakeTorque", &WheelCollider::brakeTorque);
    b.field("steerAngle", &WheelCollider::steerAngle);
}

}  // namespace fg
