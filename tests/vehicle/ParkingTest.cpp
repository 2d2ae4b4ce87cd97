// The parking zone's handbrake lock and civilian flags, and the lock holding the
// handbrake button down.

#include <gtest/gtest.h>

#include <string>

#include "VehicleRig.h"
#include "platform/store/Store.h"
#include "state/Keys.h"
#include "state/SharedState.h"
#include "vehicle/ParkingManager.h"
#include "vehicle/PedalButton.h"
#include "vehicle/brakeapply.h"

using namespace fg;
using namespace fg::test;

namespace {

// Gives every test a running engine with one parking zone around the origin. Vehicles are placed
// outside it and moved in by hand.
class ParkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.log().setQuiet(true);
        Scene& s = engine.activeScene();
        GameObject* zoneObject = s.createObject("Parking");
        // Switched off while it is put together, so the collider already has its trigger flag and
        // size when the zone becomes active.
        zoneObject->setActive(false);
        auto* box = zoneObject->addComponent<BoxCollider>();
        box->isTrigger = true;
        // Centred on the origin, the zone reaches from -2 to 2 on each axis. A vehicle waiting at
        // x = 30 is 2 wide and so covers 29 to 31, far outside.
        box->size = {4, 4, 4};
        zone = zoneObject->addComponent<ParkingManager>();
        zoneObject->setActive(true);
    }

    /// A kinematic vehicle with `tag` standing well outside the zone.
    GameObject* vehicle(const std::string& tag) {
        GameObject* v = engine.activeScene().createObject("Arriving");
        v->setActive(false);
        v->setTag(tag);
        v->transform().setPosition({30, 0, 0});
        // Kinematic, so it moves only when a test sets its position. There is no ground here for
        // it to rest on.
        v->addComponent<Rigidbody>()->isKinematic = true;
        v->addComponent<BoxCollider>()->size = {2, 2, 4};
        v->setActive(true);
        return v;
    }

    std::string lock() { return engine.store().getString(keys::rrcc_control); }

    Engine engine;
    ParkingManager* zone = nullptr;
};

}  // namespace

TEST_F(ParkingTest, ClearsTheFlagsWhenCreatedAndFreesTheHandbrakeAtStart) {
    // The fixture's own zone is removed first, so any reset seen below must come from the new one.
    engine.destroy(zone->gameObject());
    runFrames(engine, 1);
    // These flags are static and outlive any single zone, so a value left by an earlier one would
    // remain unless creation cleared it.
    ParkingManager::bahrcivilian = true;
    ParkingManager::iscivilianwalk = true;
    engine.store().setString(keys::rrcc_control, "brakeapply");
    GameObject* o = engine.activeScene().createObject("Parking2");
    o->addComponent<ParkingManager>();
    // Checked before any frame runs: the flags are cleared on creation itself, whereas the lock is
    // only expected to be free after the first frame.
    EXPECT_FALSE(ParkingManager::bahrcivilian);
    EXPECT_FALSE(ParkingManager::iscivilianwalk);
    runFrames(engine, 1);
    EXPECT_EQ(lock(), "noO");
}

TEST_F(ParkingTest, ABusLocksTheHandbrakeThenRaisesTheFlagsAtHalfASecondAndPointNine) {
    runFrames(engine, 5);
    GameObject* bus = vehicle("Bus");
    runFrames(engine, 5);
    ASSERT_FALSE(zone->parkingbrake);
    ASSERT_EQ(lock(), "noO");

    bus->transform().setPosition({0, 0, 0});
    // Negative until the zone notices the bus. After that it is the engine time from which both
    // delays are measured.
    double arrived = -1;
    // The run has to last past the second delay of 0.9 s, which 90 frames do if a frame is longer
    // than 0.01 s.
    for (int i = 0; i < 90; ++i) {
        engine.runFrame(kFrame);
        const double now = engine.time().time;
        if (arrived < 0 && zone->parkingbrake) {
            arrived = now;
            EXPECT_EQ(lock(), "brakeapply");
            EXPECT_LE(i, 1) << "the zone reacts in the step the bus enters";
        }
        if (arrived < 0) {
            continue;
        }
        const double since = now - arrived;
        SCOPED_TRACE("at " + std::to_string(since) + " s after the bus arrived");
        // Each flag must be down before its time and up soon after it, with nothing checked in
        // between. That gap is one frame for the first flag and two for the second, and 1e-6
        // absorbs rounding in the summed time.
        if (since < 0.5 - 1e-6) {
            EXPECT_FALSE(ParkingManager::bahrcivilian);
        }
        if (since > 0.5 + kFrame + 1e-6) {
            EXPECT_TRUE(ParkingManager::bahrcivilian);
        }
        if (since < 0.9 - 1e-6) {
            EXPECT_FALSE(ParkingManager::iscivilianwalk);
        }
        if (since > 0.9 + 2 * kFrame + 1e-6) {
            EXPECT_TRUE(ParkingManager::iscivilianwalk);
        }
    }
    // Had the bus never been noticed, the loop would have skipped every timing check, so this
    // makes that a failure.
    EXPECT_GE(arrived, 0.0);
    EXPECT_TRUE(ParkingManager::iscivilianwalk);
}

TEST_F(ParkingTest, OtherTagsPassThroughWithoutEffect) {
    // A tag in lower case and one with an extra character are both refused, so the match has to be
    // exact.
    for (const char* tag : {"Untagged", "bus", "Tractor", "Bus2"}) {
        GameObject* v = vehicle(tag);
        runFrames(engine, 2);
        v->transform().setPosition({0, 0, 0});
        // As many frames as in the bus test, so a flag raised late would still be caught.
        runFrames(engine, 90);
        EXPECT_FALSE(zone->parkingbrake) << tag;
        EXPECT_EQ(lock(), "noO") << tag;
        EXPECT_FALSE(ParkingManager::bahrcivilian) << tag;
        EXPECT_FALSE(ParkingManager::iscivilianwalk) << tag;
        engine.destroy(v);
        runFrames(engine, 1);
    }
}

TEST(BrakeapplyTest, HoldsTheHandbrakeButtonWhileTheLockIsSet) {
    struct Case {
        const char* lock;
        bool held;
    };
    for (Case c : {Case{"noO", false}, Case{"", false}, Case{"brakeapplyy", false},
                   Case{"brakeapply", true}}) {
        // A new engine for each case, so no lock value or pedal state carries over.
        Engine engine;
        engine.log().setQuiet(true);
        GameObject* button = engine.activeScene().createObject("Handbrake");
        auto* pedal = button->addComponent<PedalButton>();
        engine.activeScene().createObject("Lock")->addComponent<brakeapply>()->handbrakee = button;
        engine.store().setString(keys::rrcc_control, c.lock);
        for (int i = 0; i < 10; ++i) {
            // Released before every frame, so the button is down afterwards only if the lock
            // pressed it again within that same frame.
            pedal->OnRelease();      // the player lets go in every frame
            engine.runFrame(0.02f);  // one physics step each
            EXPECT_EQ(pedal->pressing, c.held) << "lock '" << c.lock << "' frame " << i;
        }
    }
}
