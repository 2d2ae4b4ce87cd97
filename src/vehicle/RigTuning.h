#pragma once
// How a farm vehicle is made and how it drives: sizes, masses, wheels, springs and the car
// controller's torques and limits. The scenes build every tractor and harvester from one of
// these, so a change here reaches every level that has the vehicle.

#include "platform/core/Math.h"

namespace fg {

/// Physics layer of the drivable vehicles; the wreck parts fly through it.
constexpr int kVehicleLayer = 8;

struct RigTuning {
    // --- looks --------------------------------------------------------------------------
    const char* name = "";
    Color bodyColour;
    Color cabColour;
    /// Bonnet and frame: one box, its underside `bodyClearance` above the ground at rest.
    Vec3 bodySize;
    float bodyClearance = 0.5f;
    /// The cab on the frame, centred `cabZ` along the body (negative is behind the middle).
    Vec3 cabSize;
    float cabZ = 0;

    // --- mass ---------------------------------------------------------------------------
    /// Kilograms.
    float mass = 1000;
    /// From the vehicle's origin, which rests on the ground under the middle of the
    /// wheelbase: kept low so that hard stops and sharp turns leave it on its wheels.
    Vec3 centreOfMass;

    // --- wheels -------------------------------------------------------------------------
    float wheelbase = 2.5f;  // front axle to rear axle, metres
    float track = 1.8f;      // left wheel to right wheel, metres
    float frontRadius = 0.5f;
    float rearRadius = 0.5f;
    float tyreWidth = 0.4f;
    float suspensionTravel = 0.25f;
    /// Bounces per second of the body on its springs, and the share of critical damping:
    /// the springs and dampers of each wheel follow from the load it carries.
    float rideFrequency = 1.5f;
    float dampingRatio = 0.6f;
    float friction = 0.9f;
    float rollingResistance = 0.04f;
    /// Newtons per metre of difference in compression across an axle.
    float antiRoll = 0;
    float rollInfluence = 1;

    // --- driving (the car controller) ---------------------------------------------------
    float maxMotorTorque = 0;          // each rear wheel, newton-metres
    float maxBrakeTorque = 0;          // each wheel, brake pedal
    float handbrakeTorque = 0;         // each wheel, handbrake held
    float idleBrakeTorque = 0;         // each wheel, no pedal: the engine holding back
    float maxSteerAngle = 35;          // degrees at full lock standing still...
    float highSpeedSteerAngle = 10;    // ...falling to this at...
    float highSpeedSteerAtSpeed = 45;  // ...this speed, km/h
    float maxSpeed = 45;               // km/h
    float maxReverseSpeed = 15;

    // --- the task levels' wheel-collider drive -----------------------------------------
    // It drives and brakes the rear wheels only, and its brake pedal pulls backwards with the
    // same torque that pulls forwards: these set that torque and its limits.
    /// Share of the vehicle's weight the rear wheels pull with, forwards and braking.
    float workPull = 0.27f;
    /// Share of the weight the rear brakes hold back with while no pedal is held.
    float workHold = 0.2f;
    /// Km/h at full pedal on field work, and backing up.
    float workSpeed = 36;
    float workReverseSpeed = 12;

    // --- wreck --------------------------------------------------------------------------
    float shellMass = 300;  // the body thrown off, kilograms
    float frontTyreMass = 50;
    float rearTyreMass = 80;
    /// Newton-seconds of the blast on the shell and on each tyre.
    float explosionForce = 800;

    /// Static load on one front and one rear wheel, newtons.
    float frontWheelLoad() const;
    float rearWheelLoad() const;
};

/// The farm tractor: red, big rear wheels, about 45 km/h flat out.
RigTuning tractorTuning();
/// The harvester: wide and heavy, a little slower than the tractor.
RigTuning harvesterTuning();
/// Another road vehicle (a bus, a van) of a body `bodySize`, `mass` kilograms and wheels of
/// `wheelRadius`, tuned as the farm's are: its weight low between the axles, brakes and pull
/// in the same shares of its weight, the same springs, grip and bars, `maxSpeed` km/h.
RigTuning roadVehicleTuning(const char* name, Color body, Color cab, Vec3 bodySize, float mass,
                            float wheelRadius, float maxSpeed);

}  // namespace fg
