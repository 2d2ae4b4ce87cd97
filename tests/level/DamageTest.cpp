// Vehicle damage and hazards: health arithmetic and display, the wreck and its one-second
// failure report, the camera shake, the civilian-hit detector and the props that blow up.

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "level/CameraShake.h"
#include "level/EXPLOXION.h"
#include "level/GameManager.h"
#include "level/HealthManager.h"
#include "level/civiliancollisions.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "state/Keys.h"
#include "state/SharedState.h"
#include "support/TestGame.h"

using namespace fg;

namespace {

// Builds small scenes in code, steps the engine in frames of 1/60 s and checks what hits, shakes
// and blasts leave behind. buildVehicle() makes the vehicle scene, Rig loads it into a fresh
// engine, and DamageTest lends a Rig to the fixture tests. A test sets component fields or calls
// receiveDamage() directly, then runs frames so that delayed and physical effects can happen. The
// failure reason travels through the store under keys::innocentinjured: the wreck writes it, and
// the props in the hazard tests react to it.
constexpr float kFrame = 1.0f / 60;
constexpr float kForce = 5;  // impulse on unit-mass parts: 5 m/s

/// A vehicle ready to be wrecked: body above it, a tire on each side facing opposite ways
/// (so each one's own left points outwards), exhaust, blast, smoke, bar, a shaken camera,
/// and sounds both under "All Audio Sources" and elsewhere.
void buildVehicle(Scene& s) {
    // Four sources cover the cases of the wreck's muting: the root itself, an active child, an
    // inactive child and one outside the root. The first two are expected to fall silent, the
    // other two to stay as they were.
    GameObject* sounds = s.createObject("All Audio Sources");
    sounds->addComponent<AudioSource>();
    s.createObject("Music", sounds)->addComponent<AudioSource>();
    GameObject* off = s.createObject("Off", sounds);
    off->addComponent<AudioSource>();
    off->setActive(false);
    s.createObject("Horn")->addComponent<AudioSource>();

    GameObject* camera = s.createObject("Camera");
    auto* shake = s.createObject("Shaker", camera)->addComponent<CameraShake>();
    GameObject* bar = s.createObject("Bar");

    GameObject* v = s.createObject("Vehicle");
    v->addComponent<Rigidbody>();
    v->addComponent<BoxCollider>();
    auto* hm = v->addComponent<HealthManager>();
    GameObject* body = s.createObject("Body", v);
    body->transform().setLocalPosition({0, 3, 0});
    GameObject* left = s.createObject("TireL", v);
    left->transform().setLocalPosition({-3, 0, 0});
    GameObject* right = s.createObject("TireR", v);
    right->transform().setLocalPosition({3, 0, 0});
    // Half a turn about y makes this tire's own left point to +x, while TireL's points to -x, so
    // the two are expected to fly apart.
    right->transform().setLocalEulerAngles({0, 180, 0});
    GameObject* blast = s.createObject("Blast", v);
    blast->transform().setLocalEulerAngles({90, 0, 0});  // up lies flat, so gravity is aside
    blast->setActive(false);
    GameObject* smoke = s.createObject("Smoke", v);
    auto* ps = smoke->addComponent<ParticleSystem>();
    // The rate starts at 0, so whatever smoke a test reads later was set by damage.
    ps->rateOverTime = 0;

    hm->healthBar = bar;
    hm->carBody = body;
    hm->tyres = {left, right};
    hm->cameraShake = shake;
    hm->smoke = ps;
    hm->oilExplosion = blast;
    hm->bodyExplosionForce = kForce;
    hm->exhaust = s.createObject("Exhaust", v);
}

/// One engine running the vehicle scene; a fresh one per table row.
class Rig {
public:
    // buildVehicle() leaves currentHealth, audioSources and body unset; by the end of this one
    // frame they are expected to be filled in, so a test must not load the scene and skip the
    // frame.
    Rig() {
        engine.addScene("GP1", buildVehicle);
        engine.loadScene(0);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.runFrame(kFrame);
        }
    }
    // The true lets the lookup reach inactive objects, which the tests need for the blast before
    // the wreck and the exhaust after it.
    GameObject* obj(const char* path) { return engine.find(path, true); }
    HealthManager& hm() { return *engine.findObjectOfType<HealthManager>(); }
    float barFill() { return obj("Bar")->transform().localScale().x; }
    float smokeRate() { return obj("Vehicle/Smoke")->getComponent<ParticleSystem>()->rateOverTime; }
    std::string reason() { return engine.store().getString(keys::innocentinjured); }
    // At the default factor of 0.5 a hit of 1000 takes 500 off 100 health, far past zero.
    // ASSERT_TRUE needs a function returning void and leaves just this helper, so the calling test
    // carries on after a failure here.
    void wreck() {
        hm().receiveDamage(1000);
        ASSERT_TRUE(hm().dead);
    }
    // Must stay declared before engine: members are initialised in declaration order, and the
    // reference binds to a part of game.
    fg::testing::TestGame game;
    Engine& engine = game.engine;
};

