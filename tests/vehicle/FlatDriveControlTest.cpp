// The tractor's and the harvester's wheel-collider drive: the speed figure, the steering
// authority, the pedal and speed-guard rules, what the two classes do differently, and
// the drive on a flat field.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VehicleRig.h"
#include "platform/audio/Audio.h"
#include "vehicle/HarvesterControlFlat.h"
#include "vehicle/SteeringScriptCS.h"
#include "vehicle/TractorControlFLAT.h"

using namespace fg;
using namespace fg::test;

namespace {

// One drive class under test. `add` attaches it to an object and returns it as the common base, so
// the same test body can run for both classes.
struct DriveKind {
    const char* name;
    std::function<FlatDriveControl*(GameObject&)> add;
};

// Built once and kept until the program ends, so references to its entries stay valid. The order
// matters: some tests take index 0 as the tractor and index 1 as the harvester.
const std::vector<DriveKind>& driveKinds() {
    static const std::vector<DriveKind> kinds{
        {"TractorControlFLAT",
         [](GameObject& o) -> FlatDriveControl* { return o.addComponent<TractorControlFLAT>(); }},
        {"HarvesterControlFlat",
         [](GameObject& o) -> FlatDriveControl* { return o.addComponent<HarvesterControlFlat>(); }},
    };
    return kinds;
}

// Uses the rig order of front left, front right, rear left, rear right for wheels and meshes
// alike. bench() passes a rig in which only the wheels were filled in.
void wire(FlatDriveControl& drive, const VehicleRig& rig) {
    drive.frontLeftWheel = rig.wheels[0];
    drive.frontRightWheel = rig.wheels[1];
    drive.rearLeftWheel = rig.wheels[2];
    drive.rearRightWheel = rig.wheels[3];
    drive.frontLeftMesh = rig.meshes[0];
    drive.frontRightMesh = rig.meshes[1];
    drive.rearLeftMesh = rig.meshes[2];
    drive.rearRightMesh = rig.meshes[3];
}

// Offers two setups. bench() is for calling driveStep by hand with chosen numbers, and field() is
// for running whole frames with physics, where speed and rpm come from the motion itself.
class FlatDriveTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().setQuiet(true); }

    /// A controller with four wheel colliders and no physics body, for single steps.
    FlatDriveControl* bench(const DriveKind& kind) {
        GameObject* o = engine.activeScene().createObject(kind.name);
        FlatDriveControl* d = kind.add(*o);
        VehicleRig rig;
        for (size_t i = 0; i < 4; ++i) {
            rig.wheels[i] =
                engine.activeScene().createObject("w", o)->addComponent<WheelCollider>();
        }
        wire(*d, rig);
        return d;
    }

    /// The vehicle of VehicleRig.h driven by `kind` on the field.
    VehicleRig field(const DriveKind& kind, FlatDriveControl*& drive) {
        buildGround(engine.activeScene());
        return buildVehicle(engine.activeScene(), {}, [&](VehicleRig& r) {
            // `drive` is filled in during the build, so the caller may use it as soon as field()
            // returns.
            drive = kind.add(*r.root);
            wire(*drive, r);
        });
    }

    /// The "Steer" wheel held at `angle` of its 200 degrees.
    void holdSteer(float angle) {
        auto* wheel = engine.activeScene().createObject("Steer")->addComponent<SteeringScriptCS>();
        wheel->wheelBeingHeld = true;
        wheel->wheelAngle = angle;
    }

    Engine engine;
};

}  // namespace

TEST(FlatDriveSpeedFigure, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float value, rounded;
    };
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-1.5f, -2},
                   Case{-0.5f, 0}, Case{-2.5f, -2}, Case{2.49f, 2}, Case{2.51f, 3},
                   Case{-2.51f, -3}, Case{70, 70}}) {
        // Float comparison treats -0 and 0 as equal, so for -0.5 either sign of zero passes.
        EXPECT_EQ(FlatDriveControl::roundHalfToEven(c.value), c.rounded) << c.value;
    }
}

TEST(FlatDriveSpeedFigure, SixTimesRadiusTimesRpmTimesSixtyOverAThousand) {
    struct Case {
        float radius, rpm, figure;
    };
    // The rpm values make the single-precision product land exactly on a half.
    for (Case c : {Case{0.5f, 100, 18},  // 2 pi instead of 6 would give 19
                   Case{0.5f, 8.33333302f, 2}, Case{0.5f, 13.8888893f, 2},
                   Case{0.5f, -8.33333302f, -2}, Case{0.4f, 50, 7}, Case{0.5f, 0, 0}}) {
        EXPECT_EQ(FlatDriveControl::speedFigure(c.radius, c.rpm), c.figure)
            << c.radius << " m at " << c.rpm << " rpm";
    }
}

