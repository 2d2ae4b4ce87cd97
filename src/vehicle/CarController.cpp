/*
 * Turns pedals, steering and handbrake into wheel torques and angles, and moves the visible wheels
 * to match. update() samples the controls into the input fields; fixedUpdate() measures the speed
 * and applies those fields to the wheel colliders. The two share stepsSinceInputs_, which tells
 * the sampling whether physics has run since the previous frame. Collisions take their own path:
 * the callback first, then a damage report if the hit is hard enough.
 */
#include "vehicle/CarController.h"

#include <cmath>
#include <span>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"
#include "vehicle/PedalButton.h"
#include "vehicle/SteeringScriptCS.h"

namespace fg {

FG_REFLECT(CarController, b) {
    b.field("frontLeftWheel", &CarController::frontLeftWheel);
    b.field("frontRightWheel", &CarController::frontRightWheel);
    b.field("rearLeftWheel", &CarController::rearLeftWheel);
    b.field("rearRightWheel", &CarController::rearRightWheel);
    b.field("frontLeftWheelMesh", &CarController::frontLeftWheelMesh);
    b.field("frontRightWheelMesh", &CarController::frontRightWheelMesh);
    b.field("rearLeftWheelMesh", &CarController::rearLeftWheelMesh);
    b.field("rearRightWheelMesh", &CarController::rearRightWheelMesh);
    b.field("gasPedal", &CarController::gasPedal);
    b.field("brakePedal", &CarController::brakePedal);
    b.field("handbrakeButton", &CarController::handbrakeButton);
    b.field("steeringWheel", &CarController::steeringWheel);
    b.field("maxMotorTorque", &CarController::maxMotorTorque);
    b.field("maxBrakeTorque", &CarController::maxBrakeTorque);
    b.field("handbrakeTorque", &CarController::handbrakeTorque);
    b.field("idleBrakeTorque", &CarController::idleBrakeTorque);
    b.field("maxSteerAngle", &CarController::maxSteerAngle);
    b.field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle);
    b.field("highSpeedSteerAtSpeed", &CarController::highSpeedSteerAtSpeed);
    b.field("maxSpeed", &CarController::maxSpeed);
    b.field("maxReverseSpeed", &CarController::maxReverseSpeed);
    b.field("minimumCollisionForce", &CarController::minimumCollisionForce);
    b.field("_localHealthManager", &CarController::healthManager);
    b.field("speedText", &CarController::speedText);
    b.field("engineSound", &CarController::engineSound);
    b.field("minEngineVolume", &CarController::minEngineVolume);
    b.field("maxEngineVolume", &CarController::maxEngineVolume);
    b.field("throttleInput", &CarController::throttleInput);
    b.field("brakeInput", &CarController::brakeInput);
    b.field("steerInput", &CarController::steerInput);
    b.field("handbrakeInput", &CarController::handbrakeInput);
    b.field("speed", &CarController::speed);
}

namespace {

// Below this speed (km/h) the brake pedal reverses and the throttle no longer brakes.
constexpr float kStandingSpeed = 1;

// A pedal that is not wired counts as not held.
bool held(const Ref<PedalButton>& pedal) {
    const PedalButton* p = pedal.get();
    return p && p->pressing;
}

void drive(const Ref<WheelCollider>& wheel, float motor, float brake) {
    if (WheelCollider* w = wheel.get()) {
        w->motorTorque = motor;
        w->brakeTorque = brake;
    }
}

void steer(const Ref<WheelCollider>& wheel, float degrees) {
    if (WheelCollider* w = wheel.get()) {
        w->steerAngle = degrees;
    }
}

void place(const Ref<WheelCollider>& wheel, const Ref<GameObject>& mesh) {
    const WheelCollider* w = wheel.get();
    GameObject* m = mesh.get();
    // A tyre with a body of its own has come off (a wreck): physics moves it now.
    const Rigidbody* loose = m ? m->getComponent<Rigidbody>() : nullptr;
    // A disabled body does not count as loose, so such a mesh still follows its collider.
    if (w && m && !(loose && loose->enabled())) {
        Vec3 position;
        Quat rotation;
        w->getWorldPose(position, rotation);
        m->transform().setPosition(position);
        m->transform().setRotation(rotation);
    }
}

}  // namespace

void CarController::start() {
    body_ = gameObject()->getComponent<Rigidbody>();
    // A wheel wired in the scene wins over the search; if neither exists, the reference stays
    // empty and readInputs() falls back to keys.
    if (!steeringWheel) {
        if (GameObject* steer = engine().find("Steer")) {
            steeringWheel = steer->getComponent<SteeringScriptCS>();
        }
    }
    if (AudioSource* sound = engineSound.get()) {
        sound->loop = true;
        sound->volume = minEngineVolume;
        sound->play();
    }
}

