#pragma once
// Physics components: rigid bodies and the colliders that give them shape, and the records
// that contact and ray-cast callbacks receive. The scene's physics world (PhysicsWorld.h) is
// created by the first of these components enabled in a scene, and steps once per fixed step.
//
// A collider moves with the nearest Rigidbody on its object or a parent; without one it is
// static and follows its Transform whenever game code moves it. Bodies write their world
// pose back to their Transform after every step.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/graphics/MeshData.h"
#include "platform/physics/Heightfield.h"

namespace fg {

class PhysicsWorld;
class Rigidbody;

namespace physics {
struct BodyRec;
struct ColliderRec;
class WorldImpl;
}  // namespace physics

/// A set of physics layers (bit n = layer n), for ray casts and particle collisions.
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;
/// Layer 2 ("ignore ray cast") is left out of ray casts by default.
constexpr LayerMask kDefaultRaycastLayers = ~(1u << 2);
/// Wreck parts thrown off a destroyed vehicle.
constexpr int kWreckLayer = 10;

/// Whether a ray cast reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

/// How Rigidbody::addForce interprets its vector.
enum class ForceMode {
    Force,          // newtons, over the next step
    Acceleration,   // metres per second squared, over the next step, whatever the mass
    Impulse,        // newton-seconds, at once
    VelocityChange  // metres per second, at once, whatever the mass
};

/// Bits of Rigidbody::constraints: motion frozen along or about world axes.
namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
}  // namespace RigidbodyConstraints

/// Shape of a collider in its object's local frame, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh, Heightfield };
    Kind kind = Kind::Box;
    Vec3 center;
    Vec3 size;          // box: full size
    float radius = 0;   // sphere, capsule
    float height = 0;   // capsule: end to end, caps included
    int direction = 1;  // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const MeshData> mesh;
    bool convex = false;
    /// Owned by the HeightfieldCollider (a plain pointer keeps the per-step comparison cheap).
    const Heightfield* heightfield = nullptr;
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports entries (onTriggerEnter) and never pushes anything.
    bool isTrigger = false;
    /// Whether this collider, when fixed (no body), counts as entering triggers. Ground that
    /// every moving trigger sweeps over turns it off: triggers then pay nothing for it, and
    /// no trigger hears of the ground. Read when the collider is placed (enabled).
    bool entersTriggers = true;

    /// The Rigidbody this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The shape in the object's local frame.
    virtual ColliderShape shape() const = 0;
    /// Whether shape() would equal `s`; the physics world asks every step, so the common
    /// shapes answer without building one.
    virtual bool hasShape(const ColliderShape& s) const { return shape() == s; }

    void onEnable() override;
    void onDisable() override;
    void onTeleported() override;

private:
    PhysicsWorld* world_ = nullptr;
    physics::ColliderRec* rec_ = nullptr;
    friend class physics::WorldImpl;
};

class BoxCollider final : public Collider {
    FG_COMPONENT(BoxCollider)
public:
    Vec3 center;
    Vec3 size = Vec3::one();
    ColliderShape shape() const override;
    bool hasShape(const ColliderShape& s) const override;
};

class SphereCollider final : public Collider {
    FG_COMPONENT(SphereCollider)
public:
    Vec3 center;
    float radius = 0.5f;
    ColliderShape shape() const override;
    bool hasShape(const ColliderShape& s) const override;
};

class CapsuleCollider final : public Collider {
    FG_COMPONENT(CapsuleCollider)
public:
    Vec3 center;
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 X, 1 Y, 2 Z
    ColliderShape shape() const override;
};

/// A collider made of a mesh's triangles. Ray hits on it report the texture coordinate under
/// the hit point. Under a moving (non-kinematic) body only its convex hull can collide, so it
/// is used as convex there whatever `convex` says.
class MeshCollider final : public Collider {
    FG_COMPONENT(MeshCollider)
public:
    std::shared_ptr<const MeshData> mesh;
    bool convex = false;
    ColliderShape shape() const override;
};

