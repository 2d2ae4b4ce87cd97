#pragma once
// The five buses of the showroom and of its bus level: a town bus, a double-decker, a
// coach, a minibus and an express coach, each with windows, doors, lights and wheels.

#include <string>

#include "platform/core/Math.h"

namespace fg {
class GameObject;
class Scene;
namespace scenes {

inline constexpr int kBusCount = 5;

struct BusLook {
    const char* name;
    Color body;
    Vec3 size;  // of the lower body, metres
    bool doubleDeck;
};

/// Bus 0 to 4 (anything else gives bus 0).
const BusLook& busLook(int bus);
/// The bus's body, windows, doors, lights and, with `wheels`, its wheels under `parent`,
/// standing on the parent's origin and facing +Z.
GameObject* buildBusModel(Scene& s, GameObject* parent, int bus, bool wheels);

}  // namespace scenes
}  // namespace fg
