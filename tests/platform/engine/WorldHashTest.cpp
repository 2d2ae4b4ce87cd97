// The world hash: what a player could tell apart changes it, the last bits of a float and
// the identity of objects in memory do not.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WorldHash.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"

using namespace fg;

namespace {

/// A small world: a yard with a tractor (a body) and two crates, and a key in the store.
struct Yard {
    // Declared ahead of the pointers below, which point at objects that the engine's scene
    // creates. They stay null until the scene builder in the constructor has run.
    Engine engine;
    GameObject* tractor = nullptr;
    GameObject* crateA = nullptr;
    GameObject* crateB = nullptr;
    Rigidbody* body = nullptr;

    // The scene builder captures this and writes the pointers through it, so a Yard has to stay at
    // the address where it was constructed. The tests keep it as a local or behind a unique_ptr
    // and never copy or move it.
    Yard() {
        engine.log().setQuiet(true);
        engine.addScene("Yard", [this](Scene& s) {
            GameObject* yard = s.createObject("Yard");
            tractor = s.createObject("Tractor", yard);
            tractor->transform().setPosition({10, 0.5f, -4});
            tractor->transform().setEulerAngles({0, 90, 0});
            body = tractor->addComponent<Rigidbody>();
            // With gravity on, the frames of 1/60 s and 1/30 s in the second test would give the
            // two tractors different speeds, and the hashes compared there would differ.
            body->useGravity = false;
            crateA = s.createObject("Crate", yard);
            crateA->transform().setPosition({1, 0, 1});
            // Same name and same parent as the first crate, so only the position, x = 2 instead of
            // x = 1, tells the two apart.
            crateB = s.createObject("Crate", yard);
            crateB->transform().setPosition({2, 0, 1});
        });
        engine.loadScene(0);
        engine.runFrame(0.0f);
        // Two cases build on this entry: one changes the number to 101, the other stores the text
        // "100" under the same key.
        engine.store().setInt("totalCash", 100);
    }
    // Computed afresh on each call, so a change made between two calls shows in the second result.
    uint64_t hash() { return worldHash(engine); }
};

TEST(WorldHashTest, WhatAPlayerCouldTellApartChangesTheHash) {
    struct Case {
        const char* what;
        std::function<void(Yard&)> change;
        bool changes;
    };
    // Position, angle and speed each appear twice, once above and once below what the hash
    // resolves: 2 mm against 0.1 mm, 0.02 against 0.001 degrees, 1 cm/s against 0.1 mm/s. Changing
    // the rounding in the hash is fine as long as it still falls between each pair.
    const Case cases[] = {
        {"moved 2 mm",
         [](Yard& y) {
             y.crateA->transform().setPosition({1.002f, 0, 1});
         },
         true},
        {"turned 0.02 degrees",
         [](Yard& y) {
             y.tractor->transform().setEulerAngles({0, 90.02f, 0});
         },
         true},
        {"hidden", [](Yard& y) { y.crateB->setActive(false); }, true},
        {"renamed", [](Yard& y) { y.crateB->setName("Barrel"); }, true},
        {"a new object", [](Yard& y) { y.engine.activeScene().createObject("Hay"); }, true},
        {"a body rolling at 1 cm/s",
         [](Yard& y) {
             // No frame runs between the change and the second hash, so the tractor has not moved
             // yet and the velocity alone must make the difference.
             y.body->setVelocity({0, 0, 0.01f});
         },
         true},
        {"a body turning at 0.1 degree/s",
         [](Yard& y) {
             // The angular velocity is in radians per second: 0.1 divided by 57.2958 degrees per
             // radian is about 0.00175.
             y.body->setAngularVelocity({0, 0.1f / 57.2958f, 0});
         },
         true},
        {"a key's value", [](Yard& y) { y.engine.store().setInt("totalCash", 101); }, true},
        {"a new key", [](Yard& y) { y.engine.store().setString("name", ""); }, true},
        {"the same number as text", [](Yard& y) { y.engine.store().setString("totalCash", "100"); },
         true},
        {"moved a tenth of a millimetre",
         [](Yard& y) {
             y.crateA->transform().setPosition({1.0001f, 0, 1});
         },
         false},
        {"turned a thousandth of a degree",
         [](Yard& y) {
             y.tractor->transform().setEulerAngles({0, 90.001f, 0});
         },
         false},
        {"a body creeping at a tenth of a millimetre a second",
         [](Yard& y) {
             y.body->setVelocity({0, 0, 0.0001f});
         },
         false},
        {"a zero that is negative",
         [](Yard& y) {
             // -0.0f compares equal to 0 but has another sign bit, so hashing the raw bytes of the
             // float would tell them apart.
             y.crateA->transform().setPosition({1, -0.0f, 1});
         },
         false},
        {"a full turn more",
         [](Yard& y) {
             // The crate was never turned, so this is 0.0001 degrees short of where it already
             // stands. As a quaternion it lies close to minus the identity, which is the same
             // rotation with its signs flipped, and the hash has to treat both signs alike.
             y.crateA->transform().setEulerAngles({0, 359.9999f, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new yard for each case keeps one change from leaking into the next.
        Yard y;
        const uint64_t before = y.hash();
        EXPECT_EQ(y.hash(), before) << "asking twice gives the same";
        c.change(y);
        EXPECT_EQ(y.hash() != before, c.changes);
    }
}

TEST(WorldHashTest, TheSameWorldBuiltTwiceHashesTheSameWhereverItLives) {
    // The second yard's objects have other ids and addresses; its hash is the same.
    auto first = std::make_unique<Yard>();
    // Both yards are alive at the same time, so the second cannot be given the memory of the
    // first.
    auto second = std::make_unique<Yard>();
    EXPECT_NE(first->tractor->id(), second->tractor->id());
    EXPECT_EQ(first->hash(), second->hash());
    // Time is not in the hash: a still world a frame later, at another frame time, is the same.
    first->engine.runFrame(1.0f / 60);
    second->engine.runFrame(1.0f / 30);
    EXPECT_EQ(first->hash(), second->hash());
}

TEST(WorldHashTest, HexRoundTripsAndRefusesWhatIsNoHash) {
    EXPECT_EQ(hashHex(0), "0000000000000000");
    EXPECT_EQ(hashHex(0x0123456789abcdefull), "0123456789abcdef");
    EXPECT_EQ(parseHashHex("0123456789ABCDEF"), 0x0123456789abcdefull);
    EXPECT_EQ(parseHashHex("ff"), 0xffull);
    // In turn: nothing at all, letters that are no hex digits, a prefix, 17 digits where 64 bits
    // hold 16, and a space in the middle.
    for (const char* bad : {"", "xyz", "0x12", "12345678901234567", "12 3"}) {
        EXPECT_FALSE(parseHashHex(bad)) << bad;
    }
}

}  // namespace
