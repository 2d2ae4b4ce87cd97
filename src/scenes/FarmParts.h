#pragma once
// Pieces of the farm level scene that carry the driving, damage and civilian components.

#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace fg {

class GameObject;
class Scene;
class WheelCollider;

namespace scenes {

/// The on-screen driving controls: pedals, steering wheel (the object named "Steer") and
/// the handbrake button.
struct DrivingControls {
    GameObject* gas = nullptr;
    GameObject* brake = nullptr;
    GameObject* steer = nullptr;
    GameObject* handbrake = nullptr;
};

/// What drives a vehicle: the vehicle-physics package's car controller (the farm level,
/// with damage), or the wheel-collider drive of the task levels on a tractor or harvester.
enum class DriveKind { Package, FlatTractor, FlatHarvester };

struct BuiltVehicle {
    GameObject* root = nullptr;  // carries the body, the colliders and the controller
    GameObject* body = nullptr;
    std::vector<Ref<GameObject>> tyres;
    GameObject* cameraRig = nullptr;
    std::array<WheelCollider*, 4> wheels{};  // FL, FR, RL, RR
    std::array<GameObject*, 4> meshes{};
};

struct Rigs {
    GameObject* tractorRig = nullptr;
    GameObject* tractor = nullptr;
    GameObject* harvesterRig = nullptr;
    GameObject* harvester = nullptr;
    std::vector<Ref<GameObject>> attachments;  // the tractor's five
    GameObject* mapCams = nullptr;
    GameObject* tractorMap = nullptr;
    GameObject* harvesterMap = nullptr;
};

struct FarmCivilians {
    GameObject* groups = nullptr;   // children 0 to 13
    GameObject* waiting = nullptr;  // hidden when the vehicle parks
};

DrivingControls buildDrivingControls(Scene& s, GameObject* controlsPanel);
/// The farm's tractor and harvester, each under `rig` with its follow camera; the package
/// drive also needs the health bar's fill and the parent of the engine sounds.
BuiltVehicle buildTractor(Scene& s, GameObject* rig, const DrivingControls& controls,
                          DriveKind drive, GameObject* healthBarFill = nullptr,
                          GameObject* audioSources = nullptr);
BuiltVehicle buildHarvester(Scene& s, GameObject* rig, const DrivingControls& controls,
                            DriveKind drive, GameObject* healthBarFill = nullptr,
                            GameObject* audioSources = nullptr);
/// The engine sound's clip, added once per process.
void addEngineClip(Scene& s);
/// Both rigs, each with its vehicle, follow camera and minimap camera.
Rigs buildRigs(Scene& s, const DrivingControls& controls, GameObject* healthBarFill);
FarmCivilians buildCivilians(Scene& s, const Rigs& rigs);
/// A vehicle driven like the farm's, for the other scenes: wheel colliders, the package
/// controller on `controls`, health with its bar, smoke, exhaust, explosion and a follow
/// camera (the rig's child named after the vehicle plus "Camera"), tagged "Bus" as the
/// parking zones look for it. The rig gets an "All Audio Sources" sibling for its engine.
GameObject* buildDrivenVehicle(Scene& s, GameObject* rig, const std::string& name, Color body,
                               Color cab, Vec3 chassis, float mass, float wheelRadius,
                               float maxSpeed, const DrivingControls& controls,
                               GameObject* healthBarFill);
/// A barrel that blows up when the vehicle is wrecked.
void makeExplodingProp(Scene& s, GameObject* parent, const std::string& name, Vec3 pos);
/// The trigger of a parking yard.
void makeParkingZone(Scene& s, GameObject* parent, Vec3 centre);

}  // namespace scenes
}  // namespace fg
