#pragma once
#include "platform/core/Component.h"

namespace fg {

class CharacterController;
class PedalButton;

/// The player's bicycle: pedal, brake and the two steering buttons (or their keys) ride it
/// along the ground on a character capsule that never tips over. Speed builds up with the
/// pedal (as far as the rider's power goes: a climb is slow work) and is lost to the brake,
/// to rolling and air drag and uphill; the front wheel
/// turns the bicycle the tighter the slower it goes, and the frame leans into every turn as
/// far as the speed and the turn ask, up to a limit, while the wheels and the crank turn.
class BicycleRider : public Component {
    FG_COMPONENT(BicycleRider)
public:
    Ref<PedalButton> pedal;
    Ref<PedalButton> brake;
    Ref<PedalButton> left;
    Ref<PedalButton> right;
    /// The frame and rider, leaned and pitched; the root only turns about the up axis.
    Ref<GameObject> model;
    /// Turned by the steering, carrying the front wheel.
    Ref<GameObject> fork;
    Ref<GameObject> frontWheel;
    Ref<GameObject> rearWheel;
    Ref<GameObject> crank;

    float pedalAcceleration = 4.0f;   // m/s^2 at most, from standstill
    float pedalPower = 6.0f;          // watts per kilogram of bicycle and rider
    float brakeDeceleration = 6.0f;   // m/s^2
    float rollingResistance = 0.08f;  // m/s^2
    float airDrag = 0.0045f;          // per metre: v^2 x airDrag
    float maxSpeed = 16.0f;           // downhill limit, m/s
    float lowSpeedSteer = 25.0f;      // degrees of the front wheel when slow
    float highSpeedSteer = 4.0f;      // degrees at 10 m/s and over
    float steerRate = 40.0f;          // degrees per second the handlebar turns
    float wheelBase = 1.05f;          // metres between the axles
    float wheelRadius = 0.34f;
    float maxLean = 35.0f;  // degrees
    float gravity = 9.81f;

    /// What the rider is doing now (read by the HUD and the tests).
    float speed = 0;  // m/s along the heading
    float steer = 0;  // degrees, positive to the right
    float lean = 0;   // degrees, positive into a right-hand turn
    float pitch = 0;  // degrees, positive nose up

    void awake() override;
    void update() override;
    void onTeleported() override;

private:
    /// The ground under a point, looking down from above it; false over nothing.
    bool groundAt(Vec3 point, Vec3& hit, Vec3& normal) const;
    void turnParts(float dt, bool pedalling);

    float verticalSpeed_ = 0;
    float crankAngle_ = 0;
    float wheelAngle_ = 0;
};

}  // namespace fg
