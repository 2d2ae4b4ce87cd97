// The physics layer as the game uses it: bodies falling and resting, triggers and collisions
// reported once per contact, ray casts with texture coordinates, layers, constraints,
// kinematic bodies, objects destroyed from callbacks, wheel-collider vehicles, determinism
// and character controllers. Scenes are stepped through the engine's frames.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/MeshData.h"
#include "platform/Physics.h"
#include "platform/PhysicsCharacter.h"
#include "platform/PhysicsWheel.h"
#include "platform/PhysicsWorld.h"

using namespace fg;

namespace {

// Checks physics results against values worked out by hand, such as fall heights, impact speeds
// and wheel forces. A test builds bodies in a scene, advances the engine in frames of kStep, which
// is one fixed step each, and reads back transforms, velocities or recorded callbacks. Small probe
// components do the recording and write either to their own lists or to counters owned by the
// test. Tests with a table of cases make a new Engine per case, so no body or layer setting
// carries over; the others use the fixture's engine and its box, ground and car helpers.
constexpr float kStep = 0.02f;

/// Writes down every contact callback its object receives.
class ContactProbe : public Component {
    FG_COMPONENT(ContactProbe)
public:
    // Copies of the values a test needs, taken during the callback, so checks made many steps
    // later do not depend on the Collision still existing.
    struct Hit {
        std::string other;
        Vec3 relativeVelocity;
        Vec3 normal;
        int contacts = 0;
        bool otherHasBody = false;
    };
    std::vector<std::string> triggers;
    std::vector<Hit> collisions;
    std::vector<ControllerHit> controllerHits;
    std::vector<std::string> controllerHitNames;

    void onTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject()->name()); }
    void onCollisionEnter(const Collision& c) override {
        Hit h;
        h.other = c.gameObject->name();
        h.relativeVelocity = c.relativeVelocity;
        // front() on an empty list is undefined, so a collision without contact points is stored
        // with a zero normal.
        h.normal = c.contacts.empty() ? Vec3{} : c.contacts.front().normal;
        h.contacts = c.contactCount();
        h.otherHasBody = c.rigidbody != nullptr;
        collisions.push_back(h);
    }
    void onControllerColliderHit(const ControllerHit& hit) override {
        controllerHits.push_back(hit);
        // An empty name stands in when the hit has no object, which keeps both lists equally long:
        // entry i of one belongs to entry i of the other.
        controllerHitNames.push_back(hit.gameObject ? hit.gameObject->name() : "");
    }
};
// There are no fields to reflect; the cast keeps the unused parameter from raising a warning.
FG_REFLECT(ContactProbe, b) { (void)b; }

/// Destroys what touches it, and itself, at the first contact. The counts live in the test,
/// since the components are freed with their objects.
class Wrecker : public Component {
    FG_COMPONENT(Wrecker)
public:
    // Must be set before the first contact, because wreck() dereferences it without a check.
    int* calls = nullptr;
    void onTriggerEnter(Collider& other) override { wreck(other.gameObject()); }
    void onCollisionEnter(const Collision& c) override { wreck(c.gameObject); }

private:
    // Counts first, then asks the engine to destroy both objects. Destroyed objects are freed at
    // the end of the frame, so gameObject() can still be used after the first destroy call.
    void wreck(GameObject* other) {
        ++*calls;
        engine().destroy(other);
        engine().destroy(gameObject());
    }
};
FG_REFLECT(Wrecker, b) { (void)b; }

// Counts triggers and collisions alike into an integer of the test, so the number can still be
// read after the object is freed. The pointer must be set before any contact.
class Tally : public Component {
    FG_COMPONENT(Tally)
public:
    int* count = nullptr;
    void onTriggerEnter(Collider&) override { ++*count; }
    void onCollisionEnter(const Collision&) override { ++*count; }
};
FG_REFLECT(Tally, b) { (void)b; }

/// Destroys its target from the next fixed step, in the middle of a frame.
class Demolisher : public Component {
    FG_COMPONENT(Demolisher)
public:
    // A Ref turns null when its object is freed, so in later frames fixedUpdate finds nothing left
    // to destroy.
    Ref<GameObject> target;
    void fixedUpdate() override {
        if (GameObject* t = target.get()) {
            engine().destroy(t);
        }
    }
};
FG_REFLECT(Demolisher, b) { (void)b; }

// Plain pointers to objects that the scene owns; a Car may be copied but must not outlive its
// engine.
struct Car {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

    Vec3 forward() const { return root->transform().forward(); }
    // Motor and brake act on the rear wheels, indices 2 and 3, so the front pair rolls freely.
    // Torque is per wheel: drive(300, 0) gives 600 N m in total.
    void drive(float motor, float brake) {
        for (int i = 2; i < 4; ++i) {
            wheels[i]->motorTorque = motor;
            wheels[i]->brakeTorque = brake;
        }
    }
    // Turns the front wheels; positive degrees steer to the right.
    void steer(float degrees) {
        wheels[0]->steerAngle = degrees;
        wheels[1]->steerAngle = degrees;
    }
};

