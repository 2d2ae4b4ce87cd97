// One physics step of a farm-sized world through the engine's physics layer, beside raw
// Bullet stepping the same world: a four-wheeled tractor under throttle on a ground box,
// 200 static fence posts and 176 field cells (small triggers) that the tractor drives
// through. The layer's step includes syncing transforms, writing poses back and dispatching
// the trigger entries; both worlds use the same shapes, vehicle and world settings. A second
// pair drives the tractor over rolling ground (a heightfield of 201 x 201 samples, 2 m
// apart) instead of the box. The run ends by printing both times and their ratio for each.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Baseline.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Heightfield.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWheel.h"
#include "platform/physics/PhysicsWorld.h"

using namespace fg;

namespace {

// Both worlds advance by exactly this much per benchmark iteration, so the reported time is the
// cost of one step of 0.02 s.
constexpr float kStep = 0.02f;
// 500 steps of 0.02 s make a run of 10 simulated seconds.
constexpr int kStepsPerRun = 500;  // the tractor goes back to the start after this many
constexpr float kMass = 1000;
constexpr float kRadius = 0.4f;
constexpr float kSuspension = 0.3f;
constexpr float kSpring = 35000;
constexpr float kDamper = 4500;
constexpr float kFriction = 1.2f;
constexpr float kMotor = 300;  // newton-metres on each rear wheel
const Vec3 kChassis{1.8f, 0.8f, 3.6f};
// The front pair (positive z) comes first. stepRawBullet drives wheels 2 and 3 by index while
// stepThroughLayer picks the rear by the sign of z, so a change of order here would power
// different wheels in the two worlds.
const Vec3 kWheels[4] = {
    {-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
// On the flat box the wheel mounts start at 1 - 0.3 = 0.7 m, which is suspension length plus
// radius (0.3 + 0.4), so the wheels just reach the ground at y = 0.
const Vec3 kStart{0, 1, 0};

/// The fence posts and the field cells, shared by both worlds.
struct Layout {
    std::vector<Vec3> posts;
    std::vector<Vec3> cells;
    Layout() {
        // Two fences along z at x = -20 and x = 20, one post a metre from z = -10 to 89. The
        // centre height 0.75 is half of kPost's 1.5, which stands them on y = 0.
        for (int i = 0; i < 100; ++i) {
            posts.push_back({-20, 0.75f, -10 + static_cast<float>(i)});
            posts.push_back({20, 0.75f, -10 + static_cast<float>(i)});
        }
        // The 1 m cells touch each other and cover x from -8 to 8 and z from 9.5 to 20.5. A
        // chassis 1.8 m wide driving straight along x = 0 overlaps the two middle columns, so one
        // pass meets 2 x 11 = 22 cells.
        for (int row = 0; row < 11; ++row) {
            for (int col = 0; col < 16; ++col) {
                cells.push_back(
                    {-7.5f + static_cast<float>(col), 0.5f, 10 + static_cast<float>(row)});
            }
        }
    }
};
/// Rolling ground for the second pair: heights of a few metres over 400 x 400 m, its
/// middle at the origin.
constexpr int kFieldSamples = 201;
constexpr float kFieldSpacing = 2;
// Samples run row by row with x fastest, and x and z count from the field's corner, not its
// middle. The two waves keep each height within 2.5 + 0.8 = 3.3 m of zero. The origin of the world
// is sample (100, 100), at x = z = 200, where the height is about -0.28.
std::vector<float> fieldHeights() {
    std::vector<float> h;
    for (int j = 0; j < kFieldSamples; ++j) {
        for (int i = 0; i < kFieldSamples; ++i) {
            const float x = static_cast<float>(i) * kFieldSpacing;
            const float z = static_cast<float>(j) * kFieldSpacing;
            h.push_back(2.5f * std::sin(0.02f * x) * std::sin(0.017f * z) +
                        0.8f * std::cos(0.05f * x + 0.03f * z));
        }
    }
    return h;
}
// 200 intervals of 2 m, halved: 200 m from the middle to each edge.
const float kFieldHalf = (kFieldSamples - 1) * kFieldSpacing * 0.5f;

// Sizes here and in kChassis are full edge lengths; the raw side halves them, because btBoxShape
// takes half extents.
const Vec3 kPost{0.3f, 1.5f, 0.3f};
const Vec3 kCell{1, 1, 1};

/// What a spray task does on the implement: counts the cells it enters.
class CellCounter : public Component {
    FG_COMPONENT(CellCounter)
public:
    int count = 0;
    void onTriggerEnter(Collider&) override { ++count; }
};
FG_REFLECT(CellCounter, b) {
    b.field("count", &CellCounter::count);
}

// Builds the world as scene objects, then times the scene's physics stepper alone: no engine frame
// runs inside the loop, so component updates and drawing stay out of the figure.
void stepThroughLayer(benchmark::State& state, bool rolling) {
    Engine engine;
    engine.log().setQuiet(true);
    Scene& s = engine.activeScene();
    const Layout layout;
    GameObject* ground = s.createObject("Ground");
    if (rolling) {
        // The heights start at the field's corner, so the object is moved by half a field each way
        // to bring the middle under the tractor.
        ground->transform().setPosition({-kFieldHalf, 0, -kFieldHalf});
        ground->addComponent<HeightfieldCollider>()->heightfield = std::make_shared<Heightfield>(
            kFieldSamples, kFieldSamples, kFieldSpacing, fieldHeights());
    } else {
        // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {400, 1, 400};
    }
    for (Vec3 p : layout.posts) {
        GameObject* o = s.createObject("Post");
        o->transform().setPosition(p);
        o->addComponent<BoxCollider>()->size = kPost;
    }
    for (Vec3 p : layout.cells) {
        GameObject* o = s.createObject("Cell");
        o->transform().setPosition(p);
        auto* c = o->addComponent<BoxCollider>();
        c->size = kCell;
        c->isTrigger = true;
    }
    GameObject* tractor = s.createObject("Tractor");
    tractor->transform().setPosition(kStart);
    auto* rb = tractor->addComponent<Rigidbody>();
    rb->mass = kMass;
    tractor->addComponent<BoxCollider>()->size = kChassis;
    auto* counter = tractor->addComponent<CellCounter>();
    std::vector<WheelCollider*> wheels;
    for (Vec3 at : kWheels) {
        GameObject* w = s.createObject("Wheel", tractor);
        w->transform().setLocalPosition(at);
        auto* wc = w->addComponent<WheelCollider>();
        wc->radius = kRadius;
        wc->suspensionDistance = kSuspension;
        wc->spring = kSpring;
        wc->damper = kDamper;
        wc->friction = kFriction;
        wc->motorTorque = at.z < 0 ? kMotor : 0;
        wheels.push_back(wc);
    }
    FixedStepper& stepper = PhysicsWorld::of(s);
    int n = 0;
    for (auto _ : state) {
        stepper.step(kStep);
        if (++n % kStepsPerRun == 0) {
            state.PauseTiming();
            tractor->transform().setPosition(kStart);
            tractor->transform().setRotation(Quat::identity());
            // Comes after both transform writes, so the body is told of the move once the new pose
            // is complete.
            rb->onTeleported();
            state.ResumeTiming();
        }
    }
    // Counts over the whole loop, restarts included, so it grows with the number of iterations.
    state.counters["cells_entered"] = counter->count;
    // The distance from the last restart, not the total driven. It compares with the raw world's z
    // only if both loops ended at the same step of a run.
    state.counters["z"] = tractor->transform().position().z;
}

void BM_StepThroughLayer(benchmark::State& state) {
    fg::bench::against(state, "BM_StepRawBullet");
    stepThroughLayer(state, false);
}
BENCHMARK(BM_StepThroughLayer)->Unit(benchmark::kMicrosecond);

void BM_StepOnFieldThroughLayer(benchmark::State& state) {
    fg::bench::against(state, "BM_StepOnFieldRawBullet");
    stepThroughLayer(state, true);
}
BENCHMARK(BM_StepOnFieldThroughLayer)->Unit(benchmark::kMicrosecond);

// Builds the same world directly in Bullet. The world keeps plain pointers to what it is given, so
// the order of the declarations matters: the configuration, dispatcher, broadphase and solver come
// before the world and outlive it.
void stepRawBullet(benchmark::State& state, bool rolling) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, -9.81f, 0});
    world.setForceUpdateAllAabbs(false);  // as the layer sets it
    const Layout layout;
    // Declared before the bodies, so each shape is still there when the body using it is
    // destroyed.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto addStatic = [&](Vec3 pos, Vec3 size, bool trigger) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        // Mass 0 makes the body static. With no motion state, its pose is set directly on the
        // body.
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, shapes.back().get());
        bodies.push_back(std::make_unique<btRigidBody>(ci));
        btRigidBody& b = *bodies.back();
        // The pose must be set before the body is added: with forced updates off, Bullet does not
        // refresh the bounds of a resting static body, and one moved later would be found at its
        // old place.
        b.setWorldTransform(btTransform(btQuaternion::getIdentity(), {pos.x, pos.y, pos.z}));
        if (trigger) {
            // Bullet still detects overlaps with such a body but does not push anything away, so
            // the tractor drives through.
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        world.addRigidBody(&b);
    };
    // The heightfield shape reads this vector in place rather than copying it, so the vector must
    // outlive the shape and stay unchanged.
    std::vector<float> heights = fieldHeights();
    std::unique_ptr<btHeightfieldTerrainShape> field;
    std::unique_ptr<btRigidBody> fieldBody;
    if (rolling) {
        // Bullet centres a field on its bounds: its first sample goes to (-half, -half).
        const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        field = std::make_unique<btHeightfieldTerrainShape>(kFieldSamples, kFieldSamples,
                                                            heights.data(), *lo, *hi, 1, false);
        // Samples lie 1 unit apart in the shape, so x and z are stretched to 2 m while heights
        // stay in metres.
        field->setLocalScaling({kFieldSpacing, 1, kFieldSpacing});
        // Prepares height bounds that let ray tests skip parts of the field; the vehicle casts a
        // ray for every wheel in each step.
        field->buildAccelerator();
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, field.get());
        fieldBody = std::make_unique<btRigidBody>(ci);
        // Raising the body by the middle of the height range undoes Bullet's vertical centring.
        // With bounds -3 and 2, a sample of height 2 sits at 2.5 in the shape, and -0.5 + 2.5
        // gives 2 again.
        fieldBody->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), {0, (*lo + *hi) * 0.5f, 0}));
        world.addRigidBody(fieldBody.get());
    } else {
        addStatic({0, -0.5f, 0}, {400, 1, 400}, false);
    }
    for (Vec3 p : layout.posts) {
        addStatic(p, kPost, false);
    }
    for (Vec3 p : layout.cells) {
        addStatic(p, kCell, true);
    }
    btBoxShape chassisBox(btVector3(kChassis.x, kChassis.y, kChassis.z) * 0.5f);
    btCompoundShape compound;
    compound.addChildShape(btTransform::getIdentity(), &chassisBox);
    btVector3 inertia;
    // Taken from the box because a compound shape only estimates inertia from its bounds. About x
    // it is 1000 / 12 x (0.8² + 3.6²), roughly 1133.
    chassisBox.calculateLocalInertia(kMass, inertia);
    btRigidBody chassis(
        btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, &compound, inertia));
    const btTransform start(btQuaternion::getIdentity(), {kStart.x, kStart.y, kStart.z});
    chassis.setWorldTransform(start);
    chassis.setSleepingThresholds(0.1f, 0.1f);
    world.addRigidBody(&chassis);
    btDefaultVehicleRaycaster raycaster(&world);
    btRaycastVehicle::btVehicleTuning tuning;
    btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
    // Axis indices: x is right, y is up and z is forward.
    vehicle.setCoordinateSystem(0, 1, 2);
    for (Vec3 at : kWheels) {
        btWheelInfo& w = vehicle.addWheel({at.x, at.y, at.z}, {0, -1, 0}, {-1, 0, 0}, kSuspension,
                                          kRadius, tuning, at.z > 0);
        // Bullet multiplies suspension forces by the chassis mass, so spring and damper are
        // divided by it first: 35000 / 1000 = 35 and 4500 / 1000 = 4.5.
        w.m_suspensionStiffness = kSpring / kMass;
        w.m_wheelsDampingCompression = w.m_wheelsDampingRelaxation = kDamper / kMass;
        w.m_frictionSlip = kFriction;
        // High enough to act as no limit on the spring force.
        w.m_maxSuspensionForce = 1e9f;
        w.m_maxSuspensionTravelCm = kSuspension * 100;
        w.m_rollInfluence = 0.1f;
    }
    // As an action, the vehicle updates its wheels within every stepSimulation call.
    world.addAction(&vehicle);
    for (int i = 2; i < 4; ++i) {
        // Bullet wants a force, not a torque: 300 / 0.4 = 750 N on each rear wheel. Set once, it
        // stays in effect for all steps.
        vehicle.applyEngineForce(kMotor / kRadius, i);
    }
    int n = 0;
    for (auto _ : state) {
        // With 0 substeps allowed, Bullet takes the whole kStep as one step instead of collecting
        // time, so each iteration does exactly one.
        world.stepSimulation(kStep, 0, kStep);
        if (++n % kStepsPerRun == 0) {
            state.PauseTiming();
            // Moving the body alone would leave it the speed gathered so far, so both velocities
            // are cleared as well.
            chassis.setWorldTransform(start);
            chassis.setInterpolationWorldTransform(start);
            chassis.setLinearVelocity({0, 0, 0});
            chassis.setAngularVelocity({0, 0, 0});
            state.ResumeTiming();
        }
    }
    state.counters["z"] = chassis.getWorldTransform().getOrigin().z();
    // The vehicle, bodies and shapes were declared after the world and are destroyed before it, so
    // they are taken out first; otherwise the world's destructor would meet dangling pointers.
    world.removeAction(&vehicle);
    world.removeRigidBody(&chassis);
    for (auto& b : bodies) {
        world.removeRigidBody(b.get());
    }
    if (fieldBody) {
        world.removeRigidBody(fieldBody.get());
    }
}