// The limit falls in a straight line from 10 degrees at rest to 1 degree at 50 m/s and stays
// there. At 25 m/s it is 10 - 9 * 0.5 = 5.5. The wheel fraction then scales it, so half a turn at
// rest gives 5 degrees.
TEST_F(FlatDriveTest, SteeringAuthorityFallsWithBodySpeed) {
    struct Case {
        float bodySpeed, fraction, angle;
    };
    const Case cases[] = {{0, 1, 10},      {25, 1, 5.5f}, {50, 1, 1},   {80, 1, 1},   {0, -1, -10},
                          {25, -1, -5.5f}, {50, -1, -1},  {0, 0.5f, 5}, {12.5f, 0, 0}};
    for (const DriveKind& kind : driveKinds()) {
        // A single controller goes through all rows, so each step has to overwrite the angles left
        // by the one before.
        FlatDriveControl* d = bench(kind);
        for (const Case& c : cases) {
            d->driveStep(0, c.bodySpeed, c.fraction);
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(c.bodySpeed) +
                         " m/s, fraction " + std::to_string(c.fraction));
            EXPECT_NEAR(d->frontLeftWheel->steerAngle, c.angle, 1e-4f);
            EXPECT_NEAR(d->frontRightWheel->steerAngle, c.angle, 1e-4f);
            EXPECT_EQ(d->rearLeftWheel->steerAngle, 0.0f) << "the rear wheels never steer";
            EXPECT_EQ(d->rearRightWheel->steerAngle, 0.0f);
        }
    }
}

// The pedals drive only while the figure lies strictly between -25 and 70: 69 and -24 still give
// torque, 70 and -25 do not. Outside that range a held pedal gives neither drive nor braking, in
// both directions. With no pedal the rear brakes hold with 5 at either figure tried.
TEST_F(FlatDriveTest, PedalsAndSpeedGuardsSetTheRearTorques) {
    enum Pedal { None, Race, Break };
    struct Case {
        Pedal pedal;
        float figure;
        float motor, brake;
    };
    const Case cases[] = {
        {None, 0, 0, 5},    {None, 40, 0, 5},    {Race, 0, 20, 0},   {Race, 69, 20, 0},
        {Race, 70, 0, 0},   {Race, 90, 0, 0},    {Race, -24, 20, 0}, {Race, -25, 0, 0},
        {Break, 0, -20, 0}, {Break, 69, -20, 0}, {Break, 70, 0, 0},  {Break, -24, -20, 0},
        {Break, -25, 0, 0}, {Break, -40, 0, 0},
    };
    for (const DriveKind& kind : driveKinds()) {
        FlatDriveControl* d = bench(kind);
        for (const Case& c : cases) {
            // Calls exactly one of the three pedal methods, so the pedal left over from the
            // previous row never carries into this one.
            c.pedal == Race    ? d->pressGas()
            : c.pedal == Break ? d->pressBrake()
                               : d->releasePedal();
            // The figure is handed in instead of being worked out from wheel rpm, so the limits
            // can be hit exactly. Body speed and steering stay at zero.
            d->driveStep(c.figure, 0, 0);
            SCOPED_TRACE(std::string(kind.name) + " pedal " + std::to_string(c.pedal) +
                         " at figure " + std::to_string(c.figure));
            EXPECT_EQ(d->currentSpeed, c.figure);
            EXPECT_EQ(d->rearLeftWheel->motorTorque, c.motor);
            EXPECT_EQ(d->rearRightWheel->motorTorque, c.motor);
            EXPECT_EQ(d->rearLeftWheel->brakeTorque, c.brake);
            EXPECT_EQ(d->rearRightWheel->brakeTorque, c.brake);
            for (const WheelCollider* front : {d->frontLeftWheel.get(), d->frontRightWheel.get()}) {
                EXPECT_EQ(front->motorTorque, 0.0f) << "the front wheels are never driven";
                EXPECT_EQ(front->brakeTorque, 0.0f) << "nor braked";
            }
        }
    }
}

