// Particle systems: emission by rate and on demand, life, direction and spread, gravity,
// repeatability from the engine's seed, and collisions reported to both objects.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"

using namespace fg;

namespace {

// 50 frames make one second; the frame counts in the tests are chosen from this.
constexpr float kFrame = 0.02f;

/// Counts particle hits; the counts live in the test, since the object may be destroyed.
class HitCounter : public Component {
    FG_COMPONENT(HitCounter)
public:
    // Must be set before the first hit, since the callback writes through it without a check.
    std::vector<std::string>* log = nullptr;
    bool destroyOnHit = false;
    void onParticleCollision(GameObject& other) override {
        // An entry reads "receiver<other". It is written before the destroy call, so the hit that
        // destroys the object is counted as well.
        log->push_back(gameObject()->name() + "<" + other.name());
        if (destroyOnHit) {
            engine().destroy(gameObject());
        }
    }
};
FG_REFLECT(HitCounter, b) {
    (void)b;
}

// The fixture's engine and helpers serve the last test. The others build an engine of their own
// for each case or run, so that no particles, time or random state carry over.
class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().setQuiet(true); }
    ParticleSystem* emitter(Vec3 pos = {}, Vec3 euler = {}) {
        GameObject* o = engine.activeScene().createObject("Spout");
        o->transform().setPosition(pos);
        o->transform().setEulerAngles(euler);
        return o->addComponent<ParticleSystem>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(kFrame);
        }
    }
    Engine engine;
};

TEST_F(ParticlesTest, EmitsByRateAndOnDemandAndParticlesDieOfAge) {
    struct Case {
        bool emission;
        float rate, lifetime;
        int extra;  // emit(extra) before the frames
        int frames;
        int expected;
    };
    const Case cases[] = {
        {true, 50, 10, 0, 50, 50},                                // 50 per second for one second
        {true, 25, 10, 0, 50, 25},    {false, 50, 10, 0, 50, 0},  // emission off: nothing by rate
        {false, 50, 10, 7, 50, 7},                                // but emit() still works
        {true, 50, 0.5f, 0, 100, 25},                             // steady state: rate x life
        {true, 0, 0.3f, 9, 20, 0},                                // on-demand particles die too
    };
    for (const Case& c : cases) {
        // The pointer difference is the case's index. It works only because c is a reference into
        // the array, not a copy.
        SCOPED_TRACE(&c - cases);
        Engine e;
        e.log().setQuiet(true);
        auto* ps = e.activeScene().createObject("Spout")->addComponent<ParticleSystem>();
        ps->emissionEnabled = c.emission;
        ps->rateOverTime = c.rate;
        ps->startLifetime = c.lifetime;
        // Emitted before the first frame, these particles age through the whole run. In the last
        // case nine of them with 0.3 s to live last about 15 frames and are gone by frame 20.
        ps->emit(c.extra);
        for (int i = 0; i < c.frames; ++i) {
            e.runFrame(kFrame);
        }
        // One particle of slack covers births and deaths that fall on a frame boundary. At 25 per
        // second, for example, a frame is worth only half a particle.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1);
    }
}