void BM_StepRawBullet(benchmark::State& state) {
    stepRawBullet(state, false);
}
BENCHMARK(BM_StepRawBullet)->Unit(benchmark::kMicrosecond);

void BM_StepOnFieldRawBullet(benchmark::State& state) {
    stepRawBullet(state, true);
}
BENCHMARK(BM_StepOnFieldRawBullet)->Unit(benchmark::kMicrosecond);

/// Prints as usual and keeps each benchmark's time per step (the mean, when repeated) for
/// the closing ratio. Both benchmarks report in microseconds.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keyed by the bare function name, which main looks up. With repetitions, the single runs are
    // reported before their aggregates, so the mean overwrites them.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool mean = r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean";
            if (mean || r.run_type == Run::RT_Iteration) {
                microseconds[r.run_name.function_name] = r.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> microseconds;
};

}  // namespace

// Written out in place of BENCHMARK_MAIN because the closing ratios need this reporter's stored
// times.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [what, layerName, rawName] :
         {std::tuple{"one step", "BM_StepThroughLayer", "BM_StepRawBullet"},
          std::tuple{"one step on rolling ground", "BM_StepOnFieldThroughLayer",
                     "BM_StepOnFieldRawBullet"}}) {
        const auto layer = reporter.microseconds.find(layerName);
        const auto raw = reporter.microseconds.find(rawName);
        // A command-line filter can leave out either half of a pair; its line is then skipped.
        if (layer != reporter.microseconds.end() && raw != reporter.microseconds.end()) {
            std::printf("%s: layer %.2f us, raw Bullet %.2f us, layer / raw = %.2f\n", what,
                        layer->second, raw->second, layer->second / raw->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