TEST_F(FlatDriveTest, StartSetsTheCentreOfMassAndTheTractorsEngineSound) {
    struct Case {
        // Refers to an entry of the static list in driveKinds(), which outlives every case.
        const DriveKind& kind;
        float centreY;
        bool sound;
    };
    const AudioClip* clip =
        &engine.audio().addClip(AudioClip::tone("engine", 80, 1, ToneShape::Square));
    for (Case c : {Case{driveKinds()[0], -0.75f, true}, Case{driveKinds()[1], 0.75f, false}}) {
        // Forgets what earlier rounds played. Without it the tractor's engine sound could still
        // count in the harvester's round, which expects silence.
        engine.audio().clear();
        FlatDriveControl* d = nullptr;
        VehicleRig rig = buildVehicle(engine.activeScene(), {}, [&](VehicleRig& r) {
            // The box is shifted on all three axes. The x of 0.25 must survive, while y and z must
            // be replaced by the expected values, which differ from 0.45 and -0.3.
            r.root->getComponent<BoxCollider>()->center = {0.25f, 0.45f, -0.3f};
            auto* sound = r.root->addComponent<AudioSource>();
            sound->clip = clip;
            d = c.kind.add(*r.root);
            wire(*d, r);
        });
        // The controller does its start work within this frame, so neither the centre of mass nor
        // the sound can be checked before it.
        runFrames(engine, 1);
        SCOPED_TRACE(c.kind.name);
        const Vec3 com = rig.body->centerOfMass();
        EXPECT_NEAR(com.x, 0.25f, 1e-5f) << "x is kept";
        EXPECT_FLOAT_EQ(com.y, c.centreY);
        EXPECT_FLOAT_EQ(com.z, 0.5f);
        EXPECT_EQ(engine.audio().startedSince(clip, 0), c.sound);
        // The vehicle goes, and a frame runs, before the next one is built, so the two never stand
        // in the same place.
        engine.destroy(rig.root);
        runFrames(engine, 1);
    }
}

TEST_F(FlatDriveTest, OnlyTheTractorHasTheTestButton) {
    // Two scenes are registered so that arriving in "Level 3" is a choice made by the operation
    // and not the only possible outcome.
    engine.addScene("Start", [](Scene&) {});
    engine.addScene("Level 3", [](Scene&) {});
    EXPECT_EQ(HarvesterControlFlat::staticClassInfo().op("onTest"), nullptr);
    const OpInfo* op = TractorControlFLAT::staticClassInfo().op("onTest", 0);
    ASSERT_NE(op, nullptr);
    FlatDriveControl* tractor = bench(driveKinds()[0]);
    op->call(*tractor, {});
    // The scene is read only after a frame has run, which leaves room for a change that waits for
    // the frame.
    runFrames(engine, 1);
    EXPECT_EQ(engine.activeScene().name(), "Level 3");
}

// Looks each operation up by name and calls it through the table, the way a caller without the C++
// type would. A renamed or unregistered method fails here even though direct calls still compile.
TEST_F(FlatDriveTest, PedalOperationsAreInTheClassTables) {
    for (const DriveKind& kind : driveKinds()) {
        FlatDriveControl* d = bench(kind);
        struct Step {
            const char* op;
            float factor;
        };
        // Leaving comes between the two pedals, so its 0 is a real change from 1 and not just the
        // starting value.
        for (Step s : {Step{"onRace", 1}, Step{"onLeave", 0}, Step{"onBreak", -1}}) {
            const OpInfo* op = d->classInfo().op(s.op, 0);
            ASSERT_NE(op, nullptr) << kind.name << "." << s.op;
            op->call(*d, {});
            EXPECT_EQ(d->pedal, s.factor) << kind.name << "." << s.op;
        }
    }
}

