// The physics layer as the game uses it: bodies falling and resting, triggers and collisions
// reported once per contact, ray casts with texture coordinates, layers, constraints,
// kinematic bodies, objects destroyed from callbacks, wheel-collider vehicles, determinism
// and character controllers. Scenes are stepped through the engine's frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/MeshData.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsCharacter.h"
#include "platform/physics/PhysicsWheel.h"
#include "platform/physics/PhysicsWorld.h"

using namespace fg;

namespace {

constexpr float kStep = 0.02f;

/// Writes down every contact callback its object receives.
class ContactProbe : public Component {
    FG_COMPONENT(ContactProbe)
public:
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

    void onTriggerEnter(Collider& other) override {
        triggers.push_back(other.gameObject()->name());
    }
    void onCollisionEnter(const Collision& c) override {
        Hit h;
        h.other = c.gameObject->name();
        h.relativeVelocity = c.relativeVelocity;
        h.normal = c.contacts.empty() ? Vec3{} : c.contacts.front().normal;
        h.contacts = c.contactCount();
        h.otherHasBody = c.rigidbody != nullptr;
        collisions.push_back(h);
    }
    void onControllerColliderHit(const ControllerHit& hit) override {
        controllerHits.push_back(hit);
        controllerHitNames.push_back(hit.gameObject ? hit.gameObject->name() : "");
    }
};
FG_REFLECT(ContactProbe, b) {
    (void)b;
}

/// Destroys what touches it, and itself, at the first contact. The counts live in the test,
/// since the components are freed with their objects.
class Wrecker : public Component {
    FG_COMPONENT(Wrecker)
public:
    int* calls = nullptr;
    void onTriggerEnter(Collider& other) override { wreck(other.gameObject()); }
    void onCollisionEnter(const Collision& c) override { wreck(c.gameObject); }

private:
    void wreck(GameObject* other) {
        ++*calls;
        engine().destroy(other);
        engine().destroy(gameObject());
    }
};
FG_REFLECT(Wrecker, b) {
    (void)b;
}

class Tally : public Component {
    FG_COMPONENT(Tally)
public:
    int* count = nullptr;
    void onTriggerEnter(Collider&) override { ++*count; }
    void onCollisionEnter(const Collision&) override { ++*count; }
};
FG_REFLECT(Tally, b) {
    (void)b;
}

/// Destroys its target from the next fixed step, in the middle of a frame.
class Demolisher : public Component {
    FG_COMPONENT(Demolisher)
public:
    Ref<GameObject> target;
    void fixedUpdate() override {
        if (GameObject* t = target.get()) {
            engine().destroy(t);
        }
    }
};
FG_REFLECT(Demolisher, b) {
    (void)b;
}

struct Car {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

    Vec3 forward() const { return root->transform().forward(); }
    void drive(float motor, float brake) {
        for (int i = 2; i < 4; ++i) {
            wheels[i]->motorTorque = motor;
            wheels[i]->brakeTorque = brake;
        }
    }
    void steer(float degrees) {
        wheels[0]->steerAngle = degrees;
        wheels[1]->steerAngle = degrees;
    }
};

/// An engine with an empty active scene, and builders for the worlds the tests need.
struct Sandbox {
    Sandbox() { engine.log().setQuiet(true); }

