#include "vehicle/RigTuning.h"

#include <algorithm>

namespace fg {

namespace {

constexpr float kGravity = 9.81f;

/// Share of the weight on the front axle: the centre of mass sits between the axles.
float frontShare(const RigTuning& t) {
    if (t.wheelbase <= 0) {
        return 0.5f;
    }
    return std::clamp((t.centreOfMass.z + t.wheelbase * 0.5f) / t.wheelbase, 0.0f, 1.0f);
}

}  // namespace

float RigTuning::frontWheelLoad() const {
    return mass * kGravity * frontShare(*this) * 0.5f;
}

float RigTuning::rearWheelLoad() const {
    return mass * kGravity * (1 - frontShare(*this)) * 0.5f;
}

RigTuning tractorTuning() {
    RigTuning t;
    t.name = "Tractor";
    t.bodyColour = Color(0.85f, 0.15f, 0.1f, 1);
    t.cabColour = Color(0.25f, 0.3f, 0.35f, 0.45f);  // tinted glass
    t.bodySize = {1.3f, 0.9f, 3.6f};
    t.bodyClearance = 0.45f;
    t.cabSize = {1.3f, 1.3f, 1.4f};
    t.cabZ = -0.6f;
    // A mid-sized farm tractor: 3.5 t, six tenths of it on the big rear wheels.
    t.mass = 3500;
    t.centreOfMass = {0, 0.8f, -0.25f};
    t.wheelbase = 2.5f;
    t.track = 1.9f;
    t.frontRadius = 0.48f;
    t.rearRadius = 0.72f;
    t.tyreWidth = 0.45f;
    t.suspensionTravel = 0.25f;
    t.rideFrequency = 1.4f;
    t.dampingRatio = 0.65f;
    t.friction = 0.9f;
    t.rollingResistance = 0.04f;
    t.antiRoll = 40000;
    t.rollInfluence = 1;
    // Full throttle pulls about 0.23 g; the pedal brakes at about 0.55 g and the handbrake
    // at 0.75 g, both short of what the tyres hold; letting go, the engine holds back with
    // about 0.1 g on top of the rolling resistance.
    t.maxMotorTorque = 2900;
    t.maxBrakeTorque = 2700;
    t.handbrakeTorque = 3700;
    t.idleBrakeTorque = 700;
    t.maxSteerAngle = 35;
    t.highSpeedSteerAngle = 10;
    t.highSpeedSteerAtSpeed = 45;
    t.maxSpeed = 45;
    t.maxReverseSpeed = 15;
    // Field work on the wheel-collider drive: slower than on the farm's roads, pulling and
    // braking at about a quarter of its weight on the rear wheels.
    t.workPull = 0.27f;
    t.workHold = 0.2f;
    t.workSpeed = 36;
    t.workReverseSpeed = 12;
    t.shellMass = 450;
    t.frontTyreMass = 60;
    t.rearTyreMass = 120;
    t.explosionForce = 1000;
    return t;
}

RigTuning harvesterTuning() {
    RigTuning t;
    t.name = "Harvester";
    t.bodyColour = Color(0.2f, 0.6f, 0.25f, 1);
    t.cabColour = Color(0.6f, 0.65f, 0.5f, 0.45f);
    t.bodySize = {2.3f, 1.7f, 5.0f};
    t.bodyClearance = 0.55f;
    t.cabSize = {1.8f, 1.4f, 1.6f};
    t.cabZ = 1.2f;
    // A combine of 6.5 t on a long, wide wheelbase, its weight over the front drive axle.
    t.mass = 6500;
    t.centreOfMass = {0, 1.0f, 0.3f};
    t.wheelbase = 3.4f;
    t.track = 2.5f;
    t.frontRadius = 0.75f;
    t.rearRadius = 0.6f;
    t.tyreWidth = 0.55f;
    t.suspensionTravel = 0.25f;
    t.rideFrequency = 1.3f;
    t.dampingRatio = 0.65f;
    t.friction = 0.9f;
    t.rollingResistance = 0.04f;
    t.antiRoll = 80000;
    t.rollInfluence = 1;
    t.maxMotorTorque = 3900;
    t.maxBrakeTorque = 5850;
    t.handbrakeTorque = 8000;
    t.idleBrakeTorque = 975;
    t.maxSteerAngle = 35;
    t.highSpeedSteerAngle = 9;
    t.highSpeedSteerAtSpeed = 38;
    t.maxSpeed = 38;
    t.maxReverseSpeed = 12;
    t.workPull = 0.27f;
    t.workHold = 0.2f;
    t.workSpeed = 31;
    t.workReverseSpeed = 10;
    t.shellMass = 900;
    t.frontTyreMass = 150;
    t.rearTyreMass = 100;
    t.explosionForce = 1500;
    return t;
}

RigTuning roadVehicleTuning(const char* name, Color body, Color cab, Vec3 bodySize, float mass,
                            float wheelRadius, float maxSpeed) {
    RigTuning t = tractorTuning();
    t.name = name;
    t.bodyColour = body;
    t.cabColour = cab;
    t.bodySize = bodySize;
    t.bodyClearance = 0.45f;
    // The roof over the whole body, so that on its roof it lies on it.
    t.cabSize = {bodySize.x, 0.6f, bodySize.z * 0.9f};
    t.cabZ = 0;
    t.mass = mass;
    t.centreOfMass = {0, t.bodyClearance + bodySize.y * 0.3f, 0};
    t.wheelbase = bodySize.z * 0.6f;
    t.track = std::max(bodySize.x - 0.3f, 1.0f);
    t.frontRadius = wheelRadius;
    t.rearRadius = wheelRadius;
    t.tyreWidth = 0.35f;
    t.antiRoll = mass * 12;
    // Shares of its weight: pull 0.23 g, pedal brake 0.55 g, handbrake 0.75 g and the
    // engine holding back 0.15 g, spread over the wheels by their radius.
    const float weight = mass * kGravity;
    t.maxMotorTorque = weight * 0.23f * wheelRadius / 2;
    t.maxBrakeTorque = weight * 0.55f * wheelRadius / 4;
    t.handbrakeTorque = weight * 0.75f * wheelRadius / 4;
    t.idleBrakeTorque = weight * 0.15f * wheelRadius / 4;
    t.highSpeedSteerAtSpeed = maxSpeed;
    t.maxSpeed = maxSpeed;
    t.shellMass = mass * 0.3f;
    t.frontTyreMass = 60;
    t.rearTyreMass = 60;
    t.explosionForce = 600;
    return t;
}

}  // namespace fg