// GoogleTest makes a new fixture object for each test, so each one gets its own engine and scene
// from Rig's constructor and no SetUp() is needed.
class DamageTest : public ::testing::Test, public Rig {};

TEST_F(DamageTest, StartFindsTheSoundsAndTheVehicleBody) {
    EXPECT_EQ(hm().currentHealth, 100.0f);
    EXPECT_EQ(hm().audioSources.get(), obj("All Audio Sources"));
    EXPECT_EQ(hm().body.get(), obj("Vehicle")->getComponent<Rigidbody>());
}

TEST(HealthTest, CollisionsWearHealthDownAndTheDisplayFollows) {
    struct Case {
        float maxHealth, factor;
        std::vector<float> hits;
        float health, bar, smoke;
        bool wrecked;
    };
    // Health is the maximum less factor times each hit, the bar is health over maximum, and smoke
    // is 20 times the lost share. For hits 10 and 40 at factor 0.5: 100 - 5 - 20 = 75, bar 0.75,
    // smoke 20 * 0.25 = 5. Below zero the health keeps its value, as in the last row's -50, while
    // the bar stops at 0 and the smoke at 20.
    const Case cases[] = {
        {100, 0.5f, {10}, 95, 0.95f, 1, false}, {100, 0.5f, {10, 40}, 75, 0.75f, 5, false},
        {200, 1, {50}, 150, 0.75f, 5, false},   {100, 0.5f, {199}, 0.5f, 0.005f, 19.9f, false},
        {100, 0.5f, {200}, 0, 0, 20, true},  // exactly 0 wrecks
        {100, 0.5f, {150, 50}, 0, 0, 20, true}, {100, 0.5f, {300}, -50, 0, 20, true},
    };
    for (const Case& c : cases) {
        Rig rig;
        HealthManager& h = rig.hm();
        h.maxHealth = c.maxHealth;
        // The first frame has already set the health to 100, so it has to be raised together with
        // the maximum; otherwise the row with 200 would end at 50 instead of 150.
        h.currentHealth = c.maxHealth;
        h.damageFactor = c.factor;
        for (float m : c.hits) {
            h.receiveDamage(m);
        }
        SCOPED_TRACE(::testing::Message() << "max " << c.maxHealth << " hits " << c.hits.size());
        EXPECT_NEAR(h.currentHealth, c.health, 1e-4f);
        EXPECT_NEAR(rig.barFill(), c.bar, 1e-5f);
        EXPECT_NEAR(rig.smokeRate(), c.smoke, 1e-4f);
        EXPECT_EQ(h.dead, c.wrecked);
    }
}

TEST_F(DamageTest, ScriptsAndButtonsReachTheDamageByItsGameName) {
    // The lookup goes by name and argument count, so this exact spelling has to stay registered
    // even if the C++ method is called something else. A speed of 10 at the default factor of 0.5
    // costs 5 health, hence 95.
    const OpInfo* op = hm().classInfo().op("OnDemageReceiver", 1);
    ASSERT_NE(op, nullptr);
    const Value speed = 10.0f;
    EXPECT_TRUE(op->call(hm(), std::span<const Value>(&speed, 1)));
    EXPECT_FLOAT_EQ(hm().currentHealth, 95);
}

