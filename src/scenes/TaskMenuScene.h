#pragma once

namespace fg {
class GameObject;
class Scene;
namespace scenes {

/// The task levels' menu "Main Menu": play, help, quit and more-games dialogues over a view
/// of the farm, and the selections dialogue with the grid of ten task levels.
void buildTaskMenu(Scene& scene);

/// The main menu's button to the task levels, on `panel` (the main panel).
void addTaskLevelsButton(GameObject* panel);

}  // namespace scenes
}  // namespace fg
