#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWheel.h"
#include "vehicle/DamageReceiver.h"

namespace fg {

class AudioSource;
class PedalButton;
class Rigidbody;
class SteeringScriptCS;
class Text;
struct Collision;

/// The vehicle-physics package's car controller, for the vehicles that carry no
/// wheel-collider drive of their own (the farm level's vehicles): a rear-driven four-wheel
/// vehicle worked from the on-screen pedals, the steering wheel on "Steer" and the
/// handbrake button. The brake pedal brakes while rolling forward and reverses once stopped; the
/// held handbrake locks all four wheels. Hard hits report their speed to the vehicle's
/// health manager.
///
/// Inputs are read once per frame, after the physics steps, and applied in the steps of the
/// next frame. A let-go counts only in a frame that ran a physics step, so a button that
/// code holds on in every physics step (the parking zone's handbrake lock) never looks
/// released, whichever of the two runs first.
class CarController : public Component {
    FG_COMPONENT(CarController)
public:
    Ref<WheelCollider> frontLeftWheel;
    Ref<WheelCollider> frontRightWheel;
    Ref<WheelCollider> rearLeftWheel;
    Ref<WheelCollider> rearRightWheel;
    /// Visible wheels, placed on their colliders' poses every frame until they come off
    /// with a body of their own; optional.
    Ref<GameObject> frontLeftWheelMesh;
    Ref<GameObject> frontRightWheelMesh;
    Ref<GameObject> rearLeftWheelMesh;
    Ref<GameObject> rearRightWheelMesh;

    Ref<PedalButton> gasPedal;
    Ref<PedalButton> brakePedal;
    Ref<PedalButton> handbrakeButton;
    /// Found on the scene object "Steer" at start when not wired; without one the left and
    /// right keys (or A and D) steer at full lock.
    Ref<SteeringScriptCS> steeringWheel;

    /// Newton-metres on each rear wheel at full throttle.
    float maxMotorTorque = 600;
    /// Newton-metres on each wheel under the brake pedal.
    float maxBrakeTorque = 1500;
    /// Newton-metres on each wheel while the handbrake is held.
    float handbrakeTorque = 6000;
    /// Newton-metres on each wheel with no pedal held: the vehicle rolls out and stops.
    float idleBrakeTorque = 40;
    /// Front-wheel angle in degrees at full lock when standing still...
    float maxSteerAngle = 35;
    /// ...falling to this at highSpeedSteerAtSpeed km/h and above.
    float highSpeedSteerAngle = 8;
    float highSpeedSteerAtSpeed = 100;
    /// Forward and backward speed limits, km/h: no motor torque beyond them.
    float maxSpeed = 100;
    float maxReverseSpeed = 30;
    /// Collisions at least this fast (relative speed, m/s) damage the vehicle.
    float minimumCollisionForce = 5;
    /// What the vehicle's hard hits are reported to: its health manager.
    Ref<DamageReceiver> healthManager;

    /// Shows the speed in whole km/h; optional.
    Ref<Text> speedText;
    /// Looping engine sound whose volume rises with speed; optional.
    Ref<AudioSource> engineSound;
    float minEngineVolume = 0.4f;
    float maxEngineVolume = 1;

    // Inputs as read in the last frame.
    float throttleInput = 0;  // 0 .. 1
    float brakeInput = 0;     // 0 .. 1
    float steerInput = 0;     // -1 (left) .. 1 (right)
    bool handbrakeInput = false;
    /// Signed speed along the vehicle's forward axis, km/h.
    float speed = 0;

    /// Runs for every collision of the vehicle, before the damage report.
    std::function<void(const Collision&)> onCollision;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& collision) override;

    /// Front-wheel angle at full lock at a speed in km/h.
    float steerLimit(float speedKmh) const;

private:
    void readInputs();
    void placeMeshes() const;

    Ref<Rigidbody> body_;
    int stepsSinceInputs_ = 0;
};

}  // namespace fg
