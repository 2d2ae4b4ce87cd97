#pragma once
// Who touched an actor: the tag of the collider's object, or of the object holding its
// body (a vehicle whose touch zone is a part of it).

#include <string_view>

namespace fg {

class Collider;
struct Collision;

namespace actors {

/// Whether the collider, or the object of its rigid body, carries `tag`.
bool touchedBy(const Collider& other, std::string_view tag);
bool touchedBy(const Collision& collision, std::string_view tag);

}  // namespace actors
}  // namespace fg
