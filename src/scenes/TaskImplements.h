#pragma once
// The working implements of the task levels, each mounted on the player's vehicle with the
// farm task component that counts its work.

#include <vector>

#include "platform/core/Object.h"

namespace fg {

class GameObject;
class Scene;
class Text;

namespace scenes {

struct BuiltVehicle;

namespace tasks {

/// The layer of the markers the plough clears: rays see them, vehicles pass through. Clear
/// of the vehicles' own layer and of the wreck parts'.
inline constexpr int kMarkerLayer = 11;

/// The harvester's head, `width` metres wide, in front of the vehicle: it cuts the crops
/// it meets (fasalColliderScript, counting into `progress`) and raises dust once it crosses
/// the field's border (KhetCollisionScript).
GameObject* mountHeader(Scene& s, const BuiltVehicle& v, float width, Text* progress);
/// The sprayer behind a tractor: a tank and a boom `width` metres wide with its mist; the
/// spray volume under the boom counts the cells it wets (sprayColliderScript).
GameObject* mountSprayer(Scene& s, const BuiltVehicle& v, float width, Text* progress);
/// The plough behind a tractor with `shares` shares across `width` metres: it counts the
/// cells it turns (hallcolliderscript), each share paints its furrow into the field's
/// texture (Hall) and clears the markers in front of it (Hallnew).
GameObject* mountPlough(Scene& s, const BuiltVehicle& v, float width, int shares, Text* progress);
/// A trailer behind a tractor; `tag` names its body ("troly" for the trolley the grain
/// chute fills). Returns the trailer; `load` receives the heap shown on it (hidden).
GameObject* mountTrailer(Scene& s, const BuiltVehicle& v, const char* tag, GameObject** load);
/// The guidance arrow over the vehicle, always pointing at the checkpoint.
GameObject* mountArrow(Scene& s, const BuiltVehicle& v);
/// A driver on the cab's seat, named `name`.
GameObject* seatDriver(Scene& s, const BuiltVehicle& v, const char* name);

}  // namespace tasks
}  // namespace scenes
}  // namespace fg