TEST_F(DamageTest, TheWreckIsReportedOneSecondLaterNotAtOnce) {
    // A known value goes in first, so a report made at once by the wreck would show as a change.
    // The two checks at 0.9 s and 1.1 s leave a few frames of slack on either side of the second.
    engine.store().setString(keys::innocentinjured, "no");
    wreck();
    EXPECT_EQ(reason(), "no");
    EXPECT_FALSE(GameManager::gameover);
    frames(54);  // 0.9 s
    EXPECT_EQ(reason(), "no");
    EXPECT_FALSE(GameManager::gameover);
    frames(12);  // 1.1 s
    EXPECT_EQ(reason(), "healthfinished");
    EXPECT_TRUE(GameManager::gameover);
}

TEST_F(DamageTest, AfterTheWreckFurtherHitsChangeNothing) {
    wreck();
    const float health = hm().currentHealth;
    hm().receiveDamage(50);
    hm().receiveDamage(5);
    EXPECT_EQ(hm().currentHealth, health);
    // A second run of the wreck would add another body and collider to the parts, so a count of
    // one shows that the later hits did not repeat it.
    EXPECT_EQ(obj("Vehicle/Body")->getComponents<Rigidbody>().size(), 1u);
    EXPECT_EQ(obj("Vehicle/TireL")->getComponents<BoxCollider>().size(), 1u);
    frames(70);
    // 70 frames are about 1.17 s, so the report has been made by now. Putting "no" back makes a
    // repeat during the next 70 frames visible.
    engine.store().setString(keys::innocentinjured, "no");
    frames(70);
    EXPECT_EQ(reason(), "no") << "the failure is reported once";
}

TEST_F(DamageTest, WreckSilencesHidesFreezesAndThrowsThePartsOff) {
    GameObject* vehicle = obj("Vehicle");
    // The start poses are taken before the wreck, because it detaches these parts from the
    // vehicle's motion and sends them flying.
    const Vec3 bodyStart = obj("Vehicle/Body")->transform().position();
    const Vec3 leftStart = obj("Vehicle/TireL")->transform().position();
    const Vec3 rightStart = obj("Vehicle/TireR")->transform().position();
    const Vec3 blastUp = obj("Vehicle/Blast")->transform().up();
    // The body is measured along this direction. If it were not level, gravity would add to or
    // take from the distance and the bounds below would not hold.
    ASSERT_NEAR(blastUp.y, 0, 1e-5f);
    wreck();
    // Read before another frame runs, since the shake value wears down frame by frame.
    EXPECT_FLOAT_EQ(obj("Shaker")->getComponent<CameraShake>()->_initializeShake, 1);
    const Vec3 frozenAt = vehicle->transform().position();
    frames(30);  // half a second

    EXPECT_TRUE(obj("All Audio Sources")->getComponent<AudioSource>()->mute);
    EXPECT_TRUE(obj("All Audio Sources/Music")->getComponent<AudioSource>()->mute);
    EXPECT_FALSE(obj("All Audio Sources/Off")->getComponent<AudioSource>()->mute)
        << "inactive sources are left alone";
    EXPECT_FALSE(obj("Horn")->getComponent<AudioSource>()->mute);
    EXPECT_FALSE(obj("Vehicle/Exhaust")->activeSelf());
    EXPECT_TRUE(obj("Vehicle/Blast")->activeSelf());
    EXPECT_EQ(barFill(), 0);
    EXPECT_EQ(smokeRate(), 20);

    Rigidbody* own = vehicle->getComponent<Rigidbody>();
    EXPECT_TRUE(own->isKinematic);
    EXPECT_FALSE(own->useGravity);
    // The vehicle itself must stay where it was wrecked and keep layer 0; the thrown parts alone
    // move to the wreck layer.
    EXPECT_NEAR(distance(vehicle->transform().position(), frozenAt), 0, 1e-4f);
    EXPECT_EQ(vehicle->layer(), 0);

    for (const char* part : {"Vehicle/Body", "Vehicle/TireL", "Vehicle/TireR"}) {
        GameObject* o = obj(part);
        EXPECT_EQ(o->layer(), kWreckLayer) << part;
        EXPECT_NE(o->getComponent<Rigidbody>(), nullptr) << part;
        EXPECT_NE(o->getComponent<BoxCollider>(), nullptr) << part;
    }
    // Half a second at 5 m/s: about 2.5 m along each part's own direction.
    const float bodyAlong = dot(obj("Vehicle/Body")->transform().position() - bodyStart, blastUp);
    // 5 m/s for 0.5 s gives 2.5 m, and the bounds allow half a metre either way. The dot product
    // with a unit vector counts movement along the blast's up alone, so sideways drift does not
    // matter.
    EXPECT_GT(bodyAlong, 2.0f);
    EXPECT_LT(bodyAlong, 3.0f);
    // The tires are compared in x alone, because their fall under gravity shows in y.
    EXPECT_LT(obj("Vehicle/TireL")->transform().position().x - leftStart.x, -2.0f);
    EXPECT_GT(obj("Vehicle/TireR")->transform().position().x - rightStart.x, 2.0f);
}

