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
    b.field("_healthSprite", &HealthManager::_healthSprite);
    b.field("_healthDemageFactor", &HealthManager::_healthDemageFactor);
    b.field("_maxHealth", &HealthManager::_maxHealth);
    b.field("_carBody", &HealthManager::_carBody);
    b.field("_tires", &HealthManager::_tires);
    b.field("_localCameraShake", &HealthManager::_localCameraShake);
    b.field("_localParticleSystem", &HealthManager::_localParticleSystem);
    b.field("_oilExplosion", &HealthManager::_oilExplosion);
    b.field("_mobileBodyExplosionForce", &HealthManager::_mobileBodyExplosionForce);
    b.field("_exaust", &HealthManager::_exaust);
    b.field("_localRigidbody", &HealthManager::_localRigidbody);
    b.field("_audioSource", &HealthManager::_audioSource);
    b.field("_currentHealth", &HealthManager::_currentHealth);
    b.field("_death", &HealthManager::_death);
    b.op("OnDemageReceiver", &HealthManager::OnDemageReceiver);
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
    _currentHealth = _maxHealth;
    _audioSource = engine().find("All Audio Sources");
    _localRigidbody = gameObject()->getComponent<Rigidbody>();
}

void HealthManager::OnDemageReceiver(float _collisionMagnitude) {
    if (_currentHealth <= 0 || _death) {
        return;
    }
    _currentHealth -= _healthDemageFactor * _collisionMagnitude;
    if (_currentHealth <= 0) {
        deathSequence();
    } else {
        updateDisplay(_currentHealth);
    }
}

void HealthManager::updateDisplay(float health) {
    const float fraction =
        _maxHealth > 0 ? StandardFunctions::NormalizeValue(health, 0, _maxHealth) : 0.0f;
    if (ParticleSystem* smoke = _localParticleSystem.get()) {
        smoke->rateOverTime = StandardFunctions::DNormalizeValue(1 - fraction, 0, kMaxSmokeRate);
    }
    if (GameObject* bar = _healthSprite.get()) {
        bar->transform().setLocalScale({fraction, 1, 1});
    }
}

void HealthManager::deathSequence() {
    _death = true;
    invoke("FailureReport", 1);
    updateDisplay(0);
    explode();
}

void HealthManager::explode() {
    if (GameObject* sounds = _audioSource.get()) {
        muteTree(*sounds);
    }
    if (GameObject* exhaust = _exaust.get()) {
        exhaust->setActive(false);
    }
    if (Rigidbody* rb = _localRigidbody.get()) {
        rb->isKinematic = true;
        rb->useGravity = false;
    }
    const float force = _mobileBodyExplosionForce;
    GameObject* body = _carBody.get();
    if (body) {
        Rigidbody* bodyRb = ensure<Rigidbody>(*body);
        Vec3 up = Vec3::up();
        if (GameObject* blast = _oilExplosion.get()) {
            blast->setActive(true);
            up = blast->transform().up();
        }
        bodyRb->addForce(up * force, ForceMode::Impulse);
    }
    for (const Ref<GameObject>& ref : _tires) {
        GameObject* tire = ref.get();
        if (!tire) {
            continue;
        }
        Rigidbody* tireRb = ensure<Rigidbody>(*tire);
        tireRb->addForce(-tire->transform().right() * force, ForceMode::Impulse);
        tire->setLayer(kWreckLayer);
        ensure<BoxCollider>(*tire);
    }
    if (CameraShake* shake = _localCameraShake.get()) {
        shake->shakeCamera(1);
    }
    if (body) {
        ensure<BoxCollider>(*body);
        body->setLayer(kWreckLayer);
    }
}

void HealthManager::FailureReport() {
    prefs().setString(keys::innocentinjured, "healthfinished");
    GameManager::gameover = true;
}

}  // namespace fg
