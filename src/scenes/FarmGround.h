#pragma once
// Scene pieces of the farm ground, reusable by every scene set on the farm: the regions'
// hills and the lowland around them, roads and fields lying on the ground, and the bumps
// of a road (kerb, cattle grid, ditch culvert).

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "scenes/FarmTerrain.h"

namespace fg {

class GameObject;
class Material;
class Scene;

namespace scenes {

struct FarmGround {
    /// The lowland south of the farms: it carries the landscape skin of the mode.
    GameObject* ground = nullptr;
    /// Every other piece of ground, drawn with the same material as `ground`.
    std::vector<GameObject*> pieces;
};

/// The ground of the whole farm: one heightfield per region, flat lowland around them.
FarmGround buildFarmGround(Scene& s);
/// A piece of ground whose one grid of heights is both what collides and what is drawn
/// (in `material`), its first sample at `origin`; ray hits on it report the field's texture
/// coordinates (its uvMin and uvMax).
GameObject* buildGroundPiece(Scene& s, GameObject* parent, const std::string& name, Vec3 origin,
                             std::shared_ptr<const Heightfield> field,
                             std::shared_ptr<Material> material);
/// A strip `width` wide lying on the ground along the plan points `line`.
GameObject* buildGroundStrip(Scene& s, GameObject* parent, const std::string& name,
                             const std::vector<Vec3>& line, float width, Color c);
/// A rectangle of `size` (x, z) lying on the ground around the plan point `centre`.
GameObject* buildGroundPatch(Scene& s, GameObject* parent, const std::string& name, Vec3 centre,
                             Vec2 size, Color c);
/// What stands where a road meets a bump: the kerb's slab, the cattle grid, or the culvert
/// walls and the water of the ditch (the ditch itself is in the ground).
GameObject* buildBump(Scene& s, GameObject* parent, const farm::Bump& bump);
/// A kerb of `height` across a road at plan point `centre`, the road heading `along`.
GameObject* buildKerb(Scene& s, GameObject* parent, Vec3 centre, Vec3 along, float height);

}  // namespace scenes
}  // namespace fg
