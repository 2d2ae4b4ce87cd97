#pragma once
// The shape of the farm ground: gentle hills inside each farm region, its roads cut level
// across, flat yards, ditches across the fields, and the flat lowland around the regions.
// The bumps a tractor meets on each layout's road (a ditch crossing, a kerb, a cattle grid)
// are placed here too, so the ground and the drive tests agree where they are.

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Heightfield.h"

namespace fg::farm {

/// A bump on a road.
struct Bump {
    enum class Kind { Ditch, Kerb, CattleGrid };
    Kind kind = Kind::Kerb;
    /// Middle of the bump on the road's centre line, on the plan (y = 0, like the roads).
    Vec3 centre;
    /// The road's direction there, flat and of unit length; the bump lies across it.
    Vec3 along;
    /// Metres above the road (kerb, cattle grid) or below it (the ditch under the road).
    float height = 0;
};

/// The bumps of a layout's road, in the order a vehicle from the start meets them.
std::vector<Bump> bumpsOf(int layout);
const char* bumpName(Bump::Kind kind);

/// The ground of a region: a heightfield whose first sample stands at terrainOrigin(region).
/// Built once and shared.
std::shared_ptr<const Heightfield> regionTerrain(int region);
Vec3 terrainOrigin(int region);

/// Height of the farm ground at world (x, z), on the same triangles the vehicles drive on;
/// 0 on the lowland outside the regions.
float groundHeight(float x, float z);
/// `p` moved onto the ground (plus `lift`).
Vec3 onGround(Vec3 p, float lift = 0);

}  // namespace fg::farm