// Each test gets its own Engine, and with it an empty scene and physics world.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().setQuiet(true); }

    Scene& scene() { return engine.activeScene(); }
    PhysicsWorld& world() { return PhysicsWorld::of(scene()); }

    // Runs n frames of one fixed step each, so steps(50) is one second.
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(kStep);
        }
    }

    // Makes a box whose size lies in the collider, not in the transform's scale. With mass 0 it
    // gets no Rigidbody and stays fixed unless a parent carries it. The position is in world space
    // even with a parent: a box at x = -5 under a cart at x = -5 sits on the cart's origin.
    GameObject* box(const std::string& name, Vec3 pos, Vec3 size, float mass = 0,
                    GameObject* parent = nullptr) {
        GameObject* o = scene().createObject(name, parent);
        o->transform().setPosition(pos);
        o->addComponent<BoxCollider>()->size = size;
        if (mass > 0) {
            o->addComponent<Rigidbody>()->mass = mass;
        }
        return o;
    }
    // The slab is 1 m thick and centred at -0.5, so its top is at y = 0 and heights in the tests
    // can be read as height above ground.
    GameObject* ground() { return box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }

    // Builds a 1000 kg body with four wheels as children, in the order that Car::wheels promises.
    // The mounts lie 0.3 m below the root. Placed at y = 1, the car drops a little onto its
    // springs, so tests run about 50 steps before measuring.
    Car car(Vec3 pos, float yawDeg = 0) {
        Car c;
        c.root = scene().createObject("Tractor");
        c.root->transform().setPosition(pos);
        c.root->transform().setEulerAngles({0, yawDeg, 0});
        c.body = c.root->addComponent<Rigidbody>();
        c.body->mass = 1000;
        c.root->addComponent<BoxCollider>()->size = {1.8f, 0.8f, 3.6f};
        const Vec3 at[4] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f},
                            {0.9f, -0.3f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = scene().createObject("Wheel" + std::to_string(i), c.root);
            w->transform().setLocalPosition(at[i]);
            c.wheels[i] = w->addComponent<WheelCollider>();
            c.wheels[i]->radius = 0.4f;
        }
        return c;
    }

    Engine engine;
};

// Signed length of v in the direction of axis, which must be a unit vector for the result to be in
// metres or metres per second.
float along(Vec3 v, Vec3 axis) { return dot(v, axis); }

// --- bodies --------------------------------------------------------------------------------

TEST_F(PhysicsTest, FallingBoxFallsUnderGravityThenRestsOnTheGround) {
    struct Case {
        const char* ground;
    };
    // Both grounds have their surface at y = 0, the box by its offset and the flat mesh as it is,
    // so the same numbers hold for both.
    for (Case c : {Case{"box"}, Case{"mesh"}}) {
        SCOPED_TRACE(c.ground);
        Engine fresh;
        fresh.log().setQuiet(true);
        Scene& s = fresh.activeScene();
        GameObject* g = s.createObject("Ground");
        if (std::string(c.ground) == "box") {
            g->transform().setPosition({0, -0.5f, 0});
            g->addComponent<BoxCollider>()->size = {20, 1, 20};
        } else {
            g->addComponent<MeshCollider>()->mesh =
                std::make_shared<MeshData>(MeshData::plane(20, 20, 2, 2));
        }
        GameObject* b = s.createObject("Crate");
        b->transform().setPosition({0, 3, 0});
        b->addComponent<BoxCollider>();
        auto* rb = b->addComponent<Rigidbody>();
        for (int i = 0; i < 25; ++i) {
            fresh.runFrame(kStep);
        }
        // Half a second of free fall from rest: g t^2 / 2 = 1.23 m, heading down.
        EXPECT_NEAR(b->transform().position().y, 3 - 0.5f * 9.81f * 0.25f, 0.05f);
        EXPECT_LT(rb->velocity().y, -4.5f);
        // Another 2.5 s lets the crate land and come to rest. Its centre then lies half its
        // height, 0.5 m, above the ground.
        for (int i = 0; i < 125; ++i) {
            fresh.runFrame(kStep);
        }
        EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
        EXPECT_LT(rb->velocity().length(), 0.05f);
        EXPECT_LT(angleBetween(b->transform().rotation(), Quat::identity()), 1.0f);
        // Falling asleep takes an unspecified time, so up to 4 s are allowed and the loop ends as
        // soon as it happens.
        for (int i = 0; i < 200 && !rb->isSleeping(); ++i) {
            fresh.runFrame(kStep);
        }
        EXPECT_TRUE(rb->isSleeping());
        // The force must wake the body at once, before any step runs; a body left asleep would not
        // move. The 0.52 limit below lies just above the resting height and its tolerance.
        rb->addForce({0, 2000, 0});
        EXPECT_FALSE(rb->isSleeping());
        fresh.runFrame(kStep);
        EXPECT_GT(b->transform().position().y, 0.52f);
    }
}

TEST_F(PhysicsTest, CenterOfMassComesFromTheCollidersAndCanBeMoved) {
    world().setGravity({});
    GameObject* o = scene().createObject("Cart");
    auto* rb = o->addComponent<Rigidbody>();
    // A 1 m cube at x = 0 and a 2 m cube at x = 3: volumes 1 and 8.
    o->addComponent<BoxCollider>();
    GameObject* second = scene().createObject("Load", o);
    second->transform().setLocalPosition({3, 0, 0});
    second->addComponent<BoxCollider>()->size = {2, 2, 2};
    // Each collider weighs in by volume: (0 * 1 + 3 * 8) / 9 = 2.67, close to the larger cube.
    EXPECT_NEAR(rb->centerOfMass().x, 3.0f * 8 / 9, 1e-4f);

    rb->setCenterOfMass({0, -0.75f, 0.5f});
    EXPECT_EQ(rb->centerOfMass(), (Vec3{0, -0.75f, 0.5f}));
    steps(1);
    // Moving the centre of mass must not shift the object itself, whose position is its origin and
    // not its centre.
    EXPECT_NEAR(distance(o->transform().position(), Vec3{}), 0, 1e-5f);
    // A push through the new centre moves the body without turning it.
    rb->addForceAtPosition({0, 0, 10}, rb->worldCenterOfMass(), ForceMode::Impulse);
    steps(10);
    EXPECT_LT(rb->angularVelocity().length(), 1e-4f);
    EXPECT_GT(o->transform().position().z, 0.01f);
    // The centre now lies at y = -0.75 relative to the origin, so a push 1 m above the origin has
    // a lever of 1.75 m and turns the body. An impulse changes the velocity immediately, so no
    // step is needed before the check.
    rb->addForceAtPosition({0, 0, 10}, o->transform().position() + Vec3{0, 1, 0},
                           ForceMode::Impulse);
    EXPECT_GT(rb->angularVelocity().length(), 0.01f);
}

