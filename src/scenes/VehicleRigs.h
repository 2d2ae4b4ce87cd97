#pragma once
// The farm vehicles as every scene with one builds them: a body on four wheel colliders,
// tuned by a RigTuning, driven by the package car controller from the on-screen controls,
// with its health, smoke, exhaust, blast, wreck parts, a driver and a follow camera.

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

struct BuiltVehicle {
    GameObject* root = nullptr;  // carries the rigid body, the controller and the health
    GameObject* body = nullptr;  // the shell thrown off in a wreck
    GameObject* cab = nullptr;
    GameObject* driverSeat = nullptr;    // "Driver" in the cab: hidden once the wreck is reported
    std::vector<Ref<GameObject>> tyres;  // front-left, front-right, rear-left, rear-right
    GameObject* cameraRig = nullptr;
};

/// A vehicle under `rig`, resting with its origin at the rig's origin on the ground.
/// `healthBarFill` and `audioSources` ("All Audio Sources") may be null.
BuiltVehicle buildVehicle(Scene& s, GameObject* rig, const RigTuning& tuning,
                          const DrivingControls& controls, GameObject* healthBarFill,
                          GameObject* audioSources);

/// Where each wheel's collider sits on a vehicle of this tuning (at full compression, from
/// the vehicle's origin), front-left, front-right, rear-left, rear-right.
std::vector<Vec3> wheelMounts(const RigTuning& tuning);

}  // namespace scenes
}  // namespace fg
