#pragma once
// The fourteen layouts of the farm level scene. Layouts come in pairs (1-2, 3-4, ... 13-14)
// that share a farm region and its parking yard, so the civilian group that waits for an
// even layout is the one that walks to the vehicle on the odd layout before it. Each layout
// has its own road from its start to the yard, given as points along the road's middle.

#include <vector>

#include "platform/core/Math.h"

namespace fg::farm {

inline constexpr int kLayoutCount = 14;
inline constexpr int kRegionCount = 7;
inline constexpr int kLevelMarkers = 200;  // the main menu's grid offers levels 1 to 200
inline constexpr float kRegionSpacing = 400;
inline constexpr float kRoadWidth = 8;
inline constexpr Vec3 kParkingSize{9, 3, 9};

/// Region 0..6 of layout 1..14.
int regionOf(int layout);
/// World position of the middle of a region's start line.
Vec3 regionOrigin(int region);
/// The road of a layout in world coordinates on the ground (y = 0), start first; the last
/// point is the middle of the parking yard.
std::vector<Vec3> roadOf(int layout);
/// Where the vehicle starts on a layout, and its heading (degrees about the up axis).
Vec3 startOf(int layout);
float startYawOf(int layout);
Vec3 parkingCentreOf(int layout);
/// The point by the yard that the arriving civilians walk to (beside the parked vehicle).
Vec3 meetingPointOf(int region);

}  // namespace fg::farm
