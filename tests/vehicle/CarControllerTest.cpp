// The car controller of the vehicle-physics package: on-screen pedals and their desktop
// keys, driving, braking and reversing, the handbrake and its lock, and the damage report
// of hard hits.

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "VehicleRig.h"
#include "platform/store/Store.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "state/Keys.h"
#include "vehicle/CarController.h"
#include "vehicle/PedalButton.h"
#include "vehicle/brakeapply.h"

using namespace fg;
using namespace fg::test;

namespace {

/// Stands in for the vehicle's health manager: notes every damage report.
class HealthProbe : public DamageReceiver {
    FG_COMPONENT(HealthProbe)
public:
    // Holds the magnitudes in order of arrival. Nothing empties it by itself, so a test that
    // checks several hits clears it before each case.
    std::vector<float> hits;
    // Optional and borrowed. When set, each report also lands in this shared list, which lets a
    // test see whether the controller's own event or the damage came first. The list must outlive
    // the reports written to it.
    std::vector<std::string>* journal = nullptr;
    void receiveDamage(float magnitude) override {
        hits.push_back(magnitude);
        if (journal) {
            journal->push_back("damage");
        }
    }
};
FG_REFLECT(HealthProbe, b) {
    (void)b;
}

// A copy of the figures of one collision, taken inside the callback so that they can be compared
// after the frames have run.
struct Seen {
    std::string with;
    float speed;
    int contacts;
};

// Builds a small scene with three pedals, flat ground and one vehicle, all wired to a
// CarController. Tests press pedals either through queued input or by setting `pressing` directly,
// run frames, and then read the controller, the wheel colliders and the probe.
class CarControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().setQuiet(true);
        Scene& s = engine.activeScene();
        GameObject* canvas = s.createObject("Controls");
        canvas->addComponent<Canvas>()->scaleWithScreenSize = false;
        // The button centres are at least 200 apart while each button is given a size of 100, so a
        // tap at one centre cannot land on its neighbour.
        gas = pedal(canvas, "Gas", {1100, 100}, "up", "w");
        brake = pedal(canvas, "Brake", {900, 100}, "down", "s");
        handbrake = pedal(canvas, "Handbrake", {100, 100}, "", "");
        buildGround(s);
        // The callback runs inside buildVehicle, so `car` and `health` are set by the time it
        // returns. The rig's wheels come in the order front left, front right, rear left, rear
        // right, and every index used in the tests relies on that.
        rig = buildVehicle(s, {}, [&](VehicleRig& r) {
            car = r.root->addComponent<CarController>();
            car->frontLeftWheel = r.wheels[0];
            car->frontRightWheel = r.wheels[1];
            car->rearLeftWheel = r.wheels[2];
            car->rearRightWheel = r.wheels[3];
            // Only meshes 0 and 2 are bound, and these are the two that the tyre test looks at.
            car->frontLeftWheelMesh = r.meshes[0];
            car->rearLeftWheelMesh = r.meshes[2];
            car->gasPedal = gas;
            car->brakePedal = brake;
            car->handbrakeButton = handbrake;
            // Its weight low between the wheels, as a real vehicle's: a hard stop on grippy
            // tyres then does not tip it over its nose.
            r.body->setCenterOfMass({0, 0, 0});
            // Tuned for the 200 kg test vehicle.
            car->maxMotorTorque = 100;
            // Pedal and handbrake get different torques on purpose: a wheel's brakeTorque of 200
            // or 1000 then tells which of the two is acting.
            car->maxBrakeTorque = 200;
            car->handbrakeTorque = 1000;
            health = r.root->addComponent<HealthProbe>();
            car->healthManager = health;
        });
        car->speedText = canvas->scene().createObject("Speed", canvas)->addComponent<Text>();
        runFrames(engine, 30);  // settles on its springs
    }

    // Makes one button under the canvas at `at`. The two key names are alternatives, either of
    // which presses the pedal.
    PedalButton* pedal(GameObject* canvas, const char* name, Vec2 at, const char* key1,
                       const char* key2) {
        GameObject* o = canvas->scene().createObject(name, canvas);
        o->addComponent<RectTransform>()->anchorAt({0, 0}, at, {100, 100});
        o->addComponent<Image>();
        auto* p = o->addComponent<PedalButton>();
        p->primaryKey = key1;
        p->secondaryKey = key2;
        return p;
    }

    // Only queues the touch, so a frame must run before the pedal reacts. tapUp passes the same
    // pointer number, 3, so that the release ends this very press.
    void tapDown(PedalButton* p) {
        const Vec2 c = engine.ui().screenRect(*p->gameObject()).center();
        engine.input().queuePointerDown(c.x, c.y, 3);
    }
    void tapUp(PedalButton* p) {
        const Vec2 c = engine.ui().screenRect(*p->gameObject()).center();
        engine.input().queuePointerUp(c.x, c.y, 3);
    }
    // Signed speed of the body, negative in reverse: 5 m/s forward gives 18.
    float kmh() const { return rig.forwardSpeed() * 3.6f; }

    // The pointers below are borrowed from objects in this engine's scene. As the first member it
    // is destroyed after them.
    Engine engine;
    PedalButton* gas = nullptr;
    PedalButton* brake = nullptr;
    PedalButton* handbrake = nullptr;
    VehicleRig rig;
    CarController* car = nullptr;
    HealthProbe* health = nullptr;
};

}  // namespace

