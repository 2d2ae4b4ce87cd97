/*
 * Turns impact speeds into lost health, shows what is left on a bar and as smoke, and wrecks the
 * vehicle when nothing is left. receiveDamage either refreshes the display or enters
 * deathSequence, which sets the dead flag, schedules FailureReport, empties the bar and throws the
 * parts off in explode. start has to run before the first hit, because currentHealth is 0 by
 * default and hits at 0 are ignored. The failure leaves this class as a stored reason string and
 * the GameManager::gameover flag.
 */
#include "level/HealthManager.h"

#include "level/CameraShake.h"
#include "level/GameManager.h"
#include "level/StandardFunctions.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Particles.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "state/Keys.h"

namespace fg {

FG_REFLECT(HealthManager, b) {
    b.field("_healthSprite", &HealthManager::healthBar);
    b.field("_healthDemageFactor", &HealthManager::damageFactor);
    b.field("_maxHealth", &HealthManager::maxHealth);
    b.field("_carBody", &HealthManager::carBody);
    b.field("_tires", &HealthManager::tyres);
    b.field("_localCameraShake", &HealthManager::cameraShake);
    b.field("_localParticleSystem", &HealthManager::smoke);
    b.field("_oilExplosion", &HealthManager::oilExplosion);
    b.field("_mobileBodyExplosionForce", &HealthManager::bodyExplosionForce);
    b.field("_exaust", &HealthManager::exhaust);
    b.field("_localRigidbody", &HealthManager::body);
    b.field("_audioSource", &HealthManager::audioSources);
    b.field("_currentHealth", &HealthManager::currentHealth);
    b.field("_death", &HealthManager::dead);
    b.op("OnDemageReceiver", &HealthManager::receiveDamage);
    b.op("FailureReport", &HealthManager::FailureReport);
}

namespace {

/// Smoke at full wreck, particles per second.
constexpr float kMaxSmokeRate = 20;

/// The component of type T on `o`, added when it has none, so a part that the scene already
/// made physical is not given a second body or box. One the scene left switched off for the
/// wreck (with the part's own mass and size) is switched on.
template <class T>
T* ensure(GameObject& o) {
    if (T* c = o.getComponent<T>()) {
        c->setEnabled(true);
        return c;
    }
    return o.addComponent<T>();
}

// Goes down the tree recursively; an inactive object ends its branch, so sources below it keep
// their mute state.
void muteTree(GameObject& o) {
    if (!o.activeInHierarchy()) {
        return;
    }
    for (AudioSource* s : o.getComponents<AudioSource>()) {
        s->mute = true;
    }
    for (GameObject* child : o.children()) {
        muteTree(*child);
    }
}

}  // namespace

void HealthManager::start() {
    // Health starts full whatever value "_currentHealth" held before.
    currentHealth = maxHealth;
    audioSources = engine().find("All Audio Sources");
    body = gameObject()->getComponent<Rigidbody>();
}

void HealthManager::receiveDamage(float impactSpeed) {
    // Keeps deathSequence to a single run, since further hits on the wreck end here.
    if (currentHealth <= 0 || dead) {
        return;
    }
    // With the default factor, a hit at speed 30 costs 0.5 * 30 = 15, taking 100 down to 85.
    currentHealth -= damageFactor * impactSpeed;
    if (currentHealth <= 0) {
        deathSequence();
    } else {
        updateDisplay(currentHealth);
    }
}

void HealthManager::updateDisplay(float health) {
    // At 85 of 100 the fraction is 0.85, so the smoke rate becomes 0.15 * 20 = 3 per second. A
    // maxHealth of zero or less counts as empty, which avoids a division by zero.
    const float fraction =
        maxHealth > 0 ? StandardFunctions::NormalizeValue(health, 0, maxHealth) : 0.0f;
    if (ParticleSystem* s = smoke.get()) {
        s->rateOverTime = StandardFunctions::DNormalizeValue(1 - fraction, 0, kMaxSmokeRate);
    }
    if (GameObject* bar = healthBar.get()) {
        bar->transform().setLocalScale({fraction, 1, 1});
    }
}

void HealthManager::deathSequence() {
    dead = true;
    invoke("FailureReport", 1);
    updateDisplay(0);
    explode();
}

void HealthManager::explode() {
    if (GameObject* sounds = audioSources.get()) {
        muteTree(*sounds);
    }
    if (GameObject* pipe = exhaust.get()) {
        pipe->setActive(false);
    }
    if (Rigidbody* rb = body.get()) {
        // A kinematic body ignores forces, so this one stays put while the parts below get their
        // own impulses.
        rb->isKinematic = true;
        rb->useGravity = false;
    }
    const float force = bodyExplosionForce;
    GameObject* shell = carBody.get();
    if (shell) {
        Rigidbody* bodyRb = ensure<Rigidbody>(*shell);
        // World up is the fallback direction when there is no blast object.
        Vec3 up = Vec3::up();
        if (GameObject* blast = oilExplosion.get()) {
            blast->setActive(true);
            up = blast->transform().up();
        }
        bodyRb->addForce(up * force, ForceMode::Impulse);
    }
    for (const Ref<GameObject>& ref : tyres) {
        GameObject* tire = ref.get();
        if (!tire) {
            continue;
        }
        Rigidbody* tireRb = ensure<Rigidbody>(*tire);
        tireRb->addForce(-tire->transform().right() * force, ForceMode::Impulse);
        tire->setLayer(kWreckLayer);
        ensure<BoxCollider>(*tire);
    }
    if (CameraShake* shake = cameraShake.get()) {
        shake->shakeCamera(1);
    }
    if (shell) {
        ensure<BoxCollider>(*shell);
        shell->setLayer(kWreckLayer);
    }
}

void HealthManager::FailureReport() {
    // failedreason and falsechar compare against this exact string, so change it in all three
    // places together.
    prefs().setString(keys::innocentinjured, "healthfinished");
    GameManager::gameover = true;
}

}  // namespace fg
