#pragma once
#include "platform/core/Component.h"

namespace fg {

class Rigidbody;

/// Puts a vehicle that has come to rest on its side or its roof back on its wheels where it
/// lies, facing the way it faced, once it has lain there for `restSeconds`; a wrecked
/// (frozen) vehicle is left where it is. Without it a rolled vehicle could never drive again
/// and its level could only end by running out of time.
class UprightRecovery : public Component {
    FG_COMPONENT(UprightRecovery)
public:
    /// Seconds at rest on its side or roof before it is set back.
    float restSeconds = 3;
    /// Degrees between the vehicle's up and the world's up from which it counts as not on
    /// its wheels.
    float tiltLimit = 50;
    /// Metres per second below which it counts as lying still.
    float restSpeed = 0.5f;
    /// Seconds it has lain so far.
    float lyingFor = 0;
    /// How many times it was set back in this scene.
    int recoveries = 0;
    /// Height of its origin over the ground when it stands on its wheels: measured while it
    /// stands level and still (the farm rigs' origin is on the ground: 0).
    float standHeight = 0;

    void start() override;
    void fixedUpdate() override;
    /// Sets the vehicle back on its wheels now.
    void Recover();

private:
    /// Height of the ground under the vehicle; false when there is none.
    bool groundBelow(float& height) const;

    Ref<Rigidbody> body_;
    int sinceMeasured_ = 0;
};

}  // namespace fg