TEST_F(PhysicsTest, ConstraintsFreezeMotionPerAxis) {
    namespace C = RigidbodyConstraints;
    struct Case {
        int constraints;
        bool turns;
        bool movesX;
    };
    // FreezePositionX is the telling row: the push may still spin the box while its sideways
    // motion is blocked, so rotation and position have to be frozen separately.
    const Case cases[] = {{C::None, true, true},
                          {C::FreezeRotation, false, true},
                          {C::FreezePositionX, true, false},
                          {C::FreezeAll, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constraints);
        Engine fresh;
        fresh.log().setQuiet(true);
        Scene& s = fresh.activeScene();
        PhysicsWorld::of(s).setGravity({});
        GameObject* o = s.createObject("Box");
        o->addComponent<BoxCollider>();
        auto* rb = o->addComponent<Rigidbody>();
        rb->constraints = c.constraints;
        // A push along +X at the top edge both moves and spins a free box.
        rb->addForceAtPosition({5, 0, 0}, {0, 0.5f, 0}, ForceMode::Impulse);
        for (int i = 0; i < 20; ++i) {
            fresh.runFrame(kStep);
        }
        EXPECT_EQ(angleBetween(o->transform().rotation(), Quat::identity()) > 1.0f, c.turns);
        EXPECT_EQ(o->transform().position().x > 0.1f, c.movesX);
        // With no gravity and a push purely along X, height must stay the same whatever is frozen.
        EXPECT_NEAR(o->transform().position().y, 0, 1e-4f);
    }
}

TEST_F(PhysicsTest, KinematicBodyFollowsGameCodeAndPushesOthers) {
    ground();
    GameObject* pusher = box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 50);
    auto* rb = pusher->getComponent<Rigidbody>();
    // The mass of 50 was needed to make box() add a Rigidbody; from here on game code sets the
    // position.
    rb->isKinematic = true;
    GameObject* crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    rb->addForce({0, 1e5f, 0});  // kinematic bodies feel nothing
    for (int i = 1; i <= 60; ++i) {
        // The target moves 0.05 m per step, from -2 to 1. At step 20 the pusher is at -1 and its
        // face reaches the crate's at -0.5; from then on the crate has to give way.
        rb->movePosition({-2 + 0.05f * static_cast<float>(i), 0.5f, 0});
        steps(1);
        // Exactly where game code put it: neither gravity nor the crate moves it.
        EXPECT_EQ(pusher->transform().position(), (Vec3{-2 + 0.05f * i, 0.5f, 0}));
    }
    // The crate started at 0, in the path of a pusher that ends at 1, so it can only be beyond
    // this limit if it was pushed along.
    EXPECT_GT(crate->transform().position().x, 1.0f - 0.05f);
}

TEST_F(PhysicsTest, InactiveAndMovedCollidersLeaveTheirOldPlace) {
    struct Case {
        const char* change;
        bool boxFalls;
    };
    // Each change is made before the first step and takes the 4 m slab from under the crate,
    // except in the row that leaves it alone.
    for (Case c : {Case{"none", false}, Case{"deactivate", true}, Case{"move", true},
                   Case{"destroy", true}}) {
        SCOPED_TRACE(c.change);
        Engine fresh;
        fresh.log().setQuiet(true);
        Scene& s = fresh.activeScene();
        GameObject* g = s.createObject("Ground");
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<BoxCollider>()->size = {4, 1, 4};
        GameObject* b = s.createObject("Crate");
        b->transform().setPosition({0, 2, 0});
        b->addComponent<BoxCollider>();
        b->addComponent<Rigidbody>();
        const std::string change = c.change;
        if (change == "deactivate") {
            g->setActive(false);
        } else if (change == "move") {
            g->transform().setPosition({10, -0.5f, 0});
        } else if (change == "destroy") {
            fresh.destroy(g);
        }
        for (int i = 0; i < 60; ++i) {
            fresh.runFrame(kStep);
        }
        // In 1.2 s an unsupported crate falls about 7 m, from 2 to -5, while a supported one rests
        // at 0.5, so -1 separates the two clearly.
        EXPECT_EQ(b->transform().position().y < -1, c.boxFalls);
        RaycastHit hit;
        // The slab reaches x = 2 at its old place and covers 8 to 12 once moved, so a ray at x =
        // 10 hits in that case alone.
        EXPECT_EQ(PhysicsWorld::of(s).raycast({10, 5, 0}, {0, -1, 0}, hit), change == "move");
    }
}

