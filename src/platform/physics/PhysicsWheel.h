#pragma once
// Wheel colliders: a ray-cast wheel with a spring, a damper and tyre friction, driven by
// motor torque and slowed by brake torque. The wheels under one Rigidbody (children, or the
// body's own object) make one vehicle, simulated by Bullet's ray-cast vehicle in Y-up axes.
//
// Unlike the bare Bullet vehicle, motor and brake act together: the brake takes away up to
// brakeTorque / radius of force against the rolling direction, and holds a vehicle at rest
// (also on a slope) when it is stronger than the motor. What a tyre passes to the ground
// along its rolling direction never exceeds its grip (friction x load), so a brake or a
// motor stronger than the tyre skids instead of lifting the vehicle over its nose. There is
// no wheel inertia: rpm is measured from the wheel's spin over each step.
//
// The two wheels of one axle (same distance along the body, opposite sides) are joined by
// an anti-roll bar when they ask for one: the more compressed wheel is pushed up and the
// other pulled down, in proportion to the difference of their compressions.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fg {

class PhysicsWorld;
class Rigidbody;

namespace physics {
struct WheelRec;
class WorldImpl;
}  // namespace physics

/// Where a wheel touches the ground.
struct WheelHit {
    Vec3 point;
    Vec3 normal;
    /// Spring and damper force pushing the wheel off the ground, newtons.
    float force = 0;
};

class WheelCollider final : public Component {
    FG_COMPONENT(WheelCollider)
public:
    ~WheelCollider() override;

    /// Offset of the wheel's centre (at full compression) from the object, local axes.
    Vec3 center;
    float radius = 0.5f;
    /// Longest travel of the suspension below the centre, metres.
    float suspensionDistance = 0.3f;
    /// Spring stiffness, newtons per metre of compression.
    float spring = 35000;
    /// Damper, newton-seconds per metre.
    float damper = 4500;
    /// Tyre grip: largest friction force per newton of load.
    float friction = 1.2f;
    /// Rolling resistance: force against the rolling direction per newton of load (soft
    /// ground and tyre flex); like a brake it slows the wheel but never pushes it back.
    float rollingResistance = 0;
    /// Anti-roll bar to the wheel across the axle, newtons per metre of difference in
    /// compression; the bar of an axle takes the mean of its two wheels.
    float antiRoll = 0;
    /// Height at which the side force turns the body, as a share of the height of the
    /// contact below the centre of mass (1 = at the contact, as a real tyre; 0 = through the
    /// centre). A vehicle that should lean less in turns sets it lower, in its own tuning.
    float rollInfluence = 1;
    /// Newton-metres; positive drives forward (+Z of the body).
    float motorTorque = 0;
    /// Newton-metres, against the rolling direction; never pushes backwards.
    float brakeTorque = 0;
    /// Degrees about the body's up axis; positive turns right.
    float steerAngle = 0;

    /// Revolutions per minute, signed: positive while rolling forward.
    float rpm() const;
    bool isGrounded() const;
    bool getGroundHit(WheelHit& hit) const;
    /// World pose of the wheel mesh: spun about its axle and turned by the steer angle.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

private:
    PhysicsWorld* world_ = nullptr;
    physics::WheelRec* rec_ = nullptr;
    friend class physics::WorldImpl;
};

}  // namespace fg
