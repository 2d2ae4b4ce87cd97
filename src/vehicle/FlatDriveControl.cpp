/*
 * Drives a vehicle from a single pedal value on the rear wheels and steers the front ones by a
 * share of a speed-dependent limit. fixedUpdate() measures the speeds and the steering and passes
 * them to driveStep(), which writes torques and angles to the colliders. update() reads the
 * colliders back to turn the meshes, spinning before steering because the steering step corrects
 * the angles that the spin leaves.
 */
#include "vehicle/FlatDriveControl.h"

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "vehicle/SteeringScriptCS.h"

namespace fg {

namespace {

void setBrake(const Ref<WheelCollider>& w, float torque) {
    if (WheelCollider* c = w.get()) {
        c->brakeTorque = torque;
    }
}

void setMotor(const Ref<WheelCollider>& w, float torque) {
    if (WheelCollider* c = w.get()) {
        c->motorTorque = torque;
    }
}

void setSteer(const Ref<WheelCollider>& w, float degrees) {
    if (WheelCollider* c = w.get()) {
        c->steerAngle = degrees;
    }
}

// The meshes turn at half the collider's rate: the divisor is 120, not 60.
void spin(const Ref<WheelCollider>& wheel, const Ref<GameObject>& mesh, float dt) {
    WheelCollider* w = wheel.get();
    GameObject* m = mesh.get();
    if (w && m) {
        // A collider at 60 rpm turns its mesh 180 degrees per second.
        m->transform().rotate({w->rpm() / 120.0f * 360.0f * dt, 0, 0});
    }
}

// Taking the current z back out of the steer keeps the wheel pointing the right way when
// the spin flips the Euler triple to (180 - x, y + 180, 180).
void steer(const Ref<WheelCollider>& wheel, const Ref<GameObject>& mesh) {
    WheelCollider* w = wheel.get();
    GameObject* m = mesh.get();
    if (w && m) {
        Vec3 e = m->transform().localEulerAngles();
        // With a steer of 10 and z at 180, y becomes -170, the same heading as 10 + 180.
        m->transform().setLocalEulerAngles({e.x, w->steerAngle - e.z, e.z});
    }
}

}  // namespace

// std::round takes halves away from zero, so exact halves are rounded at half scale and doubled:
// 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
float FlatDriveControl::roundHalfToEven(float value) {
    const float nearest = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5f) {
        return 2.0f * std::round(value * 0.5f);
    }
    return nearest;
}

float FlatDriveControl::speedFigure(float radius, float rpm) {
    // 6 rather than 2 pi: the figure the players know runs a little below true km/h.
    const float figure = 6.0f * radius * rpm * 60.0f / 1000.0f;
    return roundHalfToEven(figure);
}

// With the defaults, 25 m/s is halfway and gives 10 - 9 * 0.5 = 5.5 degrees.
float FlatDriveControl::steerLimit(float bodySpeed) const {
    const float t = lowestSteerAtSpeed > 0 ? clampf(bodySpeed / lowestSteerAtSpeed, 0, 1) : 1.0f;
    return lowSpeedSteerAngle + (highSpeedSteerAngle - lowSpeedSteerAngle) * t;
}

// Keeps x, takes the height from the variant and puts z at 0.5 whatever it was.
Vec3 FlatDriveControl::centreOfMassAtStart(Vec3 current) const {
    return {current.x, variant_.centerOfMassY, 0.5f};
}

void FlatDriveControl::start() {
    if (Rigidbody* rb = gameObject()->getComponent<Rigidbody>()) {
        body_ = rb;
        Vec3 com = rb->centerOfMass();
        com.y = centreOfMassAtStart(com).y;
        rb->setCenterOfMass(com);
        com = rb->centerOfMass();
        com.z = centreOfMassAtStart(com).z;
        rb->setCenterOfMass(com);
    }
    if (variant_.startsEngineSound) {
        if (AudioSource* engineSound = gameObject()->getComponent<AudioSource>()) {
            engineSound->play();
        }
    }
}

// Looks "Steer" up on each call, so a wheel that appears later is picked up; until then the front
// wheels point straight.
float FlatDriveControl::steeringFraction() const {
    GameObject* steer = engine().find("Steer");
    const SteeringScriptCS* wheel = steer ? steer->getComponent<SteeringScriptCS>() : nullptr;
    if (!wheel) {
        return 0;
    }
    if (variant_.readsClampedValue) {
        return wheel->GetClampedValue();
    }
    return wheel->maximumSteeringAngle != 0 ? wheel->wheelAngle / wheel->maximumSteeringAngle
                                            : 0.0f;
}

void FlatDriveControl::fixedUpdate() {
    // The rear left wheel alone supplies the speed figure, while the steering limit uses the
    // body's own speed.
    const WheelCollider* rl = rearLeftWheel.get();
    const Rigidbody* rb = body_.get();
    driveStep(rl ? speedFigure(rl->radius, rl->rpm()) : 0.0f, rb ? rb->velocity().length() : 0.0f,
              steeringFraction());
}

void FlatDriveControl::driveStep(float figure, float bodySpeed, float steerFraction) {
    currentSpeed = figure;
    const float limit = steerLimit(bodySpeed);
    // No pedal holds the vehicle on the rear brakes; the brake pedal lets go of them and
    // pulls backwards instead.
    const float brake = pedal != 0 ? 0.0f : decelerationSpeed;
    setBrake(rearRightWheel, brake);
    setBrake(rearLeftWheel, brake);
    // At or beyond either limit the motor torque is 0 whichever pedal is held.
    const bool withinLimits = currentSpeed < topSpeed && currentSpeed > -maxReverseSpeed;
    const float motor = withinLimits ? maxMotorTorque * pedal : 0.0f;
    setMotor(rearLeftWheel, motor);
    setMotor(rearRightWheel, motor);
    setSteer(frontLeftWheel, limit * steerFraction);
    setSteer(frontRightWheel, limit * steerFraction);
}

void FlatDriveControl::update() {
    const float dt = time().deltaTime;
    spin(frontLeftWheel, frontLeftMesh, dt);
    spin(frontRightWheel, frontRightMesh, dt);
    spin(rearLeftWheel, rearLeftMesh, dt);
    spin(rearRightWheel, rearRightMesh, dt);
    steer(frontLeftWheel, frontLeftMesh);
    steer(frontRightWheel, frontRightMesh);
}

}  // namespace fg