TEST_F(PhysicsTest, ColliderDestroyedMidFrameLeavesTheWorldForTheNextSteps) {
    GameObject* floor = ground();
    GameObject* crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    // Lets the crate settle first, so any speed measured later comes from losing the floor.
    steps(20);
    scene().createObject("Demolisher")->addComponent<Demolisher>()->target = floor;
    // One frame of five fixed steps: the floor is destroyed in the first and freed after the
    // last; in between the crate must already fall.
    engine.runFrame(5 * kStep);
    // Four steps of falling give 4 * 0.02 * 9.81 = 0.78 m/s. If the floor still held the crate
    // until it was freed, the speed would be near zero.
    EXPECT_LT(crate->getComponent<Rigidbody>()->velocity().y, -0.5f);
}

// --- contacts ------------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerReportsEachEntryOnceToBothSidesAndTheBody) {
    // The zone covers -1 to 1 on each axis. The cart has the body but no collider; its child, the
    // bumper, has the collider. All three carry a probe, since an entry is reported to the zone,
    // to the bumper and to the body above it.
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->getComponent<BoxCollider>()->isTrigger = true;
    auto* zoneProbe = zone->addComponent<ContactProbe>();
    GameObject* cart = scene().createObject("Cart");
    cart->transform().setPosition({-5, 0, 0});
    auto* rb = cart->addComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* cartProbe = cart->addComponent<ContactProbe>();
    GameObject* bumper = box("Bumper", {-5, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, cart);
    auto* bumperProbe = bumper->addComponent<ContactProbe>();

    struct Move {
        float x;
        size_t entries;
    };
    // Moves within the zone, such as -0.5 to 0.5, must not add entries. Leaving to 6 adds none
    // either, but coming back to 0.2 makes the second.
    const Move moves[] = {{-5, 0}, {-0.5f, 1}, {0, 1}, {0.5f, 1}, {0, 1},
                          {6, 1},  {0.2f, 2},  {0.1f, 2}, {9, 2}, {9, 2}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.x);
        cart->transform().setPosition({m.x, 0, 0});
        steps(2);
        EXPECT_EQ(zoneProbe->triggers.size(), m.entries);
        EXPECT_EQ(cartProbe->triggers.size(), m.entries);
        EXPECT_EQ(bumperProbe->triggers.size(), m.entries);
    }
    // The zone is told the name of the collider's object, not that of the cart that carries the
    // body.
    EXPECT_EQ(zoneProbe->triggers.front(), "Bumper");
    EXPECT_EQ(cartProbe->triggers.front(), "Zone");
    EXPECT_TRUE(zoneProbe->collisions.empty());
}

TEST_F(PhysicsTest, CollisionReportsTheImpactSpeedOnce) {
    for (float drop : {1.0f, 3.0f}) {
        SCOPED_TRACE(drop);
        Engine fresh;
        fresh.log().setQuiet(true);
        Scene& s = fresh.activeScene();
        GameObject* g = s.createObject("Ground");
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<BoxCollider>()->size = {20, 1, 20};
        auto* groundProbe = g->addComponent<ContactProbe>();
        GameObject* ball = s.createObject("Ball");
        // The ball's radius is 0.5, so this leaves a gap of exactly drop between ball and ground.
        ball->transform().setPosition({0, 0.5f + drop, 0});
        ball->addComponent<SphereCollider>();
        ball->addComponent<Rigidbody>();
        auto* probe = ball->addComponent<ContactProbe>();
        // Three seconds are far more than the fall needs, so the ball also lies on the ground for
        // a long time; that lasting contact must not be reported again.
        for (int i = 0; i < 150; ++i) {
            fresh.runFrame(kStep);
        }
        ASSERT_EQ(probe->collisions.size(), 1u);
        ASSERT_EQ(groundProbe->collisions.size(), 1u);
        const ContactProbe::Hit& h = probe->collisions.front();
        EXPECT_EQ(h.other, "Ground");
        EXPECT_FALSE(h.otherHasBody);
        EXPECT_GE(h.contacts, 1);
        // Speed just before the impact: sqrt(2 g h), to within one step of gravity.
        EXPECT_NEAR(h.relativeVelocity.length(), std::sqrt(2 * 9.81f * drop), 9.81f * kStep);
        EXPECT_GT(h.relativeVelocity.y, 0);  // the ground, relative to the falling ball
        EXPECT_GT(h.normal.y, 0.99f);        // from the ground towards the ball
        // The ground hears of the same contact from its own side, so normal and relative velocity
        // point the opposite way.
        const ContactProbe::Hit& gh = groundProbe->collisions.front();
        EXPECT_EQ(gh.other, "Ball");
        EXPECT_TRUE(gh.otherHasBody);
        EXPECT_LT(gh.normal.y, -0.99f);
        EXPECT_NEAR(gh.relativeVelocity.y, -h.relativeVelocity.y, 1e-6f);
    }
}

