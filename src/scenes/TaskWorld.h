#pragma once
// The farmstead the task levels and their menu are set in: rolling ground with hills
// around, and the buildings, fences, trees and bales of a farm.

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace fg {

class GameObject;
class Scene;
class Texture2D;

namespace scenes::farmstead {

/// The shape of the ground: a gently rolling work area (a rectangle around the origin)
/// that rises into hills beyond its edges.
struct Terrain {
    float minX = -60, maxX = 60;
    float minZ = -30, maxZ = 150;
    /// Height of the rolls inside the work area, metres.
    float roll = 0.25f;
    /// Height the hills reach beyond it.
    float hills = 14;

    float height(float x, float z) const;
};

/// The ground: a heightfield of `terrain` over a square of `size` metres around the origin,
/// one grid of heights for what collides and what is drawn, in grass.
GameObject* ground(Scene& s, const Terrain& terrain, float size = 420);
/// A patch of `texture` laid on the ground just above it, `sizeX` by `sizeZ` around
/// `centre`: a heightfield whose ray hits report texture coordinates (u along +X, v along
/// +Z, the whole texture once over the patch).
GameObject* patch(Scene& s, GameObject* parent, const std::string& name, const Terrain& terrain,
                  Vec3 centre, float sizeX, float sizeZ, std::shared_ptr<Texture2D> texture);
/// The sun and the sky's light.
void daylight(Scene& s);

/// A point on the ground of `terrain` at (x, z), raised by `up`.
Vec3 on(const Terrain& terrain, float x, float z, float up = 0);

// Farm buildings and props; positions are on the ground, yaw in degrees.
GameObject* barn(Scene& s, GameObject* parent, Vec3 pos, float yaw);
GameObject* silo(Scene& s, GameObject* parent, Vec3 pos);
GameObject* tree(Scene& s, GameObject* parent, Vec3 pos, float scale = 1);
GameObject* hayBale(Scene& s, GameObject* parent, Vec3 pos, float yaw);
/// A post-and-rail fence from `a` to `b` on the ground.
GameObject* fence(Scene& s, GameObject* parent, const Terrain& terrain, Vec3 a, Vec3 b);
/// A dirt track from `a` to `b`, `width` wide, drawn just above the ground.
GameObject* track(Scene& s, GameObject* parent, const Terrain& terrain, Vec3 a, Vec3 b,
                  float width);

}  // namespace scenes::farmstead
}  // namespace fg
