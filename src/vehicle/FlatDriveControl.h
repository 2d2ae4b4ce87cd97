#pragma once
#include "platform/core/Component.h"
#include "platform/physics/PhysicsWheel.h"

namespace fg {

class Rigidbody;

/// The wheel-collider drive shared by the tractor and the harvester: the rear wheels drive
/// and brake from the pedal state, the front wheels steer from the on-screen wheel on
/// "Steer", and the visible wheel meshes spin and steer with their colliders.
class FlatDriveControl : public Component {
public:
    /// What the tractor and the harvester do differently.
    struct Variant {
        /// Centre of mass height set at start (kept low on the tractor, high on the harvester).
        float centerOfMassY = 0;
        /// Starts the engine sound on the same object at start.
        bool startsEngineSound = false;
        /// Asks the wheel for GetClampedValue() instead of dividing its fields.
        bool readsClampedValue = false;
    };

    explicit FlatDriveControl(Variant variant) : variant_(variant) {}

    Ref<WheelCollider> frontLeftWheel;
    Ref<WheelCollider> frontRightWheel;
    Ref<WheelCollider> rearLeftWheel;
    Ref<WheelCollider> rearRightWheel;
    Ref<GameObject> frontLeftMesh;
    Ref<GameObject> frontRightMesh;
    Ref<GameObject> rearLeftMesh;
    Ref<GameObject> rearRightMesh;
    /// Brake torque on the rear wheels while no pedal is held.
    float decelerationSpeed = 5;
    float lowestSteerAtSpeed = 50;
    float lowSpeedSteerAngle = 10;
    float highSpeedSteerAngle = 1;
    float maxMotorTorque = 20;
    /// The pedal held: 1 the gas, -1 the brake, 0 none.
    float pedal = 0;
    float currentSpeed = 0;
    float topSpeed = 70;
    float maxReverseSpeed = 25;

    // Pedal buttons.
    void pressGas() { pedal = 1; }
    void releasePedal() { pedal = 0; }
    void pressBrake() { pedal = -1; }

    void start() override;
    void fixedUpdate() override;
    void update() override;

    /// One physics step's work once the speeds are measured: `speedFigure` becomes
    /// currentSpeed, `bodySpeed` (metres per second) sets the steering authority and
    /// `steerFraction` (-1 .. 1) the share of it the front wheels get.
    void driveStep(float speedFigure, float bodySpeed, float steerFraction);
    /// Front-wheel angle at full lock for a body speed in metres per second.
    float steerLimit(float bodySpeed) const;
    /// Where the drive puts a body's centre of mass at start, from where it was (local).
    Vec3 centreOfMassAtStart(Vec3 current) const;

    /// The speedometer figure of a wheel: 6 x radius x rpm x 60 / 1000 in single precision,
    /// rounded to a whole number with halves to the even neighbour.
    static float speedFigure(float radius, float rpm);
    static float roundHalfToEven(float value);

    /// Puts the shared fields and pedal operations into a derived class's table.
    template <class T>
    static void reflectDrive(ClassBuilder<T>& b);

private:
    float steeringFraction() const;

    Variant variant_;
    Ref<Rigidbody> body_;
};

template <class T>
void FlatDriveControl::reflectDrive(ClassBuilder<T>& b) {
    using D = FlatDriveControl;
    b.template field<Ref<WheelCollider>>("WheelFL", &D::frontLeftWheel);
    b.template field<Ref<WheelCollider>>("WheelFR", &D::frontRightWheel);
    b.template field<Ref<WheelCollider>>("WheelRL", &D::rearLeftWheel);
    b.template field<Ref<WheelCollider>>("WheelRR", &D::rearRightWheel);
    b.template field<Ref<GameObject>>("WheelFLtransform", &D::frontLeftMesh);
    b.template field<Ref<GameObject>>("WheelFRtransform", &D::frontRightMesh);
    b.template field<Ref<GameObject>>("WheelRLtransform", &D::rearLeftMesh);
    b.template field<Ref<GameObject>>("WheelRRtransform", &D::rearRightMesh);
    b.template field<float>("decellarationSpeed", &D::decelerationSpeed);
    b.template field<float>("lowestSteerAtSpeed", &D::lowestSteerAtSpeed);
    b.template field<float>("lowSpeedSteerAngel", &D::lowSpeedSteerAngle);
    b.template field<float>("highSpeedSteerAngel", &D::highSpeedSteerAngle);
    b.template field<float>("MaxMotorTorque", &D::maxMotorTorque);
    b.template field<float>("RaceFactor", &D::pedal);
    b.template field<float>("currentSpeed", &D::currentSpeed);
    b.template field<float>("topSpeed", &D::topSpeed);
    b.template field<float>("maxReverseSpeed", &D::maxReverseSpeed);
    b.op("onRace", &D::pressGas);
    b.op("onLeave", &D::releasePedal);
    b.op("onBreak", &D::pressBrake);
}

}  // namespace fg
