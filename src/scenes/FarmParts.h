#pragma once
// Pieces of the farm level scene that carry the driving, damage and civilian components.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "scenes/VehicleRigs.h"

namespace fg {

class GameObject;
class Scene;

namespace scenes {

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
/// Both rigs, each with its vehicle, follow camera and minimap camera.
Rigs buildRigs(Scene& s, const DrivingControls& controls, GameObject* healthBarFill);
/// A driver sitting on `seat` (a vehicle's "Driver").
GameObject* driverFigure(Scene& s, GameObject* seat, const std::string& name, Color shirt);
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
