#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace fg {

class CameraShake;
class ParticleSystem;
class Rigidbody;

/// The vehicle's health: collisions wear it down, the bar and the damage smoke show it, and
/// when it runs out the vehicle is wrecked on the spot and the level fails a second later
/// with the reason "healthfinished".
class HealthManager : public Component {
    FG_COMPONENT(HealthManager)
public:
    Ref<GameObject> _healthSprite;  // bar fill: local x scale is the health fraction
    float _healthDemageFactor = 0.5f;
    float _maxHealth = 100;
    Ref<GameObject> _carBody;
    std::vector<Ref<GameObject>> _tires;
    Ref<CameraShake> _localCameraShake;
    Ref<ParticleSystem> _localParticleSystem;
    Ref<GameObject> _oilExplosion;  // its up direction aims the body's impulse
    float _mobileBodyExplosionForce = 5;
    Ref<GameObject> _exaust;
    Ref<Rigidbody> _localRigidbody;
    Ref<GameObject> _audioSource;  // "All Audio Sources"
    float _currentHealth = 0;
    bool _death = false;

    void start() override;

    /// Damage from a collision at relative speed `_collisionMagnitude`; the vehicle's car
    /// controller calls it through the class table. Ignored once the vehicle is wrecked.
    void OnDemageReceiver(float _collisionMagnitude);
    /// Timed call one second after the wreck: fails the level for "healthfinished".
    void FailureReport();

private:
    void updateDisplay(float health);
    void deathSequence();
    void explode();
};

}  // namespace fg