TEST_F(PhysicsTest, ObjectsDestroyedByACallbackGetNoMoreCallbacks) {
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger);
        Engine fresh;
        fresh.log().setQuiet(true);
        Scene& s = fresh.activeScene();
        GameObject* trap = s.createObject("Trap");
        trap->transform().setPosition({0, -0.5f, 0});
        trap->addComponent<BoxCollider>()->size = {10, 1, 10};
        trap->getComponent<BoxCollider>()->isTrigger = trigger;
        int wrecks = 0;
        trap->addComponent<Wrecker>()->calls = &wrecks;
        // Two crates reach the trap in the same step.
        int heard[2] = {0, 0};
        Ref<GameObject> crates[2];
        for (int i = 0; i < 2; ++i) {
            GameObject* c = s.createObject("Crate");
            c->transform().setPosition({i == 0 ? -2.0f : 2.0f, 0.6f, 0});
            // Both crates start 0.1 m above the trap at equal height, which makes them arrive
            // together.
            c->addComponent<BoxCollider>();
            c->addComponent<Rigidbody>();
            c->addComponent<Tally>()->count = &heard[i];
            crates[i] = c;
        }
        // Three fixed steps per frame: the steps after a wreck run while the wrecked objects
        // still wait for the end of the frame.
        for (int i = 0; i < 30; ++i) {
            fresh.runFrame(3 * kStep);
        }
        // The first contact handled marks the trap and one crate as destroyed. The second crate's
        // contact from the same step must then not reach the trap, or the count would be 2.
        EXPECT_EQ(wrecks, 1);
        // Exactly one reference must have become null. This is an ASSERT because the survivor's
        // index is worked out from it and then dereferenced.
        ASSERT_EQ(static_cast<int>(!crates[0]) + static_cast<int>(!crates[1]), 1);
        const int survivor = crates[0] ? 0 : 1;
        // Each crate may hear of the trap once at most; a crate that touched it again in the
        // remaining steps of the frame would push the counts higher.
        EXPECT_LE(heard[0] + heard[1], 2);
        EXPECT_LE(heard[survivor], 1);
        // The trap is gone: the survivor falls through where it was.
        EXPECT_LT(crates[survivor]->transform().position().y, -5);
        RaycastHit hit;
        // Triggers are included in the query, so the trap would be found in both rounds if it were
        // still in the world.
        EXPECT_FALSE(PhysicsWorld::of(s).raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers, hit,
                                                 QueryTriggers::Collide));
    }
}

// --- queries -------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastOnAMeshReportsTheTextureCoordinateUnderIt) {
    // A 10 m plane, moved to (3, 1, -2) and scaled by 2: it spans x -7..13 and z -12..8.
    GameObject* field = scene().createObject("Field");
    field->transform().setPosition({3, 1, -2});
    field->transform().setLocalScale({2, 1, 2});
    field->addComponent<MeshCollider>()->mesh =
        std::make_shared<MeshData>(MeshData::plane(10, 10, 4, 4));
    struct Case {
        float x, z, u, v;
    };
    // The plane is 20 m wide after scaling, so u = (x + 7) / 20 and v = (z + 12) / 20. For x =
    // 0.37 and z = 4.21 that gives 0.3685 and 0.8105.
    const Case cases[] = {
        {3, -2, 0.5f, 0.5f},          {-6.9f, -11.9f, 0.005f, 0.005f},
        {12.5f, 7.5f, 0.975f, 0.975f}, {0.37f, 4.21f, 0.3685f, 0.8105f},
        {8, -7, 0.75f, 0.25f},         {-2.0f, 3.0f, 0.25f, 0.75f},  // on a triangle edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
        RaycastHit hit;
        ASSERT_TRUE(world().raycast({c.x, 5, c.z}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.gameObject(), field);
        EXPECT_NEAR(hit.textureCoord.x, c.u, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.v, 1e-4f);
        EXPECT_NEAR(hit.distance, 4, 1e-4f);
        EXPECT_NEAR(hit.point.y, 1, 1e-4f);
        EXPECT_GT(hit.normal.y, 0.999f);
    }
    RaycastHit miss;
    // x = 20 lies beyond the plane's edge at 13.
    EXPECT_FALSE(world().raycast({20, 5, 0}, {0, -1, 0}, miss));
    // A ray from underneath sees the same texel.
    RaycastHit below;
    ASSERT_TRUE(world().raycast({8, -3, -7}, {0, 1, 0}, below));
    EXPECT_NEAR(below.textureCoord.x, 0.75f, 1e-4f);
    // The normal faces the side the ray came from, so from below it points down.
    EXPECT_LT(below.normal.y, -0.999f);
}

TEST_F(PhysicsTest, LayersDecideWhatCollidesAndWhatRaysSee) {
    struct Case {
        int crateLayer;
        bool ignoreWreckVsDefault;
        LayerMask rayMask;
        QueryTriggers triggers;
        bool crateRests;
        const char* rayHits;  // "" for no hit
    };
    // Rows one to three vary the crate's layer and the ignored pair. In the fourth the pair is
    // ignored but the crate is on layer 0, so it still rests. The ray is cast at x = 5, away from
    // the crate, and meets the Mist before the ground if triggers count and layer 3 is in the
    // mask.
    const Case cases[] = {
        {0, false, kDefaultRaycastLayers, QueryTriggers::Ignore, true, "Ground"},
        {kWreckLayer, false, kDefaultRaycastLayers, QueryTriggers::Ignore, true, "Ground"},
        {kWreckLayer, true, kDefaultRaycastLayers, QueryTriggers::Ignore, false, "Ground"},
        {0, true, kDefaultRaycastLayers, QueryTriggers::Collide, true, "Mist"},
        {0, false, 1u << kWreckLayer, QueryTriggers::Ignore, true, ""},
        {0, false, kAllLayers & ~(1u << 3), QueryTriggers::Collide, true, "Ground"},
    };
    for (const Case& c : cases) {
        // Traces the index of the row, as the cases have no names.
        SCOPED_TRACE(&c - cases);
        Engine fresh;
        fresh.log().setQuiet(true);
        Scene& s = fresh.activeScene();
        PhysicsWorld& w = PhysicsWorld::of(s);
        w.ignoreLayerCollision(kWreckLayer, 0, c.ignoreWreckVsDefault);
        GameObject* g = s.createObject("Ground");
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<BoxCollider>()->size = {20, 1, 20};
        GameObject* mist = s.createObject("Mist");
        mist->setLayer(3);
        mist->transform().setPosition({5, 2, 0});
        mist->addComponent<BoxCollider>()->isTrigger = true;
        GameObject* crate = s.createObject("Crate");
        crate->setLayer(c.crateLayer);
        crate->transform().setPosition({0, 2, 0});
        crate->addComponent<BoxCollider>();
        crate->addComponent<Rigidbody>();
        for (int i = 0; i < 60; ++i) {
            fresh.runFrame(kStep);
        }
        // A crate that collides rests with its centre at 0.5; one that ignores the ground has
        // fallen far below it after 1.2 s.
        EXPECT_EQ(std::fabs(crate->transform().position().y - 0.5f) < 0.05f, c.crateRests);
        // Asked with the layers in the opposite order, since the rule belongs to the pair and not
        // to a direction.
        EXPECT_EQ(w.getIgnoreLayerCollision(0, kWreckLayer), c.ignoreWreckVsDefault);
        RaycastHit hit;
        const bool got = w.raycast({5, 10, 0}, {0, -1, 0}, 100, c.rayMask, hit, c.triggers);
        EXPECT_EQ(got ? hit.gameObject()->name() : std::string(), c.rayHits);
    }
}