// A press takes effect at once, but a release needs at least one physics step since the last call.
// The previous state comes from the input fields themselves, so a value written to them between
// frames counts as the earlier reading.
void CarController::readInputs() {
    const bool stepped = stepsSinceInputs_ > 0;
    stepsSinceInputs_ = 0;
    auto read = [stepped](const Ref<PedalButton>& pedal, bool was) {
        // Example: a pedal held last frame and up now stays held if no step ran in between, and
        // reads as released if one did.
        return held(pedal) || (was && !stepped);
    };
    throttleInput = read(gasPedal, throttleInput > 0) ? 1.0f : 0.0f;
    brakeInput = read(brakePedal, brakeInput > 0) ? 1.0f : 0.0f;
    handbrakeInput = read(handbrakeButton, handbrakeInput);
    if (const SteeringScriptCS* wheel = steeringWheel.get()) {
        steerInput = clampf(wheel->GetClampedValue(), -1, 1);
    } else {
        const Input& in = engine().input();
        const bool left = in.getKey("left") || in.getKey("a");
        const bool right = in.getKey("right") || in.getKey("d");
        // Left and right together cancel to 0, and the axis below is then consulted just as when
        // no key is down.
        steerInput = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
        if (steerInput == 0) {
            steerInput = in.getAxis("pad:leftx");
        }
    }
}

void CarController::update() {
    readInputs();
    if (Text* label = speedText.get()) {
        // The sign is dropped and the figure rounded, so reversing at -12.6 shows 13.
        label->text = std::to_string(static_cast<int>(std::lround(std::fabs(speed))));
    }
    if (AudioSource* sound = engineSound.get()) {
        // The check on maxSpeed avoids a division by zero and leaves the sound at its minimum
        // volume. With the defaults, 50 km/h gives t = 0.5 and a volume of 0.7.
        const float t = maxSpeed > 0 ? clampf(std::fabs(speed) / maxSpeed, 0, 1) : 0.0f;
        sound->volume = minEngineVolume + (maxEngineVolume - minEngineVolume) * t;
    }
    placeMeshes();
}

void CarController::placeMeshes() const {
    place(frontLeftWheel, frontLeftWheelMesh);
    place(frontRightWheel, frontRightWheelMesh);
    place(rearLeftWheel, rearLeftWheelMesh);
    place(rearRightWheel, rearRightWheelMesh);
}

// Blends linearly between the two angles and holds the high-speed one beyond the threshold: with
// the defaults, 50 km/h gives 35 - 27 * 0.5 = 21.5 degrees. A threshold of 0 or less always gives
// the high-speed angle.
float CarController::steerLimit(float speedKmh) const {
    const float t = highSpeedSteerAtSpeed > 0
                        ? clampf(std::fabs(speedKmh) / highSpeedSteerAtSpeed, 0, 1)
                        : 1.0f;
    return maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * t;
}

void CarController::fixedUpdate() {
    ++stepsSinceInputs_;
    if (const Rigidbody* rb = body_.get()) {
        // Projecting on the forward axis leaves out sideways sliding and makes reversing negative;
        // 3.6 converts metres per second to km/h, so 10 m/s forward reads 36.
        speed = dot(rb->velocity(), transform().forward()) * 3.6f;
    }
    float motor = 0;
    float brake = 0;
    // The order sets the priority: handbrake, then brake pedal, then throttle, then idle drag. A
    // held handbrake therefore cuts the motor even at full throttle.
    if (handbrakeInput) {
        brake = handbrakeTorque;
    } else if (brakeInput > 0) {
        // At 20 km/h the pedal brakes; at 1 km/h or less it drives backwards until
        // maxReverseSpeed, where both torques stay 0 and the vehicle coasts.
        if (speed > kStandingSpeed) {
            brake = maxBrakeTorque * brakeInput;
        } else if (speed > -maxReverseSpeed) {
            motor = -maxMotorTorque * brakeInput;
        }
    } else if (throttleInput > 0) {
        // Mirrors the brake pedal: the throttle first brakes a vehicle rolling backwards faster
        // than 1 km/h, then drives it forward until maxSpeed.
        if (speed < -kStandingSpeed) {
            brake = maxBrakeTorque * throttleInput;
        } else if (speed < maxSpeed) {
            motor = maxMotorTorque * throttleInput;
        }
    } else {
        brake = idleBrakeTorque;
    }
    // Both torques are written to each wheel in every step, zeros included, so nothing lingers
    // from the previous step. The front wheels brake but get no motor torque.
    drive(frontLeftWheel, 0, brake);
    drive(frontRightWheel, 0, brake);
    drive(rearLeftWheel, motor, brake);
    drive(rearRightWheel, motor, brake);
    const float angle = steerLimit(speed) * steerInput;
    steer(frontLeftWheel, angle);
    steer(frontRightWheel, angle);
}

void CarController::onCollisionEnter(const Collision& collision) {
    // Comes before the force check, so the callback also sees light touches that do no damage.
    if (onCollision) {
        onCollision(collision);
    }
    const float impact = collision.relativeSpeed();
    // A hit at exactly minimumCollisionForce still counts; one without contact points does not.
    if (collision.contactCount() < 1 || impact < minimumCollisionForce) {
        return;
    }
    if (DamageReceiver* health = healthManager.get()) {
        health->receiveDamage(impact);
    }
}

}  // namespace fg