    Scene& scene() { return engine.activeScene(); }
    PhysicsWorld& world() { return PhysicsWorld::of(scene()); }
    void steps(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(dt);
        }
    }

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
    /// A ground box whose top is at y = 0.
    GameObject* ground(float size = 200) { return box("Ground", {0, -0.5f, 0}, {size, 1, size}); }
    /// A 1000 kg car whose springs carry it 0.93 m above flat ground.
    Car car(Vec3 pos, float yawDeg = 0, float pitchDeg = 0) {
        Car c;
        c.root = scene().createObject("Tractor");
        c.root->transform().setPosition(pos);
        c.root->transform().setEulerAngles({pitchDeg, yawDeg, 0});
        c.body = c.root->addComponent<Rigidbody>();
        c.body->mass = 1000;
        c.root->addComponent<BoxCollider>()->size = {1.8f, 0.8f, 3.6f};
        const Vec3 at[4] = {
            {-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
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

float along(Vec3 v, Vec3 axis) {
    return dot(v, axis);
}

// --- bodies --------------------------------------------------------------------------------

TEST(PhysicsTest, FallingBoxFallsUnderGravityThenRestsOnTheGround) {
    for (bool meshGround : {false, true}) {
        SCOPED_TRACE(meshGround ? "mesh ground" : "box ground");
        Sandbox w;
        if (meshGround) {
            w.scene().createObject("Ground")->addComponent<MeshCollider>()->mesh =
                std::make_shared<MeshData>(MeshData::plane(20, 20, 2, 2));
        } else {
            w.ground(20);
        }
        GameObject* b = w.box("Crate", {0, 3, 0}, {1, 1, 1}, 1);
        auto* rb = b->getComponent<Rigidbody>();
        w.steps(25);
        // Half a second of free fall from rest: g t^2 / 2 = 1.23 m, heading down.
        EXPECT_NEAR(b->transform().position().y, 3 - 0.5f * 9.81f * 0.25f, 0.05f);
        EXPECT_LT(rb->velocity().y, -4.5f);
        w.steps(125);
        EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
        EXPECT_LT(rb->velocity().length(), 0.05f);
        EXPECT_LT(angleBetween(b->transform().rotation(), Quat::identity()), 1.0f);
        for (int i = 0; i < 200 && !rb->isSleeping(); ++i) {
            w.steps(1);
        }
        EXPECT_TRUE(rb->isSleeping());
        rb->addForce({0, 2000, 0});
        EXPECT_FALSE(rb->isSleeping());
        w.steps(1);
        EXPECT_GT(b->transform().position().y, 0.52f);
    }
}

TEST(PhysicsTest, CenterOfMassComesFromTheCollidersAndCanBeMoved) {
    Sandbox w;
    w.world().setGravity({});
    // A 1 m cube at x = 0 and a 2 m cube at x = 3: volumes 1 and 8.
    GameObject* o = w.box("Cart", {}, {1, 1, 1}, 1);
    auto* rb = o->getComponent<Rigidbody>();
    w.box("Load", {3, 0, 0}, {2, 2, 2}, 0, o);
    EXPECT_NEAR(rb->centerOfMass().x, 3.0f * 8 / 9, 1e-4f);

    rb->setCenterOfMass({0, -0.75f, 0.5f});
    EXPECT_EQ(rb->centerOfMass(), (Vec3{0, -0.75f, 0.5f}));
    w.steps(1);
    EXPECT_NEAR(distance(o->transform().position(), Vec3{}), 0, 1e-5f);
    // A push through the new centre moves the body without turning it.
    rb->addForceAtPosition({0, 0, 10}, rb->worldCenterOfMass(), ForceMode::Impulse);
    w.steps(10);
    EXPECT_LT(rb->angularVelocity().length(), 1e-4f);
    EXPECT_GT(o->transform().position().z, 0.01f);
    rb->addForceAtPosition({0, 0, 10}, o->transform().position() + Vec3{0, 1, 0},
                           ForceMode::Impulse);
    EXPECT_GT(rb->angularVelocity().length(), 0.01f);
}

TEST(PhysicsTest, ConstraintsFreezeMotionPerAxis) {
    namespace C = RigidbodyConstraints;
    struct Case {
        int constraints;
        bool turns;
        bool movesX;
    };
    const Case cases[] = {{C::None, true, true},
                          {C::FreezeRotation, false, true},
                          {C::FreezePositionX, true, false},
                          {C::FreezeAll, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constraints);
        Sandbox w;
        w.world().setGravity({});
        GameObject* o = w.box("Box", {}, {1, 1, 1}, 1);
        auto* rb = o->getComponent<Rigidbody>();
        rb->constraints = c.constraints;
        // A push along +X at the top edge both moves and spins a free box.
        rb->addForceAtPosition({5, 0, 0}, {0, 0.5f, 0}, ForceMode::Impulse);
        w.steps(20);
        EXPECT_EQ(angleBetween(o->transform().rotation(), Quat::identity()) > 1.0f, c.turns);
        EXPECT_EQ(o->transform().position().x > 0.1f, c.movesX);
        EXPECT_NEAR(o->transform().position().y, 0, 1e-4f);
    }
}

TEST(PhysicsTest, FreezingAMovingBodyHoldsItWhereItIs) {
    namespace C = RigidbodyConstraints;
    Sandbox w;
    w.world().setGravity({});
    GameObject* o = w.box("Cart", {}, {1, 1, 1}, 1);
    auto* rb = o->getComponent<Rigidbody>();
    rb->setVelocity({3, 0, 4});
    rb->setAngularVelocity({0, 2, 0});
    w.steps(5);
    rb->constraints = C::FreezeAll;
    w.steps(1);
    const Vec3 held = o->transform().position();
    const Quat turned = o->transform().rotation();
    w.steps(50);
    EXPECT_LT(distance(o->transform().position(), held), 1e-4f);
    EXPECT_LT(angleBetween(o->transform().rotation(), turned), 0.01f);
    // Let go, it stays at rest until something pushes it.
    rb->constraints = C::None;
    w.steps(10);
    EXPECT_LT(distance(o->transform().position(), held), 1e-4f);
    rb->addForce({0, 0, 5}, ForceMode::VelocityChange);
    w.steps(10);
    EXPECT_GT(o->transform().position().z, held.z + 0.5f);
}

TEST(PhysicsTest, DragAndGravitySettingsShapeTheFlight) {
    struct Case {
        float drag;
        bool useGravity;
        float vz, vy;  // after one second
    };
    const Case cases[] = {
        {0, false, 10, 0},
        // Each step keeps 1 / (1 + drag dt) of the speed.
        {1, false, static_cast<float>(10 * std::pow(1 / 1.02f, 50)), 0},
        {5, false, static_cast<float>(10 * std::pow(1 / 1.1f, 50)), 0},
        {0, true, 10, -9.81f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Sandbox w;
        auto* rb = w.box("Crate", {}, {1, 1, 1}, 1)->getComponent<Rigidbody>();
        rb->drag = c.drag;
        rb->useGravity = c.useGravity;
        rb->setVelocity({0, 0, 10});
        w.steps(50);
        EXPECT_NEAR(rb->velocity().z, c.vz, 1e-3f * 10);
        EXPECT_NEAR(rb->velocity().y, c.vy, 1e-3f * 10);
    }
}

TEST(PhysicsTest, KinematicBodyFollowsGameCodeAndPushesOthers) {
    Sandbox w;
    w.ground();
    GameObject* pusher = w.box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 50);
    auto* rb = pusher->getComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject* crate = w.box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    rb->addForce({0, 1e5f, 0});  // kinematic bodies feel nothing
    for (int i = 1; i <= 60; ++i) {
        const Vec3 at{-2 + 0.05f * static_cast<float>(i), 0.5f, 0};
        rb->movePosition(at);
        w.steps(1);
        // Exactly where game code put it: neither gravity nor the crate moves it.
        EXPECT_EQ(pusher->transform().position(), at);
    }
    EXPECT_GT(crate->transform().position().x, 1.0f - 0.05f);
}

TEST(PhysicsTest, InactiveMovedAndDestroyedCollidersLeaveTheirOldPlace) {
    for (std::string change : {"none", "deactivate", "move", "destroy"}) {
        SCOPED_TRACE(change);
        Sandbox w;
        GameObject* g = w.ground(4);
        GameObject* b = w.box("Crate", {0, 2, 0}, {1, 1, 1}, 1);
        if (change == "deactivate") {
            g->setActive(false);
        } else if (change == "move") {
            g->transform().setPosition({10, -0.5f, 0});
        } else if (change == "destroy") {
            w.engine.destroy(g);
        }
        w.steps(60);
        EXPECT_EQ(b->transform().position().y < -1, change != "none");
        RaycastHit hit;
        EXPECT_EQ(w.world().raycast({10, 5, 0}, {0, -1, 0}, hit), change == "move");
    }
}

TEST(PhysicsTest, ColliderDestroyedMidFrameLeavesTheWorldForTheNextSteps) {
    Sandbox w;
    GameObject* floor = w.ground();
    GameObject* crate = w.box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    w.steps(20);
    w.scene().createObject("Demolisher")->addComponent<Demolisher>()->target = floor;
    // One frame of five fixed steps: the floor is destroyed in the first and freed after the
    // last; in between the crate must already fall.
    w.steps(1, 5 * kStep);
    EXPECT_LT(crate->getComponent<Rigidbody>()->velocity().y, -0.5f);
}

TEST(PhysicsTest, ShapesChangedByGameCodeTakeEffectAtTheNextQuery) {
    // A post grows, a ball swells, a capsule shrinks: rays from the side see each new size.
    struct Case {
        const char* name;
        std::function<void(GameObject&)> make;
        std::function<void(GameObject&)> change;
        float before, after;  // where a ray from x = -10 meets it
    };
    const Case cases[] = {
        {"box",
         [](GameObject& o) {
             o.addComponent<BoxCollider>()->size = {1, 1, 1};
         },
         [](GameObject& o) {
             o.getComponent<BoxCollider>()->size = {4, 1, 1};
         },
         -0.5f, -2},
        {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>()->radius = 0.5f; },
         [](GameObject& o) { o.getComponent<SphereCollider>()->radius = 1.5f; }, -0.5f, -1.5f},
        {"capsule",
         [](GameObject& o) {
             auto* c = o.addComponent<CapsuleCollider>();
             c->radius = 1;
             c->height = 3;
         },
         [](GameObject& o) { o.getComponent<CapsuleCollider>()->radius = 0.25f; }, -1, -0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox w;
        GameObject* o = w.scene().createObject("Thing");
        c.make(*o);
        auto hitX = [&w] {
            RaycastHit hit;
            return w.world().raycast({-10, 0, 0}, {1, 0, 0}, hit) ? hit.point.x : 1e9f;
        };
        w.steps(1);
        EXPECT_NEAR(hitX(), c.before, 0.02f);
        c.change(*o);
        w.steps(1);
        EXPECT_NEAR(hitX(), c.after, 0.02f);
    }
}

TEST(PhysicsTest, ColliderReparentedUnderABodyMovesWithIt) {
    Sandbox w;
    GameObject* cart = w.box("Cart", {0, 0.5f, 0}, {1, 1, 1}, 10);
    cart->getComponent<Rigidbody>()->isKinematic = true;
    GameObject* crate = w.box("Crate", {3, 0.5f, 0}, {1, 1, 1});
    w.steps(1);
    crate->setParent(cart);
    for (int i = 1; i <= 10; ++i) {
        cart->transform().setPosition({0, 0.5f, static_cast<float>(i)});
        w.steps(1);
    }
    RaycastHit hit;
    ASSERT_TRUE(w.world().raycast({3, 5, 10}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), crate);
    EXPECT_EQ(hit.rigidbody.get(), cart->getComponent<Rigidbody>());
    EXPECT_FALSE(w.world().raycast({3, 5, 0}, {0, -1, 0}, hit));
}

TEST(PhysicsTest, WreckedVehicleStopsAndThrowsItsPartsOff) {
    Sandbox w;
    w.ground();
    Car c = w.car({0, 1, 0});
    GameObject* shell = w.box("Body", {0, 1.5f, 0}, {1.6f, 0.6f, 2}, 0, c.root);
    w.steps(50);
    const Vec3 parked = c.root->transform().position();
    // As the health manager wrecks it: the vehicle freezes, its shell flies off on layer 10.
    c.body->isKinematic = true;
    c.body->useGravity = false;
    auto* shellBody = shell->addComponent<Rigidbody>();
    shellBody->mass = 50;
    shell->setLayer(kWreckLayer);
    shellBody->addForce({150, 400, 0}, ForceMode::Impulse);
    w.steps(15);
    EXPECT_EQ(c.root->transform().position(), parked);
    EXPECT_GT(shell->transform().position().y, 2.5f);
    EXPECT_EQ(shell->getComponent<BoxCollider>()->attachedRigidbody(), shellBody);
    w.steps(150);
    // Landed beside the car, on the ground, and came to rest there.
    EXPECT_GT(shell->transform().position().x, 1.5f);
    EXPECT_LT(shell->transform().position().y, 1.1f);
    EXPECT_LT(shellBody->velocity().length(), 0.1f);
}

// --- contacts ------------------------------------------------------------------------------

TEST(PhysicsTest, TriggerReportsEachEntryOnceToBothSidesAndTheBody) {
    Sandbox w;
    GameObject* zone = w.box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->getComponent<BoxCollider>()->isTrigger = true;
    auto* zoneProbe = zone->addComponent<ContactProbe>();
    // A kinematic cart whose collider sits on a child, as the game's vehicles have them.
    GameObject* cart = w.scene().createObject("Cart");
    cart->transform().setPosition({-5, 0, 0});
    cart->addComponent<Rigidbody>()->isKinematic = true;
    auto* cartProbe = cart->addComponent<ContactProbe>();
    GameObject* bumper = w.box("Bumper", {-5, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, cart);
    auto* bumperProbe = bumper->addComponent<ContactProbe>();

    struct Move {
        float x;
        size_t entries;
    };
    const Move moves[] = {{-5, 0}, {-0.5f, 1}, {0, 1},    {0.5f, 1}, {0, 1},
                          {6, 1},  {0.2f, 2},  {0.1f, 2}, {9, 2},    {9, 2}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.x);
        cart->transform().setPosition({m.x, 0, 0});
        w.steps(2);
        EXPECT_EQ(zoneProbe->triggers.size(), m.entries);
        EXPECT_EQ(cartProbe->triggers.size(), m.entries);
        EXPECT_EQ(bumperProbe->triggers.size(), m.entries);
    }
    EXPECT_EQ(zoneProbe->triggers.front(), "Bumper");
    EXPECT_EQ(cartProbe->triggers.front(), "Zone");
    EXPECT_TRUE(zoneProbe->collisions.empty());
}

TEST(PhysicsTest, GroundThatEntersNoTriggersIsNeverReportedToThem) {
    // A kinematic cart carries a trigger zone over two slabs; only the one that still
    // enters triggers is heard of, and the cart's solid still rests on both.
    Sandbox w;
    GameObject* ground = w.box("Ground", {0, -0.5f, 0}, {20, 1, 4});
    ground->getComponent<BoxCollider>()->entersTriggers = false;
    w.box("Slab", {12, -0.5f, 0}, {4, 1, 4});
    GameObject* cart = w.scene().createObject("Cart");
    cart->transform().setPosition({-5, 0.5f, 0});
    cart->addComponent<Rigidbody>()->isKinematic = true;
    GameObject* zone = w.box("Zone", {-5, 0.5f, 0}, {2, 2, 2}, 0, cart);
    zone->getComponent<BoxCollider>()->isTrigger = true;
    auto* cartProbe = cart->addComponent<ContactProbe>();
    for (float x : {-5.0f, 0.0f, 5.0f}) {
        cart->transform().setPosition({x, 0.5f, 0});
        w.steps(2);
    }
    EXPECT_TRUE(cartProbe->triggers.empty()) << "the ground under the zone is not heard of";
    cart->transform().setPosition({12, 0.5f, 0});
    w.steps(2);
    EXPECT_EQ(cartProbe->triggers, std::vector<std::string>{"Slab"});
}

TEST(PhysicsTest, CollisionReportsTheImpactSpeedOnce) {
    for (float drop : {1.0f, 3.0f}) {
        SCOPED_TRACE(drop);
        Sandbox w;
        auto* groundProbe = w.ground(20)->addComponent<ContactProbe>();
        GameObject* ball = w.scene().createObject("Ball");
        ball->transform().setPosition({0, 0.5f + drop, 0});
        ball->addComponent<SphereCollider>();
        ball->addComponent<Rigidbody>();
        auto* probe = ball->addComponent<ContactProbe>();
        w.steps(150);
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
        const ContactProbe::Hit& gh = groundProbe->collisions.front();
        EXPECT_EQ(gh.other, "Ball");
        EXPECT_TRUE(gh.otherHasBody);
        EXPECT_LT(gh.normal.y, -0.99f);
        EXPECT_NEAR(gh.relativeVelocity.y, -h.relativeVelocity.y, 1e-6f);
    }
}

TEST(PhysicsTest, ObjectsDestroyedByACallbackGetNoMoreCallbacks) {
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger);
        Sandbox w;
        GameObject* trap = w.box("Trap", {0, -0.5f, 0}, {10, 1, 10});
        trap->getComponent<BoxCollider>()->isTrigger = trigger;
        int wrecks = 0;
        trap->addComponent<Wrecker>()->calls = &wrecks;
        // Two crates reach the trap in the same step.
        int heard[2] = {0, 0};
        Ref<GameObject> crates[2];
        for (int i = 0; i < 2; ++i) {
            crates[i] = w.box("Crate", {i == 0 ? -2.0f : 2.0f, 0.6f, 0}, {1, 1, 1}, 1);
            crates[i]->addComponent<Tally>()->count = &heard[i];
        }
        // Three fixed steps per frame: the steps after a wreck run while the wrecked objects
        // still wait for the end of the frame.
        w.steps(30, 3 * kStep);
        EXPECT_EQ(wrecks, 1);
        ASSERT_EQ(static_cast<int>(!crates[0]) + static_cast<int>(!crates[1]), 1);
        const int survivor = crates[0] ? 0 : 1;
        EXPECT_LE(heard[0] + heard[1], 2);
        EXPECT_LE(heard[survivor], 1);
        // The trap is gone: the survivor falls through where it was.
        EXPECT_LT(crates[survivor]->transform().position().y, -5);
        RaycastHit hit;
        EXPECT_FALSE(
            w.world().raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers, hit, QueryTriggers::Collide));
    }
}

// --- queries -------------------------------------------------------------------------------

TEST(PhysicsTest, RaycastOnAMeshReportsTheTextureCoordinateUnderIt) {
    Sandbox w;
    // A 10 m plane, moved to (3, 1, -2) and scaled by 2: it spans x -7..13 and z -12..8.
    GameObject* field = w.scene().createObject("Field");
    field->transform().setPosition({3, 1, -2});
    field->transform().setLocalScale({2, 1, 2});
    field->addComponent<MeshCollider>()->mesh =
        std::make_shared<MeshData>(MeshData::plane(10, 10, 4, 4));
    struct Case {
        float x, z, u, v;
    };
    const Case cases[] = {
        {3, -2, 0.5f, 0.5f},           {-6.9f, -11.9f, 0.005f, 0.005f},
        {12.5f, 7.5f, 0.975f, 0.975f}, {0.37f, 4.21f, 0.3685f, 0.8105f},
        {8, -7, 0.75f, 0.25f},         {-2.0f, 3.0f, 0.25f, 0.75f},  // on a triangle edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
        RaycastHit hit;
        ASSERT_TRUE(w.world().raycast({c.x, 5, c.z}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.gameObject(), field);
        EXPECT_NEAR(hit.textureCoord.x, c.u, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.v, 1e-4f);
        EXPECT_NEAR(hit.distance, 4, 1e-4f);
        EXPECT_NEAR(hit.point.y, 1, 1e-4f);
        EXPECT_GT(hit.normal.y, 0.999f);
    }
    RaycastHit miss;
    EXPECT_FALSE(w.world().raycast({20, 5, 0}, {0, -1, 0}, miss));
    // A ray from underneath sees the same texel.
    RaycastHit below;
    ASSERT_TRUE(w.world().raycast({8, -3, -7}, {0, 1, 0}, below));
    EXPECT_NEAR(below.textureCoord.x, 0.75f, 1e-4f);
    EXPECT_LT(below.normal.y, -0.999f);
}

TEST(PhysicsTest, LayersDecideWhatCollidesAndWhatRaysSee) {
    struct Case {
        int crateLayer;
        bool ignoreWreckVsDefault;
        LayerMask rayMask;
        QueryTriggers triggers;
        bool crateRests;
        const char* rayHits;  // "" for no hit
    };
    const Case cases[] = {
        {0, false, kDefaultRaycastLayers, QueryTriggers::Ignore, true, "Ground"},
        {kWreckLayer, false, kDefaultRaycastLayers, QueryTriggers::Ignore, true, "Ground"},
        {kWreckLayer, true, kDefaultRaycastLayers, QueryTriggers::Ignore, false, "Ground"},
        {0, true, kDefaultRaycastLayers, QueryTriggers::Collide, true, "Mist"},
        {0, false, 1u << kWreckLayer, QueryTriggers::Ignore, true, ""},
        {0, false, kAllLayers & ~(1u << 3), QueryTriggers::Collide, true, "Ground"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Sandbox w;
        w.world().ignoreLayerCollision(kWreckLayer, 0, c.ignoreWreckVsDefault);
        w.ground(20);
        GameObject* mist = w.box("Mist", {5, 2, 0}, {1, 1, 1});
        mist->setLayer(3);
        mist->getComponent<BoxCollider>()->isTrigger = true;
        GameObject* crate = w.box("Crate", {0, 2, 0}, {1, 1, 1}, 1);
        crate->setLayer(c.crateLayer);
        w.steps(60);
        EXPECT_EQ(std::fabs(crate->transform().position().y - 0.5f) < 0.05f, c.crateRests);
        EXPECT_EQ(w.world().getIgnoreLayerCollision(0, kWreckLayer), c.ignoreWreckVsDefault);
        RaycastHit hit;
        const bool got = w.world().raycast({5, 10, 0}, {0, -1, 0}, 100, c.rayMask, hit, c.triggers);
        EXPECT_EQ(got ? hit.gameObject()->name() : std::string(), c.rayHits);
    }
}

// --- wheels --------------------------------------------------------------------------------

TEST(PhysicsTest, WheelsDriveBrakeAndReverseInYUpAxes) {
    struct Case {
        const char* name;
        float motor, brake, startSpeed, yaw;
        float minAhead, maxAhead;  // metres along the start heading after 100 steps
        float minSpeed, maxSpeed;  // signed forward speed at the end
    };
    const Case cases[] = {
        {"motor drives forward", 300, 0, 0, 0, 1.5f, 100, 1.0f, 100},
        {"turned car drives its own way", 300, 0, 0, 90, 1.5f, 100, 1.0f, 100},
        {"negative torque reverses", -300, 0, 0, 0, -100, -1.5f, -100, -1.0f},
        {"rolling car coasts without brake", 0, 0, 5, 0, 9.5f, 10.5f, 4.8f, 5.2f},
        {"brake stops a rolling car", 0, 1500, 5, 0, 1, 6, -0.02f, 0.02f},
        {"stronger brake holds against the motor", 300, 600, 0, 0, -0.01f, 0.01f, -0.01f, 0.01f},
        {"weaker brake slows the motor", 600, 300, 0, 0, 1.5f, 100, 1.0f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox w;
        w.ground(400);
        Car car = w.car({0, 1, 0}, c.yaw);
        w.steps(50);
        // Settled on its four wheels, level, at the height the springs carry it.
        for (WheelCollider* wheel : car.wheels) {
            EXPECT_TRUE(wheel->isGrounded());
        }
        EXPECT_LT(angleBetween(car.root->transform().rotation(), Quat::euler(0, c.yaw, 0)), 1);
        EXPECT_NEAR(car.root->transform().position().y,
                    0.3f + 0.4f + 0.3f - 1000 * 9.81f / 4 / 35000, 0.03f);

        const Vec3 heading = car.forward();
        const Vec3 start = car.root->transform().position();
        car.body->setVelocity(heading * c.startSpeed);
        car.drive(c.motor, c.brake);
        w.steps(100);
        const float ahead = along(car.root->transform().position() - start, heading);
        const float speed = along(car.body->velocity(), heading);
        EXPECT_GE(ahead, c.minAhead);
        EXPECT_LE(ahead, c.maxAhead);
        EXPECT_GE(speed, c.minSpeed);
        EXPECT_LE(speed, c.maxSpeed);
        EXPECT_NEAR(along(car.root->transform().position() - start, cross(Vec3::up(), heading)), 0,
                    0.05f);
        // Every wheel spins with the ground under it: rpm = v / (2 pi r) * 60, signed.
        for (WheelCollider* wheel : car.wheels) {
            EXPECT_NEAR(wheel->rpm(), speed / (2 * kPi * 0.4f) * 60,
                        0.5f + std::fabs(speed) * 0.5f);
        }
        Vec3 pos;
        Quat rot;
        car.wheels[0]->getWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.4f, 0.02f);  // wheel centre one radius above the ground
    }
}

TEST(PhysicsTest, MotorAndBrakeTogetherActAsTheirDifference) {
    // Bullet's own vehicle drops the brake while the motor pulls: 600 - 300 must drive
    // like 300 alone, not like 600.
    auto run = [](float motor, float brake) {
        Sandbox w;
        w.ground(400);
        Car car = w.car({0, 1, 0});
        w.steps(50);
        car.drive(motor, brake);
        w.steps(100);
        return car.body->velocity().z;
    };
    const float net = run(600, 300);
    const float alone = run(300, 0);
    // Two wheels, 300 N m each over 0.4 m on 1000 kg: 1.5 m/s^2 for 2 s.
    EXPECT_NEAR(alone, 3.0f, 0.3f);
    EXPECT_NEAR(net, alone, 0.05f * alone);
}

TEST(PhysicsTest, BrakeHoldsACarOnASlope) {
    for (float brake : {0.0f, 2000.0f}) {
        SCOPED_TRACE(brake);
        Sandbox w;
        // Ground tilted 8 degrees about X: it falls away towards +Z.
        GameObject* slope = w.ground(100);
        slope->transform().setEulerAngles({8, 0, 0});
        Car car = w.car({0, 1, 0}, 0, 8);
        for (WheelCollider* wheel : car.wheels) {
            wheel->brakeTorque = brake;
        }
        w.steps(50);
        const Vec3 settled = car.root->transform().position();
        w.steps(200);
        const float slid = distance(car.root->transform().position(), settled);
        if (brake > 0) {
            EXPECT_LT(slid, 0.01f);
            EXPECT_LT(car.body->velocity().length(), 0.01f);
        } else {
            EXPECT_GT(slid, 2.0f);
        }
    }
}

TEST(PhysicsTest, SteeringRightTurnsTheCarRight) {
    Sandbox w;
    w.ground();
    Car c = w.car({0, 1, 0});
    w.steps(50);
    c.drive(300, 0);
    c.steer(15);
    w.steps(150);
    const Vec3 p = c.root->transform().position();
    EXPECT_GT(p.z, 2);
    EXPECT_GT(p.x, 0.5f);  // +X is right of +Z
    EXPECT_GT(c.root->transform().eulerAngles().y, 5);
    EXPECT_LT(c.root->transform().eulerAngles().y, 180);
}

TEST(PhysicsTest, ALowerRollInfluenceRollsTheBodyLessInATurn) {
    // The same hard turn; the body's roll (its right axis tilted out of the horizontal) is
    // what the setting changes, and a vehicle tuned low rolls a fraction of one tuned at the
    // contact.
    auto lean = [](float rollInfluence) {
        Sandbox w;
        w.ground();
        Car c = w.car({0, 1, 0});
        for (WheelCollider* wheel : c.wheels) {
            wheel->rollInfluence = rollInfluence;
        }
        w.steps(50);
        c.drive(1500, 0);
        w.steps(100);
        c.steer(25);
        float most = 0;
        for (int i = 0; i < 60; ++i) {
            w.steps(1);
            const float tilt = std::clamp(c.root->transform().right().y, -1.0f, 1.0f);
            most = std::max(most, std::fabs(std::asin(tilt)) * 57.2958f);
        }
        return most;
    };
    const float atContact = lean(1);
    const float low = lean(0.1f);
    EXPECT_GT(atContact, 1.0f) << "a real tyre's side force rolls the body";
    EXPECT_LT(low, atContact * 0.25f);
}

TEST(PhysicsTest, TyresPassNoMoreThanTheirGripToTheGround) {
    // Braking and driving forces end at friction x load: locked wheels skid to a stop at
    // about the grip's deceleration and the car stays level instead of tipping over its nose.
    struct Case {
        const char* name;
        float friction;
        float brake;               // newton-metres on every wheel
        float motor;               // newton-metres on each rear wheel
        float startSpeed;          // metres per second
        float minSpeed, maxSpeed;  // forward speed after 1 s
    };
    const float g = 9.81f;
    const Case cases[] = {
        // 4 x 400 / 0.4 = 4000 N on 1000 kg: 4 m/s^2, well within the grip.
        {"a light brake slows by its torque", 1.2f, 400, 0, 10, 5.7f, 6.3f},
        // Far more torque than grip: the tyres skid at 0.8 g.
        {"locked wheels skid at the grip", 0.8f, 20000, 0, 10, 10 - 0.8f * g * 1.1f,
         10 - 0.8f * g * 0.9f},
        // The rear wheels carry half the weight and what the pull shifts onto them: they
        // pull with at most 0.8 of a good three quarters of it (the torque alone would give
        // 100 m/s^2).
        {"a motor stronger than the grip spins its tyres", 0.8f, 0, 20000, 0, 0.5f,
         0.8f * g * 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox w;
        w.ground(400);
        Car car = w.car({0, 1, 0});
        for (WheelCollider* wheel : car.wheels) {
            wheel->friction = c.friction;
        }
        w.steps(50);
        car.body->setVelocity(car.forward() * c.startSpeed);
        for (WheelCollider* wheel : car.wheels) {
            wheel->brakeTorque = c.brake;
        }
        car.wheels[2]->motorTorque = c.motor;
        car.wheels[3]->motorTorque = c.motor;
        float worstPitch = 0;
        for (int i = 0; i < 50; ++i) {
            w.steps(1);
            worstPitch = std::max(worstPitch, angleBetween(car.root->transform().up(), Vec3::up()));
        }
        const float speed = along(car.body->velocity(), car.forward());
        EXPECT_GE(speed, c.minSpeed);
        EXPECT_LE(speed, c.maxSpeed);
        EXPECT_LT(worstPitch, 6.0f);
        for (WheelCollider* wheel : car.wheels) {
            EXPECT_TRUE(wheel->isGrounded());
        }
    }
}

TEST(PhysicsTest, RollingResistanceSlowsACoastingCarAndNeverPushesItBack) {
    Sandbox w;
    w.ground(400);
    Car car = w.car({0, 1, 0});
    for (WheelCollider* wheel : car.wheels) {
        wheel->rollingResistance = 0.05f;
    }
    w.steps(50);
    car.body->setVelocity(car.forward() * 5);
    w.steps(100);
    // 0.05 g for 2 s takes about 1 m/s off.
    EXPECT_NEAR(along(car.body->velocity(), car.forward()), 5 - 0.05f * 9.81f * 2, 0.15f);
    w.steps(500);
    EXPECT_LT(car.body->velocity().length(), 0.01f);
    const Vec3 stopped = car.root->transform().position();
    w.steps(100);
    EXPECT_LT(distance(car.root->transform().position(), stopped), 0.005f);
}

/// A kerb across the way: flat top `top` deep at `height`, its faces rising over `face`
/// of ground each side, `width` wide; top and faces only, for the wheels to meet.
std::shared_ptr<MeshData> kerbMesh(float height, float top, float face, float width) {
    auto m = std::make_shared<MeshData>();
    const float h = top * 0.5f;
    const float x = width * 0.5f;
    const float zs[4] = {-h - face, -h, h, h + face};
    const float ys[4] = {0, height, height, 0};
    for (int i = 0; i < 4; ++i) {
        m->positions.push_back({-x, ys[i], zs[i]});
        m->positions.push_back({x, ys[i], zs[i]});
    }
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t a = 2 * i;
        m->indices.insert(m->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    return m;
}

TEST(PhysicsTest, AWheelHittingAKerbTallerThanItsTravelLiftsTheBody) {
    // A kerb 0.45 m high and 0.6 m deep; the springs have 0.3 m of travel, some of it taken
    // by the car's weight. Met at 8 m/s, each wheel lifts its end of the car over it as a
    // solid would once its spring is home, instead of passing through the kerb, and a face
    // too steep for a tyre to be pushed back by does not stop the car dead.
    struct Case {
        const char* name;
        float face;  // ground covered by each face: 0 is sheer
    };
    for (const Case& c : {Case{"sheer faces", 0}, Case{"steep faces", 0.1f}}) {
        SCOPED_TRACE(c.name);
        Sandbox w;
        w.ground(400);
        GameObject* kerb = w.scene().createObject("Kerb");
        kerb->transform().setPosition({0, 0, 12});
        if (c.face > 0) {
            kerb->addComponent<MeshCollider>()->mesh = kerbMesh(0.45f, 0.6f, c.face, 20);
        } else {
            kerb->addComponent<BoxCollider>()->size = {20, 0.45f, 0.6f};
            kerb->getComponent<BoxCollider>()->center = {0, 0.225f, 0};
        }
        Car car = w.car({0, 1, 0});
        w.steps(50);
        const float before = car.root->transform().position().y;
        car.body->setVelocity(car.forward() * 8);
        float slowest = 1e9f;
        float highest = before;
        for (int i = 0; i < 100; ++i) {
            w.steps(1);
            slowest = std::min(slowest, along(car.body->velocity(), car.forward()));
            highest = std::max(highest, car.root->transform().position().y);
        }
        EXPECT_GT(car.root->transform().position().z, 15) << "over the kerb";
        EXPECT_GT(highest - before, 0.15f) << "lifted over the kerb";
        EXPECT_GT(slowest, 6.0f) << "the kerb's face did not stop it";
        w.steps(100);
        EXPECT_GT(dot(car.root->transform().up(), Vec3::up()), 0.99f);
        for (WheelCollider* wheel : car.wheels) {
            EXPECT_TRUE(wheel->isGrounded());
        }
    }
}

TEST(PhysicsTest, AntiRollBarsKeepTheBodyFlatterInATurn) {
    // Roll angle of the body in a steady right turn, with and without bars on both axles.
    auto roll = [](float bar, bool turning) {
        Sandbox w;
        w.ground(400);
        Car car = w.car({0, 1, 0});
        for (WheelCollider* wheel : car.wheels) {
            wheel->antiRoll = bar;
            wheel->rollInfluence = 1;  // the side force acts at the contact, as a tyre's does
        }
        w.steps(50);
        car.body->setVelocity(car.forward() * 8);
        car.steer(turning ? 12.0f : 0.0f);
        w.steps(60);
        // Positive when the body leans out of the turn (to the left), as a car does.
        return std::asin(clampf(dot(car.root->transform().right(), Vec3::up()), -1, 1)) * kRad2Deg;
    };
    const float free = roll(0, true);
    const float barred = roll(30000, true);
    EXPECT_GT(free, 1.0f) << "the body leans out of the turn";
    EXPECT_GT(barred, 0.0f);
    EXPECT_LT(barred, free * 0.6f);
    EXPECT_NEAR(roll(30000, false), 0.0f, 0.05f) << "going straight the bars do nothing";
}

// --- determinism ---------------------------------------------------------------------------

/// Hash of every body's pose after each of 1000 steps of a pile of crates and a turning car.
uint64_t runWorld(float motor) {
    Sandbox w;
    w.ground();
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 6; ++i) {
        const float f = static_cast<float>(i);
        GameObject* b = w.box("Crate", {5 + 0.13f * f, 0.6f + 1.1f * f, 0.07f * f}, {1, 1, 1}, 1);
        b->transform().setEulerAngles({0, 11.0f * f, 3});
        bodies.push_back(b);
    }
    Car car = w.car({0, 1, -10});
    car.drive(motor, 0);
    car.steer(12);
    bodies.push_back(car.root);
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (int step = 0; step < 1000; ++step) {
        w.steps(1);
        for (GameObject* b : bodies) {
            const Vec3 p = b->transform().position();
            const Quat q = b->transform().rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
                mix(f);
            }
        }
        mix(car.wheels[2]->rpm());
    }
    return h;
}

TEST(PhysicsTest, SameInputsGiveBitIdenticalWorlds) {
    const uint64_t first = runWorld(300);
    EXPECT_EQ(runWorld(300), first);
    EXPECT_NE(runWorld(301), first);  // and the hash does see a changed input
}

// --- character controller ------------------------------------------------------------------

TEST(PhysicsTest, CharacterControllerStandsOnGroundAndSlidesAlongWalls) {
    Sandbox w;
    w.ground(40);
    w.box("Wall", {2.5f, 1, 0}, {1, 4, 40});
    GameObject* walker = w.scene().createObject("Civilian");
    walker->transform().setPosition({0, 1.5f, 0});
    auto* cc = walker->addComponent<CharacterController>();
    auto* probe = walker->addComponent<ContactProbe>();
    w.steps(1);

    cc->move({0, -1, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(walker->transform().position().y, 1 + cc->skinWidth, 0.01f);
    ASSERT_FALSE(probe->controllerHitNames.empty());
    EXPECT_EQ(probe->controllerHitNames.back(), "Ground");
    EXPECT_GT(probe->controllerHits.back().normal.y, 0.99f);

    // Walking diagonally into the wall: stopped in x, the z part slides on.
    for (int i = 0; i < 20; ++i) {
        cc->move({0.2f, -0.05f, 0.2f});
        w.steps(1);
    }
    const Vec3 p = walker->transform().position();
    EXPECT_NEAR(p.x, 2 - 0.5f - cc->skinWidth, 0.02f);
    EXPECT_NEAR(p.z, 4, 0.05f);
    EXPECT_NEAR(p.y, 1 + cc->skinWidth, 0.02f);
    EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Sides);
    EXPECT_TRUE(cc->isGrounded());
    bool hitWall = false;
    for (const ControllerHit& h : probe->controllerHits) {
        if (h.gameObject && h.gameObject->name() == "Wall") {
            hitWall = true;
            EXPECT_LT(h.normal.x, -0.99f);
        }
    }
    EXPECT_TRUE(hitWall);
}

}  // namespace