// --- wheels --------------------------------------------------------------------------------

TEST_F(PhysicsTest, WheelsDriveBrakeAndReverseInYUpAxes) {
    struct Case {
        const char* name;
        float motor, brake, startSpeed, yaw, steer;
        float minAhead, maxAhead;  // metres along the start heading after 100 steps
        float minSpeed, maxSpeed;  // signed forward speed at the end
    };
    // A motor of 300 on two wheels of 0.4 m pushes 1000 kg with 1500 N, so 2 s give about 3 m and
    // 3 m/s. Coasting at 5 m/s covers about 10 m. A brake of 1500 slows by 7.5 m/s^2 and stops the
    // car within about 1.7 m. The limits leave room around these values.
    const Case cases[] = {
        {"motor drives forward", 300, 0, 0, 0, 0, 1.5f, 100, 1.0f, 100},
        {"turned car drives its own way", 300, 0, 0, 90, 0, 1.5f, 100, 1.0f, 100},
        {"negative torque reverses", -300, 0, 0, 0, 0, -100, -1.5f, -100, -1.0f},
        {"rolling car coasts without brake", 0, 0, 5, 0, 0, 9.5f, 10.5f, 4.8f, 5.2f},
        {"brake stops a rolling car", 0, 1500, 5, 0, 0, 1, 6, -0.02f, 0.02f},
        {"stronger brake holds against the motor", 300, 600, 0, 0, 0, -0.01f, 0.01f, -0.01f,
         0.01f},
        {"weaker brake slows the motor", 600, 300, 0, 0, 0, 1.5f, 100, 1.0f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        fresh.log().setQuiet(true);
        engine.log().setQuiet(true);
        Scene& s = fresh.activeScene();
        GameObject* g = s.createObject("Ground");
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<BoxCollider>()->size = {400, 1, 400};
        // The fixture's helpers build in the fixture's engine; build this car by hand.
        Car car;
        car.root = s.createObject("Tractor");
        car.root->transform().setPosition({0, 1, 0});
        car.root->transform().setEulerAngles({0, c.yaw, 0});
        car.body = car.root->addComponent<Rigidbody>();
        car.body->mass = 1000;
        car.root->addComponent<BoxCollider>()->size = {1.8f, 0.8f, 3.6f};
        const Vec3 at[4] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f},
                            {0.9f, -0.3f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = s.createObject("Wheel", car.root);
            w->transform().setLocalPosition(at[i]);
            car.wheels[i] = w->addComponent<WheelCollider>();
            car.wheels[i]->radius = 0.4f;
        }
        // One second to drop onto the springs, without motor or brake.
        for (int i = 0; i < 50; ++i) {
            fresh.runFrame(kStep);
        }
        // Settled on its four wheels, level, at the height the springs carry it.
        for (WheelCollider* w : car.wheels) {
            EXPECT_TRUE(w->isGrounded());
        }
        EXPECT_LT(angleBetween(car.root->transform().rotation(), Quat::euler(0, c.yaw, 0)), 1);
        const float height = car.root->transform().position().y;
        // Each wheel carries 2452.5 N, which presses its spring in by 2452.5 / 35000 = 0.07 m, so
        // the root should ride at about 0.93 m.
        EXPECT_NEAR(height, 0.3f + 0.4f + 0.3f - 1000 * 9.81f / 4 / 35000, 0.03f);

        // Direction and start are taken after settling and kept, so the car turned by 90 degrees
        // is measured along its own heading and not along Z.
        const Vec3 heading = car.forward();
        const Vec3 start = car.root->transform().position();
        car.body->setVelocity(heading * c.startSpeed);
        car.drive(c.motor, c.brake);
        car.steer(c.steer);
        for (int i = 0; i < 100; ++i) {
            fresh.runFrame(kStep);
        }
        const float ahead = along(car.root->transform().position() - start, heading);
        const float speed = along(car.body->velocity(), heading);
        EXPECT_GE(ahead, c.minAhead);
        EXPECT_LE(ahead, c.maxAhead);
        EXPECT_GE(speed, c.minSpeed);
        EXPECT_LE(speed, c.maxSpeed);
        // cross(up, heading) is the sideways direction; with the wheels straight the car must not
        // drift more than 5 cm.
        EXPECT_NEAR(along(car.root->transform().position() - start, cross(Vec3::up(), heading)),
                    0, 0.05f);
        // Every wheel spins with the ground under it: rpm = v / (2 pi r) * 60, signed.
        for (WheelCollider* w : car.wheels) {
            // At 3 m/s a 0.4 m wheel makes about 72 rpm. The tolerance grows with speed and stays
            // at 0.5 rpm for a standing car.
            EXPECT_NEAR(w->rpm(), speed / (2 * kPi * 0.4f) * 60, 0.5f + std::fabs(speed) * 0.5f);
        }
        Vec3 pos;
        Quat rot;
        car.wheels[0]->getWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.4f, 0.02f);  // wheel centre one radius above the ground
    }
}