TEST_F(CarControllerTest, PedalsArePressedByFingersAndByTheirKeys) {
    struct Case {
        const char* what;
        std::function<void()> down, up;
        PedalButton* pedal;
        // Points to the controller field that the pedal feeds. It is null for the handbrake, whose
        // state is the flag `handbrakeInput` and not a number.
        float CarController::*input;
    };
    Input& in = engine.input();
    const std::vector<Case> cases{
        {"W", [&] { in.queueKeyDown("w"); }, [&] { in.queueKeyUp("w"); }, gas,
         &CarController::throttleInput},
        {"up arrow", [&] { in.queueKeyDown("up"); }, [&] { in.queueKeyUp("up"); }, gas,
         &CarController::throttleInput},
        {"S", [&] { in.queueKeyDown("s"); }, [&] { in.queueKeyUp("s"); }, brake,
         &CarController::brakeInput},
        {"down arrow", [&] { in.queueKeyDown("down"); }, [&] { in.queueKeyUp("down"); }, brake,
         &CarController::brakeInput},
        {"finger on gas", [&] { tapDown(gas); }, [&] { tapUp(gas); }, gas,
         &CarController::throttleInput},
        {"finger on brake", [&] { tapDown(brake); }, [&] { tapUp(brake); }, brake,
         &CarController::brakeInput},
        {"finger on handbrake", [&] { tapDown(handbrake); }, [&] { tapUp(handbrake); }, handbrake,
         nullptr},
    };
    for (const Case& c : cases) {
        c.down();
        runFrames(engine, 1);
        // All three pedals are checked for each input, so a key that also pressed a second pedal
        // would fail here.
        for (PedalButton* p : {gas, brake, handbrake}) {
            EXPECT_EQ(p->pressing, p == c.pedal) << c.what << " on " << p->gameObject()->name();
        }
        if (c.input) {
            EXPECT_EQ(car->*c.input, 1.0f) << c.what;
        } else {
            EXPECT_TRUE(car->handbrakeInput) << c.what;
        }
        c.up();
        runFrames(engine, 1);
        EXPECT_FALSE(c.pedal->pressing) << c.what;
        // One sum covers both inputs: if either were stuck at 1 the result would be 1.
        EXPECT_EQ(car->throttleInput + car->brakeInput, 0.0f) << c.what;
        EXPECT_FALSE(car->handbrakeInput) << c.what;
    }
}

TEST_F(CarControllerTest, DrivesThenBrakesStopsAndReverses) {
    gas->pressing = true;
    runFrames(engine, 180);
    EXPECT_GT(kmh(), 10.0f);
    EXPECT_NEAR(car->speed, kmh(), 0.5f);
    // The display rounds to the nearest whole number and does not cut off: 12.6 reads "13".
    EXPECT_EQ(car->speedText->text, std::to_string(static_cast<int>(std::lround(car->speed))));
    EXPECT_EQ(rig.wheels[2]->motorTorque, 100.0f);
    EXPECT_EQ(rig.wheels[0]->motorTorque, 0.0f) << "rear-wheel drive";

    gas->pressing = false;
    brake->pressing = true;
    // Two frames are enough for the pedal change to reach the wheels and too few for the vehicle
    // to lose its forward speed, which is the state the next checks need.
    runFrames(engine, 2);
    for (WheelCollider* w : rig.wheels) {
        EXPECT_EQ(w->brakeTorque, 200.0f) << "rolling forward the pedal brakes";
        EXPECT_LE(w->motorTorque, 0.0f);
    }
    // Follows the lowest signed speed, since the same held pedal first takes the speed down to
    // zero and then below it.
    float lowest = kmh();
    for (int i = 0; i < 300; ++i) {
        engine.runFrame(kFrame);
        lowest = std::min(lowest, kmh());
    }
    EXPECT_LT(lowest, -5.0f) << "stopped, the pedal reverses";
    EXPECT_EQ(rig.wheels[2]->motorTorque, -100.0f);
    // Both sides are in km/h, with 2 of slack for overshoot: a limit of 20 would allow a lowest
    // value of -22.
    EXPECT_GE(lowest, -car->maxReverseSpeed - 2) << "up to the reverse limit";

    brake->pressing = false;
    runFrames(engine, 420);
    EXPECT_NEAR(kmh(), 0, 0.1f) << "with no pedal it rolls out and stops";
    EXPECT_EQ(car->speedText->text, "0");
}