TEST_F(DamageTest, PartsTheSceneMadeReadyAreThrownWithTheirOwnMassAndSize) {
    // The scene gave the right tire a body of 50 kg and a box of its size, both switched
    // off until the wreck: they are switched on, not doubled, and the blast moves it by its
    // own mass (5 N s on 50 kg: 0.1 m/s) while the unit-mass left tire flies at 5 m/s.
    GameObject* right = obj("Vehicle/TireR");
    auto* rb = right->addComponent<Rigidbody>();
    rb->mass = 50;
    rb->useGravity = false;
    rb->setEnabled(false);
    auto* box = right->addComponent<BoxCollider>();
    box->size = {0.4f, 1, 1};
    box->setEnabled(false);
    wreck();
    frames(1);
    EXPECT_EQ(right->getComponents<Rigidbody>().size(), 1u);
    EXPECT_EQ(right->getComponents<BoxCollider>().size(), 1u);
    EXPECT_TRUE(rb->enabled());
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(box->size, (Vec3{0.4f, 1, 1}));
    // With gravity off for this tire, its speed after one frame comes from the blast alone: 5 / 50
    // = 0.1 m/s. A blast that ignored mass would give 5 m/s and miss the tolerance of 0.02 by far.
    EXPECT_NEAR(rb->velocity().length(), kForce / 50, 0.02f);
    EXPECT_NEAR(obj("Vehicle/TireL")->getComponent<Rigidbody>()->velocity().length(), kForce, 0.5f);
}

