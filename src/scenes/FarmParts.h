#pragma once
// Pieces of the farm level scene that carry the driving, damage and civilian components.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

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
FarmCivilians buildCivilians(Scene& s, const Rigs& rigs);
/// A barrel that blows up when the vehicle is wrecked.
void makeExplodingProp(Scene& s, GameObject* parent, const std::string& name, Vec3 pos);
/// The trigger of a parking yard.
void makeParkingZone(Scene& s, GameObject* parent, Vec3 centre);

}  // namespace scenes
}  // namespace fg
