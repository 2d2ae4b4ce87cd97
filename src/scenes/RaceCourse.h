#pragma once
// The 3D world of the race: the ground and its road, trees, fences, hay, the start and
// finish arches and the spectators, shared by the race and the backdrop of its menu.

namespace fg {
class GameObject;
class Scene;
namespace scenes {

struct RaceCourse {
    GameObject* root = nullptr;
    GameObject* finish = nullptr;  // the finish arch, at the finish line
    GameObject* sun = nullptr;
};

/// The course under one root; `solid` gives the ground and the obstacles their colliders
/// (the menu's backdrop only shows them).
RaceCourse buildRaceCourse(Scene& s, bool solid);

}  // namespace scenes
}  // namespace fg