TEST_F(DamageTest, WithoutWheelsOnlyTheBodyIsThrown) {
    // Clearing the list leaves the tire objects in the scene, so the test can check that the wreck
    // did not touch them.
    hm().tyres.clear();
    wreck();
    frames(5);
    EXPECT_EQ(obj("Vehicle/Body")->layer(), kWreckLayer);
    EXPECT_NE(obj("Vehicle/Body")->getComponent<Rigidbody>(), nullptr);
    for (const char* tire : {"Vehicle/TireL", "Vehicle/TireR"}) {
        EXPECT_EQ(obj(tire)->getComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(obj(tire)->layer(), 0);
    }
    // Together with the 5 frames above this makes 65, about 1.08 s, just past the delay of the
    // failure report.
    frames(60);
    EXPECT_EQ(reason(), "healthfinished");
}

// --- camera shake ----------------------------------------------------------------------------

class CameraShakeTest : public ::testing::Test {
protected:
    // The shaker gets a local pose other than zero, which the idle test expects to be gone after
    // one frame. The camera is moved and turned as well, so that world and local poses differ and
    // a mix-up of the two would show.
    void SetUp() override {
        engine.addScene("GP1", [](Scene& s) {
            GameObject* cam = s.createObject("Camera");
            cam->transform().setPosition({10, 2, 0});
            cam->transform().setEulerAngles({0, 30, 0});
            GameObject* shaker = s.createObject("Shaker", cam);
            shaker->transform().setLocalPosition({1, 2, 3});
            shaker->transform().setLocalEulerAngles({5, 0, 0});
            shaker->addComponent<CameraShake>()->_shakeIntensity = 0.5f;
        });
        engine.loadScene(0);
        engine.runFrame(kFrame);
    }
    Transform& shaker() { return engine.find("Camera/Shaker")->transform(); }
    // Both position and rotation have to be back, so a frame that jitters just one of them still
    // counts as shaken.
    bool atRest() {
        return shaker().localPosition() == Vec3::zero() &&
               shaker().localRotation() == Quat::identity();
    }
    fg::testing::TestGame game;
    Engine& engine = game.engine;
};

TEST_F(CameraShakeTest, IdleShakerRestsOnItsParent) {
    EXPECT_TRUE(atRest());
}

TEST_F(CameraShakeTest, ShakeOfOneLastsCeilOfOneOverDecayFramesAroundTheStartPose) {
    struct Case {
        float decay;
        int frames;
    };
    // The shake starts at 1 and loses the decay each frame until nothing is left. At 0.3 that
    // takes 1 / 0.3 = 3.33, so 4 frames; at 0.07 it is 14.29, so 15; a decay of 2 still gives one
    // frame.
    for (Case c : {Case{0.5f, 2}, Case{0.25f, 4}, Case{0.3f, 4}, Case{0.2f, 5}, Case{0.02f, 50},
                   Case{0.07f, 15}, Case{1, 1}, Case{2, 1}}) {
        CameraShake& cs = *engine.findObjectOfType<CameraShake>();
        cs._shakeDecay = c.decay;
        const Vec3 centre = shaker().position();
        cs.shakeCamera(1);
        int shaken = 0;
        float maxOffset = 0;
        // The limit of 200 is well above the longest row, 50 frames, and ends the loop if the
        // shaker never comes to rest; the count then fails the check below.
        for (int i = 0; i < 200; ++i) {
            engine.runFrame(kFrame);
            if (atRest()) {
                break;
            }
            ++shaken;
            maxOffset = std::max(maxOffset, distance(shaker().position(), centre));
        }
        EXPECT_EQ(shaken, c.frames) << "decay " << c.decay;
        EXPECT_GT(maxOffset, 0) << "decay " << c.decay;
        // A shake of 1 times the scene's intensity of 0.5 bounds the offset at 0.5; the small
        // extra allows for float rounding.
        EXPECT_LE(maxOffset, 0.5f + 1e-4f) << "decay " << c.decay;
    }
}

TEST_F(CameraShakeTest, RotationJitterIsAFifthOfTheIntensity) {
    CameraShake& cs = *engine.findObjectOfType<CameraShake>();
    // A decay of 0.01 makes the shake last about the 100 frames of the loop, giving the maximum
    // many random samples.
    cs._shakeDecay = 0.01f;
    const Quat centre = shaker().rotation();
    cs.shakeCamera(1);
    float maxAngle = 0;
    for (int i = 0; i < 100; ++i) {
        engine.runFrame(kFrame);
        maxAngle = std::max(maxAngle, angleBetween(shaker().rotation(), centre));
    }
    // Each part moves by at most 0.1 of a unit quaternion: at most a few tens of degrees.
    EXPECT_GT(maxAngle, 1.0f);
    EXPECT_LT(maxAngle, 40.0f);
}

// --- hazards -------------------------------------------------------------------------------

TEST(HazardTest, HittingOnlyACivilianCountsAsInjured) {
    struct Case {
        const char* tag;
        const char* reason;
    };
    for (Case c : {Case{"innocent", "injured"}, Case{"Untagged", "no"}, Case{"Player", "no"}}) {
        Engine e;
        e.log().setQuiet(true);
        const std::string tag = c.tag;
        e.addScene("GP1", [tag](Scene& s) {
            GameObject* person = s.createObject("Person");
            person->setTag(tag);
            person->addComponent<BoxCollider>();
            GameObject* v = s.createObject("Vehicle");
            // The vehicle starts above the person and falls on it, so the contact comes from the
            // physics and not from a direct call.
            v->transform().setPosition({0, 3, 0});
            v->addComponent<Rigidbody>();
            v->addComponent<BoxCollider>();
            v->addComponent<civiliancollisions>();
        });
        e.store().setString(keys::innocentinjured, "injured");  // left from the last level
        e.loadScene(0);
        e.runFrame(kFrame);
        EXPECT_EQ(e.store().getString(keys::innocentinjured), "no") << c.tag;
        for (int i = 0; i < 90; ++i) {
            e.runFrame(kFrame);
        }
        // Without this check the rows expecting "no" would also pass if the vehicle had never
        // reached the person.
        EXPECT_LT(e.find("Vehicle")->transform().position().y, 1.5f) << "it landed";
        EXPECT_EQ(e.store().getString(keys::innocentinjured), c.reason) << c.tag;
    }
}

TEST(HazardTest, PropsBlowUpwardsOnceWhenTheVehicleIsWrecked) {
    struct Case {
        const char* reason;
        bool hadBody;
        bool fires;
    };
    for (Case c : {Case{"healthfinished", false, true}, Case{"healthfinished", true, true},
                   Case{"timefinished", false, false}, Case{"injured", true, false}}) {
        Engine e;
        e.log().setQuiet(true);
        const bool hadBody = c.hadBody;
        e.addScene("GP1", [hadBody](Scene& s) {
            GameObject* prop = s.createObject("Prop");
            if (hadBody) {
                // Gravity is off so that a prop which does not fire stays at rest, and its
                // velocity can be compared with zero.
                prop->addComponent<Rigidbody>()->useGravity = false;
            }
            prop->addComponent<EXPLOXION>()->m_Thrust = 10;
        });
        e.loadScene(0);
        e.runFrame(kFrame);
        // The reason is written after a first frame has run, so the prop has to notice the change
        // while the level is going on.
        e.store().setString(keys::innocentinjured, c.reason);
        e.runFrame(kFrame);
        e.runFrame(kFrame);
        GameObject* prop = e.find("Prop");
        auto* x = prop->getComponent<EXPLOXION>();
        SCOPED_TRACE(::testing::Message() << c.reason << " body " << c.hadBody);
        EXPECT_EQ(x->ONETIMED, c.fires);
        Rigidbody* rb = prop->getComponent<Rigidbody>();
        // A body is there if the blast added one or the scene had one already; no row's scene adds
        // a collider, so a collider shows that the prop fired.
        EXPECT_EQ(rb != nullptr, c.fires || c.hadBody);
        EXPECT_EQ(prop->getComponent<BoxCollider>() != nullptr, c.fires);
        if (!c.fires) {
            if (rb) {
                EXPECT_EQ(rb->velocity(), Vec3::zero());
            }
            // The checks below use rb, which is null in the row that neither fires nor had a body.
            continue;
        }
        EXPECT_GT(rb->velocity().y, 8.0f);
        EXPECT_GT(prop->transform().position().y, 0.05f);
        // The prop is stopped and freed from gravity while the store still says "healthfinished",
        // so any speed after ten more frames could come just from a second impulse.
        rb->setVelocity(Vec3::zero());
        rb->useGravity = false;
        for (int i = 0; i < 10; ++i) {
            e.runFrame(kFrame);
        }
        EXPECT_NEAR(rb->velocity().y, 0, 1e-4f) << "a second impulse";
        EXPECT_EQ(prop->getComponents<Rigidbody>().size(), 1u);
        EXPECT_EQ(prop->getComponents<BoxCollider>().size(), 1u);
    }
}

}  // namespace
