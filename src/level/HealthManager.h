#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "vehicle/DamageReceiver.h"

namespace fg {

class CameraShake;
class ParticleSystem;
class Rigidbody;

/// The vehicle's health: collisions wear it down, the bar and the damage smoke show it, and
/// when it runs out the vehicle is wrecked on the spot and the level fails a second later
/// with the reason "healthfinished".
class HealthManager : public DamageReceiver {
    FG_COMPONENT(HealthManager)
public:
    Ref<GameObject> healthBar;  // bar fill: local x scale is the health fraction
    float damageFactor = 0.5f;
    float maxHealth = 100;
    Ref<GameObject> carBody;
    std::vector<Ref<GameObject>> tyres;
    Ref<CameraShake> cameraShake;
    Ref<ParticleSystem> smoke;
    Ref<GameObject> oilExplosion;  // its up direction aims the body's impulse
    float bodyExplosionForce = 5;
    Ref<GameObject> exhaust;
    Ref<Rigidbody> body;
    Ref<GameObject> audioSources;  // "All Audio Sources"
    float currentHealth = 0;
    bool dead = false;

    void start() override;

    /// Damage from a collision at relative speed `impactSpeed`; the vehicle's car controller
    /// reports its hard hits here. Ignored once the vehicle is wrecked.
    void receiveDamage(float impactSpeed) override;
    /// Timed call one second after the wreck: fails the level for "healthfinished".
    void FailureReport();

private:
    void updateDisplay(float health);
    void deathSequence();
    void explode();
};

}  // namespace fg