TEST_F(CarControllerTest, TheHeldHandbrakeStopsTheVehicleAndKeepsItStill) {
    gas->pressing = true;
    runFrames(engine, 150);
    ASSERT_GT(kmh(), 10.0f);
    handbrake->pressing = true;  // held from code, the gas pedal still down
    runFrames(engine, 120);
    for (WheelCollider* w : rig.wheels) {
        // 1000 is the handbrake's torque and not the pedal's 200. The zero motor torque shows that
        // the handbrake wins over the gas pedal, which is still down.
        EXPECT_EQ(w->brakeTorque, 1000.0f);
        EXPECT_EQ(w->motorTorque, 0.0f);
    }
    EXPECT_NEAR(kmh(), 0, 0.1f);
    // The position is compared as well as the speed, because a slow creep could stay inside the
    // speed tolerance and still move the vehicle away over 180 frames.
    const Vec3 stopped = rig.root->transform().position();
    runFrames(engine, 180);
    EXPECT_LT(distance(rig.root->transform().position(), stopped), 0.01f);
}

TEST_F(CarControllerTest, TheParkingLockHoldsTheHandbrakeAfterThePlayerLetsGo) {
    struct Case {
        const char* lock;
        bool held;
    };
    GameObject* lockObject = engine.activeScene().createObject("Lock");
    // This component reads the lock from the store and acts on the button, so the controller sees
    // a held lock simply as a pressed handbrake.
    lockObject->addComponent<brakeapply>()->handbrakee = handbrake->gameObject();
    for (Case c : {Case{"noO", false}, Case{"brakeapply", true}}) {
        engine.store().setString(keys::rrcc_control, c.lock);
        // Both cases begin with a real press, so after the release only the lock value can make a
        // difference.
        tapDown(handbrake);
        runFrames(engine, 30);
        ASSERT_TRUE(car->handbrakeInput);
        tapUp(handbrake);
        engine.input().queueKeyDown("w");
        for (int i = 0; i < 60; ++i) {
            engine.runFrame(kFrame);
            // With the lock set, every frame counts from the first, so even a one-frame gap in the
            // braking fails. Without it, frames 0 and 1 are exempt.
            if (c.held || i >= 2) {  // a let-go reaches the wheels within two frames
                EXPECT_EQ(rig.wheels[2]->brakeTorque == 1000.0f, c.held)
                    << "lock " << c.lock << ", frame " << i;
            }
        }
        EXPECT_EQ(kmh() > 1, !c.held) << c.lock;
        engine.input().queueKeyUp("w");
        // The lock is freed first, then the handbrake is held long enough to stop the vehicle and
        // let go again. Otherwise the next case would start with the speed or the lock of this
        // one.
        engine.store().setString(keys::rrcc_control, "noO");
        handbrake->pressing = true;
        runFrames(engine, 120);
        handbrake->pressing = false;
    }
}

TEST_F(CarControllerTest, ReportsHitsAtTheMinimumForceOrHarderAfterItsOwnEvent) {
    struct Case {
        int contacts;
        Vec3 relative;
        bool reported;
    };
    std::vector<std::string> journal;
    health->journal = &journal;
    // The event and the probe write to the same list, so comparing it with "event", "damage"
    // checks the order as well as the presence of both.
    car->onCollision = [&](const Collision&) { journal.push_back("event"); };
    // The rows sit around a minimum of 5. The vector (3, 4, 0) has length 5 and is reported, so
    // the limit itself counts, while 4.99 is not. A speed of 20 without a contact is not reported
    // either.
    for (Case c :
         {Case{1, {0, 0, -12}, true}, Case{3, {3, 4, 0}, true}, Case{1, {0, 4.99f, 0}, false},
          Case{0, {0, 0, 20}, false}, Case{2, {0.1f, 0, 0}, false}}) {
        journal.clear();
        health->hits.clear();
        Collision hit;
        hit.contacts.resize(static_cast<size_t>(c.contacts));
        hit.relativeVelocity = c.relative;
        // The handler is called directly, without a physics step, so the magnitude is exactly the
        // length of the given vector.
        car->onCollisionEnter(hit);
        SCOPED_TRACE(std::to_string(c.contacts) + " contacts at " +
                     std::to_string(c.relative.length()));
        if (c.reported) {
            EXPECT_EQ(journal, (std::vector<std::string>{"event", "damage"}));
            ASSERT_EQ(health->hits.size(), 1u);
            EXPECT_FLOAT_EQ(health->hits[0], c.relative.length());
        } else {
            EXPECT_EQ(journal, std::vector<std::string>{"event"});
        }
    }
    // A hit at 12 was reported in the first row and must now be ignored. The check below needs
    // `hits` to be empty already, which holds because the last row of the table reports nothing.
    car->minimumCollisionForce = 15;
    Collision hit;
    hit.contacts.resize(1);
    hit.relativeVelocity = {0, 0, 12};
    car->onCollisionEnter(hit);
    EXPECT_TRUE(health->hits.empty()) << "the minimum is a setting";
}

