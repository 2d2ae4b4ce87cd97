#pragma once
// What every task level scene has: the level's screens run by its task session (timer,
// progress label, pause, settings, complete and failed panels), the on-screen driving
// controls, and the player's vehicle on the wheel-collider drive.

#include <string>

#include "platform/core/Math.h"
#include "scenes/FarmParts.h"

namespace fg {

class GameObject;
class Scene;
class Text;
class gameScript;

namespace scenes::tasks {

struct TaskHud {
    GameObject* canvas = nullptr;
    gameScript* session = nullptr;
    Text* timer = nullptr;
    /// The task's percentage label; nullptr for tasks that are not counted.
    Text* progress = nullptr;
    GameObject* controls = nullptr;
    DrivingControls driving;
};

/// The screens of a task level. `goal` tells the player what to do, for the first seconds.
TaskHud buildHud(Scene& s, const std::string& title, const std::string& goal, bool counted);

struct TaskVehicle {
    GameObject* rig = nullptr;  // holds the vehicle and its follow camera
    BuiltVehicle vehicle;
};

/// The farm's tractor or harvester on the wheel-collider drive, standing at `pos` facing
/// `yaw` degrees from +Z.
TaskVehicle placeVehicle(Scene& s, const TaskHud& hud, DriveKind drive, Vec3 pos, float yaw);

}  // namespace scenes::tasks
}  // namespace fg
