#include "scenes/FarmLayouts.h"

#include <cmath>

namespace fg::farm {

namespace {

// Length of each region's road, start line to yard, in metres.
float yardDistance(int region) {
    return 110.0f + 15.0f * static_cast<float>(region);
}

}  // namespace

int regionOf(int layout) {
    return (layout - 1) / 2;
}

Vec3 regionOrigin(int region) {
    return {static_cast<float>(region) * kRegionSpacing, 0, 0};
}

std::vector<Vec3> roadOf(int layout) {
    const int r = regionOf(layout);
    const Vec3 o = regionOrigin(r);
    const float d = yardDistance(r);
    // Bends alternate sides from region to region so no two roads look the same.
    const float side = (r % 2 == 0) ? 1.0f : -1.0f;
    std::vector<Vec2> pts;
    if (layout % 2 == 1) {
        // The odd layout comes straight up the valley with one swing round a field.
        pts = {{0, 0}, {0, 25}, {14 * side, 50}, {14 * side, d - 40}, {0, d - 18}, {0, d}};
    } else {
        // The even layout starts on a side track and joins the valley road late.
        pts = {{-55 * side, 10},    {-55 * side, 40}, {-30 * side, d - 45},
               {-8 * side, d - 25}, {0, d - 15},      {0, d}};
    }
    std::vector<Vec3> out;
    for (Vec2 p : pts) {
        out.push_back(o + Vec3{p.x, 0, p.y});
    }
    return out;
}

Vec3 startOf(int layout) {
    return roadOf(layout).front();
}

float startYawOf(int layout) {
    auto road = roadOf(layout);
    Vec3 d = road[1] - road[0];
    return std::atan2(d.x, d.z) * kRad2Deg;
}

Vec3 parkingCentreOf(int layout) {
    return roadOf(layout).back();
}

Vec3 meetingPointOf(int region) {
    return regionOrigin(region) + Vec3{7.0f, 0, yardDistance(region) - 2.0f};
}

}  // namespace fg::farm
