#pragma once
// The bicycles of the race and its menu: a frame of round tubes with its chain and saddle,
// two spoked wheels on tyres, a fork that steers with the bar, a crank with pedals, and a
// rider in a jersey of the frame's colour whose feet stay on the pedals and hands on the
// grips.

#include <string>

#include "platform/core/Math.h"

namespace fg {
class GameObject;
class Scene;
namespace scenes {

struct BicycleParts {
    GameObject* model = nullptr;  // everything that leans
    GameObject* fork = nullptr;
    GameObject* frontWheel = nullptr;
    GameObject* rearWheel = nullptr;
    GameObject* crank = nullptr;
};

/// A bicycle with its rider under `parent`, standing on the ground at the parent's origin
/// and facing +Z; `rider` adds the cyclist.
BicycleParts buildBicycle(Scene& s, GameObject* parent, Color frame, bool rider = true);

/// The frame colours of the four race bicycles: red, blue, yellow, green.
Color cycleColour(int cycle);
/// "RED", "BLUE", "YELLOW", "GREEN".
const char* cycleName(int cycle);

}  // namespace scenes
}  // namespace fg
