#pragma once
// The Bullet side of the physics world, shared by the physics .cpp files only: the records
// that tie each Bullet object to its component, and the world that owns them. Game code and
// the public physics headers never see Bullet.

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsCharacter.h"
#include "platform/physics/PhysicsWheel.h"
#include "platform/physics/PhysicsWorld.h"

namespace fg::physics {

static_assert(sizeof(btScalar) == sizeof(float),
              "the physics layer expects single-precision Bullet");

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 toFg(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat toFg(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// Kinds of Bullet object, kept in each object's user index 2 so that the pair filter and
/// the queries can decide without looking at the records.
enum ObjectFlag : int {
    kDynamic = 1,
    kKinematic = 2,
    kTrigger = 4,
    kController = 8,
    kFollower = 16,    // a trigger collider carried by a body
    kNoTriggers = 32,  // a fixed collider that never enters a trigger (the ground)
};
constexpr int kMoving = kDynamic | kKinematic | kController | kFollower;

/// Exact ray test against a fixed box object (Bullet's general ray test strays by up to a
/// few centimetres on boxes the size of a field). False when the ray misses or starts inside.
bool rayBox(const btCollisionObject& o, const btVector3& from, const btVector3& to, float& fraction,
            btVector3& normal);

/// A stamp of the world pose of `o` as far as its Transforms tell: it changes whenever the
/// object or an ancestor below `stop` is moved or re-parented.
uint64_t poseStamp(const GameObject* o, const GameObject* stop = nullptr);

/// What a Bullet object's user pointer points at.
struct Rec {
    enum class Kind { Collider, Body };
    explicit Rec(Kind k) : kind(k) {}
    Kind kind;
    int serial = 0;
};

struct BodyRec;

/// A Bullet shape built for a collider at a given scale, and what it needs to stay valid.
struct ShapeBuild {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<const Heightfield> heightfield;  // its heights are read in place
    ColliderShape desc;
    Vec3 scale;
    float volume = 0;
};

enum class Placement {
    None,        // not in the world (no shape yet)
    Static,      // its own fixed object, moved by game code
    Solid,       // a child of its body's compound shape
    Follower,    // a trigger of a body: its own object carried along with the body
    Controller,  // a character controller's capsule
};

struct ColliderRec : Rec {
    ColliderRec() : Rec(Kind::Collider) {}
    Ref<Collider> ref;
    Collider* collider = nullptr;  // valid while registered (removed before it is freed)
    Placement placement = Placement::None;
    BodyRec* body = nullptr;
    int child = -1;  // Solid: index in the compound
    ShapeBuild build;
    std::unique_ptr<btCollisionObject> object;        // Static, Follower, Controller
    btTransform inBody = btTransform::getIdentity();  // object pose in the body object's frame
    uint64_t stamp = 0;
    const GameObject* parent = nullptr;  // a new parent may bring a new body
    int layer = 0;
    bool trigger = false;
    bool pending = false;  // placement to be (re)decided at the next refresh
};

struct WheelRec {
    Ref<WheelCollider> ref;
    WheelCollider* wheel = nullptr;
    BodyRec* body = nullptr;
    int index = -1;    // wheel index in the body's vehicle
    int partner = -1;  // vehicle index of the wheel across the axle, for the anti-roll bar
    float rotation = 0;
    float rpm = 0;
    uint64_t stamp = 0;
    const GameObject* parent = nullptr;
    bool pending = false;
};

class WorldImpl;

/// Bullet's ray-cast vehicle with motor and brake acting together. It is updated before each
/// step (not as a Bullet action, which runs after the bodies have moved).
class Vehicle final : public btRaycastVehicle {
public:
    Vehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* raycaster,
            BodyRec& body)
        : btRaycastVehicle(tuning, chassis, raycaster), body_(body) {}
    void updateFriction(btScalar timeStep) override;

private:
    /// Shifts load across each axle with an anti-roll bar, in load_.
    void applyAntiRoll(btScalar dt);
    /// Lifts the body over a wheel whose spring is fully compressed and still meets ground
    /// above its bottom (a kerb taller than the travel), as a solid stop would.
    void applyBumpStops(btScalar dt);

    BodyRec& body_;
    std::vector<float> load_;  // each wheel's load this step, newtons
    std::vector<float> grip_;  // the most each tyre passes to the ground this step, N s
    std::vector<float> hold_;  // what its brake and rolling resistance take away, N s
};

/// Wheel rays: they skip the vehicle itself, triggers and layers its body ignores.
class VehicleRaycaster final : public btVehicleRaycaster {
public:
    VehicleRaycaster(WorldImpl& world, const btCollisionObject* chassis)
        : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    WorldImpl& world_;
    const btCollisionObject* chassis_;
};

struct BodyRec : Rec {
    BodyRec() : Rec(Kind::Body) {}
    Ref<Rigidbody> ref;
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> solids;     // in compound order
    std::vector<ColliderRec*> followers;  // carried triggers
    std::vector<WheelRec*> wheels;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<Vehicle> vehicle;
    bool shapeDirty = true;
    bool wheelsDirty = false;
    bool hasAntiRoll = false;  // some wheel asks for an anti-roll bar
    // Settings as last applied to Bullet.
    float mass = -1;
    float drag = -1;
    float angularDrag = -1;
    bool useGravity = true;
    bool kinematic = false;
    int constraints = -1;
    int layer = -1;
    Vec3 com;                        // in use (explicit or computed)
    Vec3 autoCom;                    // computed from the colliders
    btVector3 unitInertia{1, 1, 1};  // inertia per kilogram about the computed centre
    uint64_t stamp = 0;
    btVector3 preLinear{0, 0, 0};  // velocity before the current step
};

/// Broad-phase pair filter: the layer matrix, and only pairs that can produce something.
struct PairFilter final : btOverlapFilterCallback {
    const std::array<uint32_t, 32>* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class WorldImpl {
public:
    WorldImpl(PhysicsWorld& owner, Scene& scene);
    ~WorldImpl();

    // --- registration, from the components --------------------------------------------
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);
    /// Game code moved an object by force: its bodies resync and lose their velocity.
    void teleported(GameObject& o);

    /// Applies game-code changes: registrations, settings, moved objects.
    void refresh();
    /// Refreshes before a query when something was added, or once per frame.
    void refreshForQuery();
    void step(float dt);
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                 QueryTriggers triggers);
    /// Fills `hit` from a Bullet object and the local shape information of a ray or sweep.
    void describeHit(const btCollisionObject* obj, int shapePart, int triangle, Vec3 point,
                     Vec3 normal, RaycastHit& hit) const;
    /// The collider of a Bullet object hit at child/triangle info.
    ColliderRec* colliderOf(const btCollisionObject* obj, int shapePart, int index) const;
    /// Bullet's pre-step hook: the vehicles' springs, tyres, motors and brakes.
    static void beforeStep(btDynamicsWorld* w, btScalar dt);
    bool layersCollide(int a, int b) const { return (layerMasks[a & 31] >> (b & 31)) & 1u; }

    /// Re-applies the settings of a body (mass, kinematic ...) if they changed.
    void applySettings(BodyRec& b);
    btTransform bodyPose(const BodyRec& b) const;
    void setGravity(Vec3 g);
    void setLayerPair(int a, int b, bool collide);
    /// Sweeps a controller's capsule by `motion`, sliding; returns CollisionFlags bits.
    int moveController(CharacterController& c, Vec3 motion, std::vector<ControllerHit>& hits);

    PhysicsWorld& owner;
    Scene& scene;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::array<uint32_t, 32> layerMasks{};
    float fixedDt = 0.02f;
    uint64_t steps = 0;

private:
    void prune();
    void detectChanges();
    void resolvePending();
    void place(ColliderRec& r);
    void unplace(ColliderRec& r);
    void rebuildBody(BodyRec& b);
    void rebuildVehicle(BodyRec& b);
    void syncVehicle(BodyRec& b);
    void measureWheels(BodyRec& b);
    void syncPoses();
    void writeBack();
    void updateFollowers(BodyRec& b);
    void dispatchContacts();
    void markSubtree(GameObject* root);
    BodyRec* nearestBody(GameObject* o) const;
    void addObject(ColliderRec& r, int layer);
    bool buildShape(ColliderRec& r, bool forceConvex);
    btTransform staticPose(const ColliderRec& r) const;
    void eraseCollider(ColliderRec* r);

    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<WheelRec>> wheels_;
    std::vector<ShapeBuild> graveyard_;  // replaced shapes, kept until compounds are rebuilt
    bool pending_ = false;
    int nextSerial_ = 1;
    uint64_t syncedFrame_ = ~0ull;
    // Pairs touching after the last step: trigger pairs by collider, solid pairs by body.
    std::unordered_set<uint64_t> touching_;
    std::unordered_set<uint64_t> nextTouching_;

    friend class fg::PhysicsWorld;
};

}  // namespace fg::physics