TEST_F(FlatDriveTest, OnTheFieldItStandsBrakedAcceleratesAndReverses) {
    for (const DriveKind& kind : driveKinds()) {
        SCOPED_TRACE(kind.name);
        FlatDriveControl* d = nullptr;
        VehicleRig rig = field(kind, d);
        WheelCollider* rl = rig.wheels[2];
        // All four wheels must turn the way the body moves. Speeds up to 0.05 m/s are left out,
        // since around a standstill the sign can flip without meaning anything.
        auto checkRpmSign = [&] {
            const float v = rig.forwardSpeed();
            if (std::fabs(v) > 0.05f) {
                for (const WheelCollider* w : rig.wheels) {
                    EXPECT_EQ(w->rpm() > 0, v > 0) << "rpm " << w->rpm() << " at " << v << " m/s";
                }
            }
        };

        runFrames(engine, 30);  // settles on its springs
        const float restZ = rig.root->transform().position().z;
        runFrames(engine, 90);
        EXPECT_NEAR(rig.root->transform().position().z, restZ, 0.01f) << "no pedal: it stands";
        EXPECT_EQ(rl->brakeTorque, 5.0f);

        d->pressGas();
        for (int i = 0; i < 120; ++i) {
            engine.runFrame(kFrame);
            checkRpmSign();
        }
        EXPECT_GT(rig.forwardSpeed(), 0.5f);
        EXPECT_GT(rig.root->transform().position().z, restZ + 0.4f);
        EXPECT_GT(d->currentSpeed, 0.0f);

        d->pressBrake();
        // The vehicle still rolls forward when the pedal changes, so the lowest signed speed over
        // the whole run is what shows that it went backwards.
        float lowest = rig.forwardSpeed();
        for (int i = 0; i < 400; ++i) {
            engine.runFrame(kFrame);
            checkRpmSign();
            lowest = std::min(lowest, rig.forwardSpeed());
        }
        EXPECT_LT(lowest, -0.5f) << "the brake pedal pulls it backwards";
        EXPECT_LT(d->currentSpeed, 0.0f);
        EXPECT_LT(rl->rpm(), 0.0f);

        d->releasePedal();
        // The released pedal brakes with a torque of only 5, so it takes many frames to come to
        // rest.
        runFrames(engine, 1500);
        EXPECT_NEAR(rig.forwardSpeed(), 0, 0.01f) << "released, the brakes stop it";
        engine.destroy(rig.root);
        // field() makes a new ground for every class, so the old one has to go as well.
        engine.destroy(engine.find("Ground"));
        runFrames(engine, 1);
    }
}

TEST_F(FlatDriveTest, FrontWheelsFollowTheSteeringWheelAndMeshesTurnWithTheirColliders) {
    for (const DriveKind& kind : driveKinds()) {
        SCOPED_TRACE(kind.name);
        // Made anew for each class and removed by name at the end of the round.
        holdSteer(100);  // half of full lock to the right
        FlatDriveControl* d = nullptr;
        VehicleRig rig = field(kind, d);
        d->pressGas();
        float spin = 0;  // degrees the rear mesh has turned
        for (int i = 0; i < 480; ++i) {
            engine.runFrame(kFrame);
            // Adds up the turn expected from the rear mesh. The division by 120 means that a
            // collider at 60 rpm turns its mesh by 180 degrees per second.
            spin += rig.wheels[2]->rpm() / 120.0f * 360.0f * kFrame;
            // Rotations are compared as quaternions, so the growing sum needs no wrapping: 370
            // degrees describes the same pose as 10.
            const Quat rear = Quat::angleAxis(spin, Vec3::right());
            EXPECT_LT(angleBetween(rig.meshes[2]->transform().localRotation(), rear), 0.5f);
            // However far the front mesh has spun, it points where its collider steers.
            const float steer = rig.wheels[0]->steerAngle;
            // Spinning about the axle leaves the axle's direction unchanged, so only steering can
            // move it. The dot product of the two unit vectors is 1 when they agree, and the
            // tolerance of 1e-4 allows a little under one degree.
            const Vec3 axle = rig.meshes[0]->transform().localRotation() * Vec3::right();
            const Vec3 wanted = Quat::euler(0, steer, 0) * Vec3::right();
            EXPECT_NEAR(dot(axle, wanted), 1.0f, 1e-4f) << "frame " << i;
        }
        EXPECT_GT(spin, 270.0f) << "the meshes spun through their Euler flips";
        // Half the limit, since the wheel is held at 100 of 200 degrees. The limit is taken at the
        // present speed and the angle was set during the last frame, hence the small tolerance.
        const float limit = d->steerLimit(rig.body->velocity().length());
        EXPECT_NEAR(rig.wheels[0]->steerAngle, limit * 0.5f, 0.05f);
        EXPECT_NEAR(rig.wheels[1]->steerAngle, limit * 0.5f, 0.05f);
        // An angle above 4.5 means a limit above 9 degrees, so the comparisons above cannot pass
        // with everything near zero.
        EXPECT_GT(rig.wheels[0]->steerAngle, 4.5f);
        engine.destroy(rig.root);
        engine.destroy(engine.find("Ground"));
        engine.destroy(engine.find("Steer"));
        runFrames(engine, 1);
    }
}
