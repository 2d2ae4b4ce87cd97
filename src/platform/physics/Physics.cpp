/*
 * Ties collider and rigid body components to the scene's Bullet world. Enabling a component hands
 * it to the world; disabling or destroying it takes it out. While a body has a record (rec_), its
 * calls reach the Bullet body through it; without one, velocities and the centre of mass are
 * answered from the component's own fields. Nothing here assigns world_ or rec_, so each use tests
 * them first. Colliders describe themselves as a ColliderShape, which the world compares to notice
 * changes.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace fg {

using physics::toBt;
using physics::toFg;

// --- colliders -----------------------------------------------------------------------------

Collider::~Collider() {
    if (world_) {
        world_->impl().removeCollider(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    // A registered collider answers from its record, where no body means static; otherwise the
    // nearest Rigidbody is looked up through the parents.
    if (rec_) {
        return rec_->body ? rec_->body->rb : nullptr;
    }
    return gameObject()->getComponentInParent<Rigidbody>();
}

void Collider::onEnable() {
    PhysicsWorld::of(gameObject()->scene()).impl().addCollider(*this);
}

void Collider::onDisable() {
    if (world_) {
        world_->impl().removeCollider(*this);
    }
}

void Collider::onTeleported() {
    if (world_) {
        world_->impl().teleported(*gameObject());
    }
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

// Must agree with comparing shape() to `s`, so the fields a box leaves alone are checked against
// their defaults too. A field added to ColliderShape, or newly set in shape(), has to be added
// here.
bool BoxCollider::hasShape(const ColliderShape& s) const {
    return s.kind == ColliderShape::Kind::Box && s.center == center && s.size == size &&
           s.radius == 0 && s.height == 0 && s.direction == 1 && !s.mesh && !s.convex &&
           !s.heightfield;
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

bool SphereCollider::hasShape(const ColliderShape& s) const {
    return s.kind == ColliderShape::Kind::Sphere && s.center == center && s.radius == radius &&
           s.size == Vec3{} && s.height == 0 && s.direction == 1 && !s.mesh && !s.convex &&
           !s.heightfield;
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // Shapes compare this by pointer, so only a different MeshData object counts as a change of
    // mesh.
    s.mesh = mesh;
    s.convex = convex;
    return s;
}

ColliderShape HeightfieldCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Heightfield;
    s.heightfield = heightfield.get();
    if (heightfield && heightfield->valid()) {
        // The physics shape is centred on its bounds; the field starts at the origin.
        const Heightfield& h = *heightfield;
        // For 5 x 3 samples at spacing 2 with heights from 1 to 3, width is 8 and depth 4, so the
        // centre is (4, 2, 2). A null or invalid field keeps a zero centre.
        s.center = {h.width() * 0.5f, (h.minHeight() + h.maxHeight()) * 0.5f, h.depth() * 0.5f};
    }
    return s;
}

FG_REFLECT(HeightfieldCollider, b) {
    b.field<bool>("isTrigger", &HeightfieldCollider::isTrigger);
}

FG_REFLECT(BoxCollider, b) {
    b.field<bool>("isTrigger", &BoxCollider::isTrigger);
}

FG_REFLECT(SphereCollider, b) {
    b.field<bool>("isTrigger", &SphereCollider::isTrigger);
    b.field("radius", &SphereCollider::radius);
}

FG_REFLECT(CapsuleCollider, b) {
    b.field<bool>("isTrigger", &CapsuleCollider::isTrigger);
    b.field("radius", &CapsuleCollider::radius);
    b.field("height", &CapsuleCollider::height);
    b.field("direction", &CapsuleCollider::direction);
}

FG_REFLECT(MeshCollider, b) {
    b.field<bool>("isTrigger", &MeshCollider::isTrigger);
    b.field("convex", &MeshCollider::convex);
}

// --- rigid bodies --------------------------------------------------------------------------

Rigidbody::~Rigidbody() {
    if (world_) {
        world_->impl().removeBody(*this);
    }
}

void Rigidbody::onEnable() {
    PhysicsWorld::of(gameObject()->scene()).impl().addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_) {
        world_->impl().removeBody(*this);
    }
}

void Rigidbody::onTeleported() {
    // Clears the stored velocities, so a body that is out of the world does not come back with its
    // old motion.
    velocity_ = {};
    angularVelocity_ = {};
    if (world_) {
        world_->impl().teleported(*gameObject());
    }
}

Vec3 Rigidbody::velocity() const {
    return rec_ ? toFg(rec_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    velocity_ = v;
    if (rec_) {
        rec_->body->setLinearVelocity(toBt(v));
        // Setting a velocity does not wake a Bullet body, and a sleeping one would not move.
        rec_->body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return rec_ ? toFg(rec_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (rec_) {
        rec_->body->setAngularVelocity(toBt(w));
        rec_->body->activate(true);
    }
}

Vec3 Rigidbody::centerOfMass() const {
    if (!rec_) {
        return centerOfMassSet_ ? centerOfMass_ : Vec3{};
    }
    // Colliders added this frame count: the centre comes from the colliders' volumes.
    world_->impl().refreshForQuery();
    // A centre set or reset since the last refresh leaves the shape dirty and needs a full
    // refresh. rec_ is tested again after each call instead of being assumed to survive it.
    if (rec_ && rec_->shapeDirty) {
        world_->impl().refresh();
    }
    return rec_ ? rec_->com : centerOfMass_;
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    centerOfMassSet_ = true;
    // The record's centre changes at once, while the dirty flag leaves the rebuilding of the shape
    // to a later refresh.
    if (rec_) {
        rec_->com = local;
        rec_->shapeDirty = true;
    }
}

void Rigidbody::resetCenterOfMass() {
    centerOfMassSet_ = false;
    if (rec_) {
        rec_->com = rec_->autoCom;
        rec_->shapeDirty = true;
    }
}

Vec3 Rigidbody::worldCenterOfMass() const {
    return transform().position() + transform().rotation() * centerOfMass();
}

// Adds the turn about the centre of mass to its velocity: with no linear motion, a spin of (0, 2,
// 0) moves a point 3 along x from the centre at (0, 0, -6).
Vec3 Rigidbody::getPointVelocity(Vec3 worldPoint) const {
    return velocity() + cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

namespace {

/// Forces and accelerations act over the next step; impulses and velocity changes at once.
bool isImpulse(ForceMode m) {
    return m == ForceMode::Impulse || m == ForceMode::VelocityChange;
}
// Bullet divides by the mass, so multiplying first cancels it: an acceleration of 3 on a mass of
// 1200 becomes a force of 3600 and still yields 3.
float massFactor(ForceMode m, float mass) {
    return (m == ForceMode::Acceleration || m == ForceMode::VelocityChange) ? mass : 1.0f;
}

}  // namespace

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!rec_) {
        // Not simulated yet (its scene is still being built): impulses wait as velocity.
        if (isImpulse(mode) && !isKinematic) {
            // An impulse of 10 on a mass of 4 adds 2.5; the floor on the mass prevents division by
            // zero. Forces and accelerations are dropped, as there is no next step to act over.
            velocity_ += mode == ForceMode::Impulse ? force / std::max(mass, 1e-4f) : force;
        }
        return;
    }
    // Comes before the force because massFactor() uses the current mass field, which may have
    // changed since the last step; the masses must match to cancel.
    world_->impl().applySettings(*rec_);
    if (isKinematic) {
        return;
    }
    btRigidBody& b = *rec_->body;
    const btVector3 f = toBt(force * massFactor(mode, mass));
    if (isImpulse(mode)) {
        b.applyCentralImpulse(f);
    } else {
        b.applyCentralForce(f);
    }
    b.activate(true);
}

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) {
    addForce(transform().rotation() * force, mode);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    // Unlike addForce(), this keeps nothing for a body without a record, impulses included.
    if (!rec_) {
        return;
    }
    world_->impl().applySettings(*rec_);
    if (isKinematic) {
        return;
    }
    btRigidBody& b = *rec_->body;
    const btVector3 f = toBt(force * massFactor(mode, mass));
    // The lever arm starts at the centre of mass: a force of (0, 0, 10) applied 2 along x gives a
    // torque of (0, -20, 0).
    const btVector3 rel = toBt(worldPoint) - b.getCenterOfMassPosition();
    // Bullet's own applyForce drops the turn of a push along a frozen axis; a frozen
    // position must not stop the body from turning.
    if (isImpulse(mode)) {
        b.applyCentralImpulse(f);
        b.applyTorqueImpulse(rel.cross(f));
    } else {
        b.applyCentralForce(f);
        b.applyTorque(rel.cross(f));
    }
    b.activate(true);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!rec_) {
        return;
    }
    world_->impl().applySettings(*rec_);
    if (isKinematic) {
        return;
    }
    btRigidBody& b = *rec_->body;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        // One step's worth goes straight into the velocity: with a fixedDt of 0.02, 5 adds 0.1.
        // Writing the velocity bypasses Bullet's own handling of frozen axes, so the angular
        // factor is applied by hand, here and for VelocityChange.
        case ForceMode::Acceleration:
            // Radians per second squared whatever the inertia, over the next step.
            b.setAngularVelocity(b.getAngularVelocity() +
                                 t * b.getAngularFactor() * world_->impl().fixedDt);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

bool Rigidbody::isSleeping() const {
    return rec_ && !isKinematic && rec_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    if (rec_ && !isKinematic) {
        // Clears the motion first, so velocity() and angularVelocity() read zero as soon as the
        // body sleeps.
        rec_->body->setLinearVelocity({0, 0, 0});
        rec_->body->setAngularVelocity({0, 0, 0});
        rec_->body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (rec_) {
        rec_->body->activate(true);
    }
}

// These are plain fields without setters, since the settings are read before every step.
FG_REFLECT(Rigidbody, b) {
    b.field("mass", &Rigidbody::mass);
    b.field("drag", &Rigidbody::drag);
    b.field("angularDrag", &Rigidbody::angularDrag);
    b.field("useGravity", &Rigidbody::useGravity);
    b.field("isKinematic", &Rigidbody::isKinematic);
    b.field("constraints", &Rigidbody::constraints);
    b.op("wakeUp", &Rigidbody::wakeUp);
    b.op("sleep", &Rigidbody::sleep);
}

}  // namespace fg