TEST_F(PhysicsTest, MotorAndBrakeTogetherActAsTheirDifference) {
    // Bullet's own vehicle drops the brake while the motor pulls: 600 - 300 must drive
    // like 300 alone, not like 600.
    auto run = [](float motor, float brake) {
        Engine e;
        e.log().setQuiet(true);
        Scene& s = e.activeScene();
        GameObject* g = s.createObject("Ground");
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<BoxCollider>()->size = {400, 1, 400};
        GameObject* root = s.createObject("Tractor");
        root->transform().setPosition({0, 1, 0});
        auto* rb = root->addComponent<Rigidbody>();
        rb->mass = 1000;
        root->addComponent<BoxCollider>()->size = {1.8f, 0.8f, 3.6f};
        std::vector<WheelCollider*> rear;
        for (Vec3 at : {Vec3{-0.9f, -0.3f, 1.4f}, Vec3{0.9f, -0.3f, 1.4f},
                        Vec3{-0.9f, -0.3f, -1.4f}, Vec3{0.9f, -0.3f, -1.4f}}) {
            GameObject* w = s.createObject("Wheel", root);
            w->transform().setLocalPosition(at);
            auto* wc = w->addComponent<WheelCollider>();
            wc->radius = 0.4f;
            // Wheels behind the centre are the driven ones, as in Car::drive.
            if (at.z < 0) {
                rear.push_back(wc);
            }
        }
        for (int i = 0; i < 50; ++i) {
            e.runFrame(kStep);
        }
        for (WheelCollider* w : rear) {
            w->motorTorque = motor;
            w->brakeTorque = brake;
        }
        for (int i = 0; i < 100; ++i) {
            e.runFrame(kStep);
        }
        // The car is not turned, so its speed along Z is its forward speed.
        return rb->velocity().z;
    };
    const float net = run(600, 300);
    const float alone = run(300, 0);
    // Two wheels, 300 N m each over 0.4 m on 1000 kg: 1.5 m/s^2 for 2 s.
    EXPECT_NEAR(alone, 3.0f, 0.3f);
    // Had the brake been dropped, the first run would have reached about 6 m/s instead of 3.
    EXPECT_NEAR(net, alone, 0.05f * alone);
}

TEST_F(PhysicsTest, BrakeHoldsACarOnASlope) {
    for (float brake : {0.0f, 2000.0f}) {
        SCOPED_TRACE(brake);
        Engine e;
        e.log().setQuiet(true);
        Scene& s = e.activeScene();
        // Ground tilted 8 degrees about X: it falls away towards +Z.
        GameObject* g = s.createObject("Slope");
        g->transform().setEulerAngles({8, 0, 0});
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<BoxCollider>()->size = {100, 1, 100};
        GameObject* root = s.createObject("Tractor");
        // The car is tilted like the slope, so all its wheels meet the ground together.
        root->transform().setEulerAngles({8, 0, 0});
        root->transform().setPosition({0, 1, 0});
        auto* rb = root->addComponent<Rigidbody>();
        rb->mass = 1000;
        root->addComponent<BoxCollider>()->size = {1.8f, 0.8f, 3.6f};
        for (Vec3 at : {Vec3{-0.9f, -0.3f, 1.4f}, Vec3{0.9f, -0.3f, 1.4f},
                        Vec3{-0.9f, -0.3f, -1.4f}, Vec3{0.9f, -0.3f, -1.4f}}) {
            GameObject* w = s.createObject("Wheel", root);
            w->transform().setLocalPosition(at);
            auto* wc = w->addComponent<WheelCollider>();
            wc->radius = 0.4f;
            // All four wheels brake here, unlike in Car::drive.
            wc->brakeTorque = brake;
        }
        for (int i = 0; i < 50; ++i) {
            e.runFrame(kStep);
        }
        // Measured after one second of settling, so the drop onto the springs is not counted as
        // sliding.
        const Vec3 settled = root->transform().position();
        for (int i = 0; i < 200; ++i) {
            e.runFrame(kStep);
        }
        const float slid = distance(root->transform().position(), settled);
        if (brake > 0) {
            EXPECT_LT(slid, 0.01f);
            EXPECT_LT(rb->velocity().length(), 0.01f);
        } else {
            // The slope pulls with 9.81 * sin(8 degrees) = 1.37 m/s^2, which is over 10 m in 4 s
            // from rest. The free car must clearly roll, or the braked case would prove nothing.
            EXPECT_GT(slid, 2.0f);
        }
    }
}

TEST_F(PhysicsTest, SteeringRightTurnsTheCarRight) {
    ground();
    Car c = car({0, 1, 0});
    steps(50);
    c.drive(300, 0);
    c.steer(15);
    steps(150);
    const Vec3 p = c.root->transform().position();
    EXPECT_GT(p.z, 2);
    EXPECT_GT(p.x, 0.5f);  // +X is right of +Z
    EXPECT_GT(c.root->transform().eulerAngles().y, 5);
    // A left turn given as an angle such as 350 would pass the check above; this limit rejects it.
    EXPECT_LT(c.root->transform().eulerAngles().y, 180);
}