TEST_F(CarControllerTest, HardHitsOnAWallAreReportedWithTheirSpeedAndSoftOnesAreNot) {
    struct Case {
        float speed;
        bool reported;
    };
    for (Case c : {Case{12, true}, Case{3, false}}) {
        SCOPED_TRACE("at " + std::to_string(c.speed) + " m/s");
        GameObject* wall = engine.activeScene().createObject("Wall");
        // The wall is 1 thick along z, so its near face stands at 6 - 0.5 = 5.5, straight ahead of
        // the vehicle.
        wall->transform().setPosition({0, 1, 6});
        wall->addComponent<BoxCollider>()->size = {10, 3, 1};
        std::vector<Seen> seen;
        // Set anew in each round because it refers to that round's own `seen` list.
        car->onCollision = [&](const Collision& k) {
            seen.push_back({k.gameObject->name(), k.relativeSpeed(), k.contactCount()});
        };
        health->hits.clear();
        // Without a pedal the vehicle would otherwise brake itself, and the slow case has to reach
        // the wall at nearly its starting 3 m/s.
        car->idleBrakeTorque = 0;
        rig.body->setVelocity({0, 0, c.speed});
        float before = c.speed;
        for (int i = 0; i < 120 && seen.empty(); ++i) {
            // Taken before each frame, because after the frame with the impact the body already
            // has its changed speed. The loop ends at the first contact or after 120 frames.
            before = rig.forwardSpeed();
            engine.runFrame(kFrame);
        }
        runFrames(engine, 30);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().with, "Wall");
        EXPECT_NEAR(seen.front().speed, before, 0.5f);
        // A vehicle can strike the wall again after the first impact, so the expected reports are
        // worked out from all collisions seen, by the rule of at least one contact and a speed of
        // at least 5.
        std::vector<float> expected;
        for (const Seen& s : seen) {
            if (s.contacts >= 1 && s.speed >= 5) {
                expected.push_back(s.speed);
            }
        }
        EXPECT_EQ(health->hits, expected);
        // Keeps the comparison above from passing with two empty lists in the hard case.
        EXPECT_EQ(!health->hits.empty(), c.reported);
        // Back to the start for the next case.
        engine.destroy(wall);
        rig.root->transform().setPosition({0, 0.8f, 0});
        rig.root->transform().setRotation({});
        // The transform was set directly, so every component of the root is told about the jump
        // before the next frame runs.
        for (const auto& comp : rig.root->components()) {
            comp->onTeleported();
        }
        runFrames(engine, 60);
    }
}

TEST_F(CarControllerTest, TyresSitOnTheirWheelsUntilTheyComeOffWithABodyOfTheirOwn) {
    GameObject* front = rig.meshes[0];
    GameObject* rear = rig.meshes[2];
    // Compares positions only, to within a millimetre. The rotation is fetched because
    // getWorldPose fills in both.
    auto onWheel = [](GameObject* mesh, WheelCollider* wheel) {
        Vec3 p;
        Quat q;
        wheel->getWorldPose(p, q);
        return distance(mesh->transform().position(), p) < 1e-3f;
    };
    EXPECT_TRUE(onWheel(front, rig.wheels[0]));
    EXPECT_TRUE(onWheel(rear, rig.wheels[2]));
    // The rear tyre is knocked off with a body of its own; the front one waits with a body
    // the scene left switched off.
    auto* loose = rear->addComponent<Rigidbody>();
    loose->mass = 20;
    auto* ready = front->addComponent<Rigidbody>();
    // The front tyre has a body too, but a disabled one. It must stay on its wheel, so the mere
    // presence of a Rigidbody is not what frees a tyre.
    ready->setEnabled(false);
    gas->pressing = true;
    runFrames(engine, 60);
    EXPECT_TRUE(onWheel(front, rig.wheels[0])) << "still on its wheel";
    EXPECT_FALSE(onWheel(rear, rig.wheels[2])) << "off: physics moves it now";
    // More than 1 m apart shows that the vehicle has driven away from the tyre, which a gap just
    // over the millimetre of `onWheel` would not.
    EXPECT_GT(distance(rear->transform().position(), rig.wheels[2]->transform().position()), 1);
}
