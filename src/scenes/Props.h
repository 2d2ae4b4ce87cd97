#pragma once
// Building blocks of the 3D scenes: boxes, cylinders and spheres with flat colours, with or
// without colliders. Meshes and materials are shared between props of the same size and
// colour, so a farm of hundreds of props stays cheap to build and draw.

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace fg {

class GameObject;
class Material;
class Mesh;
class Scene;

namespace props {

enum class Solid { None, Static, Trigger };

/// The shared material of a flat colour.
std::shared_ptr<Material> colour(Color c);
/// A box of `size` centred at `pos` (local to `parent`, or world for a root).
GameObject* box(Scene& scene, GameObject* parent, const std::string& name, Vec3 pos, Vec3 size,
                Color c, Solid solid = Solid::None);
/// An upright cylinder (axis along y) of `radius` and `height` centred at `pos`.
GameObject* cylinder(Scene& scene, GameObject* parent, const std::string& name, Vec3 pos,
                     float radius, float height, Color c, Solid solid = Solid::None);
GameObject* sphere(Scene& scene, GameObject* parent, const std::string& name, Vec3 pos,
                   float radius, Color c, Solid solid = Solid::None);
/// An empty object (a marker, a group) at `pos` turned by `yawDeg` about the up axis.
GameObject* marker(Scene& scene, GameObject* parent, const std::string& name, Vec3 pos,
                   float yawDeg = 0);

/// Forgets the shared meshes and materials (a new engine starts afresh).
void clearCaches();

}  // namespace props
}  // namespace fg