/// Ground shaped by a grid of heights, with its first sample at the object's origin (see
/// Heightfield.h). Ray hits on it report the field's texture coordinate under the hit point
/// and the index of the triangle of its mesh. It collides only where nothing moves it: as
/// part of a moving body it is left out.
class HeightfieldCollider final : public Collider {
    FG_COMPONENT(HeightfieldCollider)
public:
    std::shared_ptr<const Heightfield> heightfield;
    ColliderShape shape() const override;
};

/// A simulated body: gravity, forces, collisions. Its colliders are those on its object and
/// on descendants that have no nearer Rigidbody.
class Rigidbody final : public Component {
    FG_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    // Settings read before every step.
    float mass = 1;             // kilograms
    float drag = 0;             // linear damping, per second
    float angularDrag = 0.05f;  // angular damping, per second
    bool useGravity = true;
    /// Moved only by game code (through its Transform); pushes moving bodies, feels nothing.
    bool isKinematic = false;
    /// RigidbodyConstraints bits.
    int constraints = RigidbodyConstraints::None;

    /// Velocity of the centre of mass, metres per second.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// Radians per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    /// Centre of mass in the object's local frame (unscaled). Until set it is the
    /// volume-weighted centre of the colliders.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    /// Goes back to the centre computed from the colliders.
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    /// Velocity of the body at a world point.
    Vec3 getPointVelocity(Vec3 worldPoint) const;

    Vec3 position() const { return transform().position(); }
    Quat rotation() const { return transform().rotation(); }
    /// Moves the body (kinematic bodies get the velocity of the move in the next step).
    void movePosition(Vec3 p) { transform().setPosition(p); }
    void moveRotation(Quat q) { transform().setRotation(q); }

    /// A world-space force through the centre of mass.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// A force given in the body's local axes.
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// A world-space force at a world point: it also turns the body.
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// A world-space torque (newton-metres; for Impulse newton-metre-seconds).
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    /// A body at rest for a while sleeps: it is not simulated until something touches it.
    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void onEnable() override;
    void onDisable() override;
    void onTeleported() override;

private:
    PhysicsWorld* world_ = nullptr;
    physics::BodyRec* rec_ = nullptr;
    // Kept while the body is out of the world (inactive object).
    Vec3 velocity_;
    Vec3 angularVelocity_;
    Vec3 centerOfMass_;
    bool centerOfMassSet_ = false;
    friend class physics::WorldImpl;
};

/// One contact of a collision, as seen by the object receiving the callback.
struct ContactPoint {
    Vec3 point;
    /// Points from the other collider towards this object.
    Vec3 normal;
    /// Negative when the shapes overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What onCollisionEnter receives. Pointers are valid during the callback only.
struct Collision {
    Collider* collider = nullptr;      // the other collider (of the first contact)
    GameObject* gameObject = nullptr;  // its object
    Rigidbody* rigidbody = nullptr;    // the other body, or nullptr for a static collider
    std::vector<ContactPoint> contacts;
    /// Velocity of the other body minus that of this body, just before the contact began.
    Vec3 relativeVelocity;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    float relativeSpeed() const { return relativeVelocity.length(); }
};

/// The result of a ray cast. The collider is a checked reference, so a hit kept across
/// frames reads as empty once its object is destroyed.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    /// Mesh and heightfield colliders: the texture coordinate at the hit point, interpolated
    /// from the hit triangle's corners; zero for other shapes.
    Vec2 textureCoord;
    /// Mesh colliders: the hit triangle and the point's barycentric weights (heightfields:
    /// the triangle only).
    int triangleIndex = -1;
    Vec3 barycentricCoordinate;

    GameObject* gameObject() const {
        Collider* c = collider.get();
        return c ? c->gameObject() : nullptr;
    }
};

}  // namespace fg