TEST_F(ParticlesTest, ParticlesLeaveAlongForwardWithinTheSpreadAndFall) {
    struct Case {
        float spread, gravity;
        Vec3 euler;
        Vec3 forward;
    };
    // Unrotated, a system emits along +Z. A yaw of 90 degrees turns that to +X and a pitch of -90
    // degrees turns it up to +Y. Gravity acts only in the last case, apart from any spread or
    // rotation.
    const Case cases[] = {
        {0, 0, {0, 0, 0}, {0, 0, 1}},
        {0, 0, {0, 90, 0}, {1, 0, 0}},
        {30, 0, {-90, 0, 0}, {0, 1, 0}},
        {0, 1, {0, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        Engine e;
        e.log().setQuiet(true);
        GameObject* o = e.activeScene().createObject("Spout");
        o->transform().setEulerAngles(c.euler);
        auto* ps = o->addComponent<ParticleSystem>();
        // With the rate switched off only the 200 from emit exist, so the count can be checked
        // exactly. They must all outlive the 25 frames, since the default lifetime is left as it
        // is.
        ps->emissionEnabled = false;
        ps->spreadAngle = c.spread;
        ps->gravityModifier = c.gravity;
        ps->startSpeed = 4;
        ps->startSizeMultiplier = 0.3f;
        ps->emit(200);
        for (int i = 0; i < 25; ++i) {
            e.runFrame(kFrame);
        }
        ASSERT_EQ(ps->particleCount(), 200);
        float widest = 0;
        for (const Particle& p : ps->particles()) {
            EXPECT_EQ(p.size, 0.3f);
            // Half a second of flight: the forward part keeps its speed, gravity adds g t.
            Vec3 v = p.velocity;
            // Gravity has taken 9.81 * 0.5 = 4.905 m/s off the vertical speed by now. Adding it
            // back recovers the launch velocity, so one set of checks serves every case.
            v.y += 9.81f * c.gravity * 0.5f;
            // Rounding can push the dot product just past 1, where acos would return NaN.
            const float angle = std::acos(clampf(dot(v.normalized(), c.forward), -1, 1)) * kRad2Deg;
            // The slack is needed even for a straight jet: acos is so steep near 1 that an error
            // of 1e-7 in the dot product already reads as about 0.03 degrees.
            EXPECT_LE(angle, c.spread + 0.05f);
            EXPECT_NEAR(v.length(), 4, 1e-3f);
            widest = std::max(widest, angle);
        }
        // Skipped for a straight jet, whose widest angle may be exactly 0. For 30 degrees some
        // particle must leave at more than 24.
        if (c.spread > 0) {
            EXPECT_GT(widest, c.spread * 0.8f);  // they do spread over the cone
        }
    }
}

TEST_F(ParticlesTest, TheSameSeedGivesTheSameParticles) {
    auto positions = [](uint64_t seed) {
        Engine e;
        e.log().setQuiet(true);
        // Seeded before the system exists, so every random draw of the run starts from the same
        // state.
        e.random().seed(seed);
        auto* ps = e.activeScene().createObject("Spout")->addComponent<ParticleSystem>();
        ps->spreadAngle = 40;
        ps->rateOverTime = 30;
        for (int i = 0; i < 30; ++i) {
            e.runFrame(kFrame);
        }
        std::vector<float> out;
        for (const Particle& p : ps->particles()) {
            out.insert(out.end(), {p.position.x, p.position.y, p.position.z});
        }
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    // This also keeps the check above from passing emptily: if nothing were emitted, or the seed
    // were ignored, both lists would be equal here too.
    EXPECT_NE(positions(7), positions(8));
}

TEST_F(ParticlesTest, CollidingParticlesDieAndTellBothObjects) {
    // The run without collisions is the control: the same jet must then pass through the trolley
    // unreported.
    for (bool collisions : {true, false}) {
        SCOPED_TRACE(collisions);
        Engine e;
        e.log().setQuiet(true);
        Scene& s = e.activeScene();
        std::vector<std::string> hits;
        GameObject* trolley = s.createObject("Trolley");
        // The box is 1 m tall, so its top is at y = -1.5. At 10 m/s the particles cover that in
        // 0.15 s, well within the 20 frames.
        trolley->transform().setPosition({0, -2, 0});
        trolley->addComponent<BoxCollider>()->size = {3, 1, 3};
        // Both counters write to one list, so it also records the order in which the two objects
        // are told.
        trolley->addComponent<HitCounter>()->log = &hits;
        GameObject* spout = s.createObject("Spout");
        spout->transform().setEulerAngles({90, 0, 0});  // forward points down
        auto* ps = spout->addComponent<ParticleSystem>();
        spout->addComponent<HitCounter>()->log = &hits;
        ps->emissionEnabled = false;
        ps->spreadAngle = 0;
        ps->startSpeed = 10;
        ps->collisionEnabled = collisions;
        ps->emit(5);
        for (int i = 0; i < 20; ++i) {
            e.runFrame(kFrame);
        }
        if (collisions) {
            // Each particle hit the trolley's top once: both sides heard of every hit.
            EXPECT_EQ(ps->particleCount(), 0);
            // Five particles, each told to two objects, make ten entries. Asserting guards the
            // indexing below.
            ASSERT_EQ(hits.size(), 10u);
            // The struck object hears of a hit before the object that emitted the particle.
            EXPECT_EQ(hits[0], "Trolley<Spout");
            EXPECT_EQ(hits[1], "Spout<Trolley");
        } else {
            EXPECT_EQ(ps->particleCount(), 5);
            EXPECT_TRUE(hits.empty());
            // 0.4 s at 10 m/s is 4 m, which puts the particles near y = -4 even without gravity,
            // below the box's underside at -2.5.
            EXPECT_LT(ps->particles().front().position.y, -3);  // straight through
        }
    }
}

TEST_F(ParticlesTest, TargetDestroyedByAHitGetsNoMoreHits) {
    std::vector<std::string> hits;
    GameObject* load = engine.activeScene().createObject("Daany");
    load->transform().setPosition({0, 0, 3});
    load->addComponent<SphereCollider>();
    auto* counter = load->addComponent<HitCounter>();
    counter->log = &hits;
    counter->destroyOnHit = true;
    ParticleSystem* ps = emitter();
    ps->emissionEnabled = false;
    // With no spread the three particles fly the same path at the same speed, which is what brings
    // them to the sphere together.
    ps->spreadAngle = 0;
    ps->collisionEnabled = true;
    ps->emit(3);  // all three reach the sphere in the same frame
    frames(40);
    // The first hit destroys the load, so the other two must not be reported to it. The spout has
    // no counter, so the list holds the load's entries alone.
    EXPECT_EQ(hits, std::vector<std::string>{"Daany<Spout"});
}

}  // namespace