// --- determinism ---------------------------------------------------------------------------

uint64_t runWorld(float motor) {
    Engine e;
    e.log().setQuiet(true);
    Scene& s = e.activeScene();
    GameObject* g = s.createObject("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->addComponent<BoxCollider>()->size = {200, 1, 200};
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 6; ++i) {
        GameObject* b = s.createObject("Crate");
        // Each crate is shifted and turned a little against the one below, so the pile lands
        // unevenly and many contacts have to be solved. Small differences in order or rounding
        // would soon grow into different positions.
        b->transform().setPosition({5 + 0.13f * static_cast<float>(i), 0.6f + 1.1f * i, 0.07f * i});
        b->transform().setEulerAngles({0, 11.0f * i, 3});
        b->addComponent<BoxCollider>();
        b->addComponent<Rigidbody>();
        bodies.push_back(b);
    }
    GameObject* root = s.createObject("Tractor");
    root->transform().setPosition({0, 1, -10});
    auto* rb = root->addComponent<Rigidbody>();
    rb->mass = 1000;
    root->addComponent<BoxCollider>()->size = {1.8f, 0.8f, 3.6f};
    std::vector<WheelCollider*> wheels;
    for (Vec3 at : {Vec3{-0.9f, -0.3f, 1.4f}, Vec3{0.9f, -0.3f, 1.4f}, Vec3{-0.9f, -0.3f, -1.4f},
                    Vec3{0.9f, -0.3f, -1.4f}}) {
        GameObject* w = s.createObject("Wheel", root);
        w->transform().setLocalPosition(at);
        wheels.push_back(w->addComponent<WheelCollider>());
        wheels.back()->motorTorque = at.z < 0 ? motor : 0;
        wheels.back()->steerAngle = at.z > 0 ? 12 : 0;
    }
    bodies.push_back(root);
    uint64_t h = 1469598103934665603ull;
    // Mixes the exact bits of a float into the hash, so even a difference in the last digit
    // counts. memcpy reads the bits without breaking the aliasing rules, and the multiplication
    // makes the order of the values matter.
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    // Hashing after each of the 1000 steps, and not just at the end, also catches runs that differ
    // for a while and then come to rest alike.
    for (int step = 0; step < 1000; ++step) {
        e.runFrame(kStep);
        for (GameObject* b : bodies) {
            const Vec3 p = b->transform().position();
            const Quat q = b->transform().rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
                mix(f);
            }
        }
        // Wheel 2 is the rear left one, which the motor drives; its spin is not part of any hashed
        // transform.
        mix(wheels[2]->rpm());
    }
    return h;
}

TEST_F(PhysicsTest, SameInputsGiveBitIdenticalWorlds) {
    // The runs use separate engines in one process, so state left over between worlds would show
    // up as a different hash.
    const uint64_t first = runWorld(300);
    EXPECT_EQ(runWorld(300), first);
    EXPECT_NE(runWorld(301), first);  // and the hash does see a changed input
}

// --- character controller ------------------------------------------------------------------

TEST_F(PhysicsTest, CharacterControllerStandsOnGroundAndSlidesAlongWalls) {
    ground();
    // The wall is 1 m thick around x = 2.5, so its near face is at x = 2.
    box("Wall", {2.5f, 1, 0}, {1, 4, 40});
    GameObject* walker = scene().createObject("Civilian");
    walker->transform().setPosition({0, 1.5f, 0});
    auto* cc = walker->addComponent<CharacterController>();
    auto* probe = walker->addComponent<ContactProbe>();
    steps(1);

    // Asks for 1 m down from 1.5, but the ground stops the walker at about 1 plus the skin. The
    // results are read with no step in between, so move() itself must update the position, the
    // grounded state and the hits.
    cc->move({0, -1, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(walker->transform().position().y, 1 + cc->skinWidth, 0.01f);
    ASSERT_FALSE(probe->controllerHitNames.empty());
    EXPECT_EQ(probe->controllerHitNames.back(), "Ground");
    EXPECT_GT(probe->controllerHits.back().normal.y, 0.99f);

    // Walking diagonally into the wall: stopped in x, the z part slides on.
    for (int i = 0; i < 20; ++i) {
        // The small downward part keeps the walker pressed to the ground, so it still counts as
        // grounded. Twenty moves ask for 4 m in both x and z; z gets all of it, while x ends a
        // radius of 0.5 and the skin short of the wall.
        cc->move({0.2f, -0.05f, 0.2f});
        steps(1);
    }
    const Vec3 p = walker->transform().position();
    EXPECT_NEAR(p.x, 2 - 0.5f - cc->skinWidth, 0.02f);
    EXPECT_NEAR(p.z, 4, 0.05f);
    EXPECT_NEAR(p.y, 1 + cc->skinWidth, 0.02f);
    EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Sides);
    EXPECT_TRUE(cc->isGrounded());
    bool hitWall = false;
    // Ground hits are recorded in the same list, so the wall's are picked out by name. Their
    // normal points from the wall back to the walker, along -X.
    for (const ControllerHit& h : probe->controllerHits) {
        if (h.gameObject && h.gameObject->name() == "Wall") {
            hitWall = true;
            EXPECT_LT(h.normal.x, -0.99f);
        }
    }
    EXPECT_TRUE(hitWall);
}

}  // namespace
