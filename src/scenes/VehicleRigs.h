#pragma once
// The farm vehicles as every scene with one builds them: a body on four wheel colliders,
// tuned by a RigTuning, driven from the on-screen controls by the package car controller
// (with its health, smoke, blast and wreck parts) or by the task levels' wheel-collider
// drive, with exhaust, a driver's seat and a follow camera.

#include <vector>

#include "platform/core/Object.h"
#include "vehicle/RigTuning.h"

namespace fg {

class GameObject;
class Scene;

namespace scenes {

/// The on-screen driving controls: pedals, steering wheel (the object named "Steer") and
/// the handbrake button.
struct DrivingControls {
    GameObject* gas = nullptr;
    GameObject* brake = nullptr;
    GameObject* steer = nullptr;
    GameObject* handbrake = nullptr;
};

/// What drives a vehicle: the vehicle-physics package's car controller (the farm level and
/// the other road scenes, with damage and the wreck), or the task levels' wheel-collider
/// drive on a tractor (`TractorControlFLAT`) or a harvester (`HarvesterControlFlat`).
enum class DriveKind { Package, FlatTractor, FlatHarvester };

struct BuiltVehicle {
    /// What it was built from, as the drive's start-up leaves it (the implements of the task
    /// levels are placed from its sizes).
    RigTuning tuning;
    GameObject* root = nullptr;  // carries the rigid body, the controller and the health
    GameObject* body = nullptr;  // the shell thrown off in a wreck
    GameObject* cab = nullptr;
    GameObject* driverSeat = nullptr;    // "Driver" in the cab: hidden once the wreck is reported
    std::vector<Ref<GameObject>> tyres;  // front-left, front-right, rear-left, rear-right
    GameObject* cameraRig = nullptr;
};

/// A vehicle under `rig`, resting with its origin at the rig's origin on the ground.
/// `healthBarFill` and `audioSources` ("All Audio Sources") may be null; the wheel-collider
/// drive has no health and plays its engine from the vehicle itself.
BuiltVehicle buildVehicle(Scene& s, GameObject* rig, const RigTuning& tuning,
                          const DrivingControls& controls, GameObject* healthBarFill,
                          GameObject* audioSources, DriveKind drive = DriveKind::Package);

/// Where each wheel's collider sits on a vehicle of this tuning (at full compression, from
/// the vehicle's origin), front-left, front-right, rear-left, rear-right.
std::vector<Vec3> wheelMounts(const RigTuning& tuning);

}  // namespace scenes
}  // namespace fg
