#include "scenes/FarmTerrain.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "scenes/FarmLayouts.h"

namespace fg::farm {

namespace {

// The regions' ground reaches this far past their fences, where it meets the lowland.
constexpr float kHalfWidth = 160;
constexpr float kSouth = -40;
constexpr float kNorth = 260;
constexpr float kSpacing = 2;
// Fences of a region, from its origin: the hills fade to the lowland's level before them.
constexpr float kFenceX = 150;
constexpr float kFenceSouth = -25;
constexpr float kFenceNorth = 245;
constexpr float kHillFade = 50;
// The road is level across for its width and a shoulder, then blends into the hillside.
constexpr float kRoadFlat = kRoadWidth * 0.5f + 1.5f;
constexpr float kRoadBlend = 14;
constexpr int kRoadSmoothing = 3;  // samples each side, this far apart:
constexpr float kRoadSmoothingStep = 5;
// The farmstead round each yard is level: the barn, the yard and the lanes and paths the
// farm folk and their vans use beside it, from the yard's middle west and east, south and
// north; the hills rise out of it over the next stretch.
constexpr float kSteadWest = 56;
constexpr float kSteadEast = 30;
constexpr float kSteadSouth = 32;
constexpr float kSteadNorth = 28;
constexpr float kSteadBlend = 45;
// A ditch: this wide each side of its line, shallow where a road crosses it on its culvert.
constexpr float kDitchHalfWidth = 3;
constexpr float kDitchReach = 28;
constexpr float kDitchDepthInField = 0.7f;

float smoothstep(float edge0, float edge1, float x) {
    const float t = clampf((x - edge0) / (edge1 - edge0), 0, 1);
    return t * t * (3 - 2 * t);
}

float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

/// Distance on the plan from `p` to a polyline, the nearest point on it and the line's
/// direction there.
float toPolyline(const std::vector<Vec3>& line, Vec3 p, Vec3& nearest, Vec3& direction) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec3 a = flat(line[i]);
        const Vec3 ab = flat(line[i + 1]) - a;
        const float t = clampf(dot(flat(p) - a, ab) / std::max(ab.sqrLength(), 1e-6f), 0, 1);
        const Vec3 q = a + ab * t;
        const float d = (flat(p) - q).length();
        if (d < best) {
            best = d;
            nearest = q;
            direction = ab.normalized();
        }
    }
    return best;
}

/// How far world (x, z) lies outside the farmstead round the yard at `yard`.
float outsideFarmstead(Vec3 yard, float x, float z) {
    const float dx = std::max({yard.x - kSteadWest - x, x - yard.x - kSteadEast, 0.0f});
    const float dz = std::max({yard.z - kSteadSouth - z, z - yard.z - kSteadNorth, 0.0f});
    return std::sqrt(dx * dx + dz * dz);
}

/// The rolling hills of a region, faded out towards its fences and its farmstead, which lie
/// at the lowland's level.
float hills(int region, float lx, float z) {
    const float r = static_cast<float>(region);
    const float raw = 3.2f * std::sin(0.024f * lx + 0.6f * r) * std::sin(0.019f * z + 1.3f) +
                      1.8f * std::sin(0.041f * lx - 0.013f * z + r) +
                      0.9f * std::cos(0.06f * z + 0.035f * lx + 2 * r);
    const float inside = std::min({kFenceX - std::fabs(lx), z - kFenceSouth, kFenceNorth - z});
    const Vec3 yard = parkingCentreOf(region * 2 + 1) - regionOrigin(region);
    return raw * smoothstep(0, kHillFade, inside) *
           smoothstep(0, kSteadBlend, outsideFarmstead(yard, lx, z));
}

struct RegionPlan {
    int region = 0;
    Vec3 origin;
    std::array<std::vector<Vec3>, 2> roads;
    std::vector<Bump> ditches;
    Vec3 yard;
};

RegionPlan planOf(int region) {
    RegionPlan p;
    p.region = region;
    p.origin = regionOrigin(region);
    for (int k = 0; k < 2; ++k) {
        const int layout = region * 2 + 1 + k;
        p.roads[static_cast<size_t>(k)] = roadOf(layout);
        for (const Bump& b : bumpsOf(layout)) {
            if (b.kind == Bump::Kind::Ditch) {
                p.ditches.push_back(b);
            }
        }
    }
    p.yard = parkingCentreOf(region * 2 + 1);
    return p;
}

/// The designed height at world (x, z) of a region: hills, roads level across, a flat
/// yard, and the ditches dug across.
float shapeAt(const RegionPlan& plan, float x, float z) {
    const Vec3 p{x, 0, z};
    const float lx = x - plan.origin.x;
    float h = hills(plan.region, lx, z);
    // The nearest road keeps the level of its centre line across its width.
    float roadDist = 1e9f;
    Vec3 roadPoint;
    Vec3 roadDir;
    for (const auto& road : plan.roads) {
        Vec3 q, dir;
        const float d = toPolyline(road, p, q, dir);
        if (d < roadDist) {
            roadDist = d;
            roadPoint = q;
            roadDir = dir;
        }
    }
    // Its level is that of the hills averaged over a stretch of it, so its climbs are gentler
    // than the hillside's.
    float roadLevel = 0;
    for (int k = -kRoadSmoothing; k <= kRoadSmoothing; ++k) {
        const Vec3 q = roadPoint + roadDir * (static_cast<float>(k) * kRoadSmoothingStep);
        roadLevel += hills(plan.region, q.x - plan.origin.x, q.z);
    }
    roadLevel /= static_cast<float>(2 * kRoadSmoothing + 1);
    h = lerpf(h, roadLevel, 1 - smoothstep(kRoadFlat, kRoadBlend, roadDist));
    for (const Bump& d : plan.ditches) {
        const Vec3 rel = flat(p) - flat(d.centre);
        const float across = dot(rel, d.along);  // distance from the ditch's line
        const Vec3 side{d.along.z, 0, -d.along.x};
        const float reach = std::fabs(dot(rel, side));
        if (std::fabs(across) >= kDitchHalfWidth || reach >= kDitchReach) {
            continue;
        }
        const float onRoad = 1 - smoothstep(kRoadWidth * 0.5f, kRoadFlat + 1, roadDist);
        const float depth = lerpf(kDitchDepthInField, d.height, onRoad) *
                            (1 - smoothstep(kDitchReach - 6, kDitchReach, reach));
        const float profile = 0.5f * (std::cos(kPi * across / kDitchHalfWidth) + 1);
        h -= depth * profile;
    }
    return h;
}

std::shared_ptr<const Heightfield> buildTerrain(int region) {
    const RegionPlan plan = planOf(region);
    const Vec3 o = terrainOrigin(region);
    const int cols = static_cast<int>(2 * kHalfWidth / kSpacing) + 1;
    const int rows = static_cast<int>((kNorth - kSouth) / kSpacing) + 1;
    std::vector<float> heights;
    heights.reserve(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            heights.push_back(shapeAt(plan, o.x + static_cast<float>(i) * kSpacing,
                                      o.z + static_cast<float>(j) * kSpacing));
        }
    }
    return std::make_shared<Heightfield>(cols, rows, kSpacing, std::move(heights));
}

}  // namespace

const char* bumpName(Bump::Kind kind) {
    switch (kind) {
        case Bump::Kind::Ditch:
            return "Ditch";
        case Bump::Kind::Kerb:
            return "Kerb";
        case Bump::Kind::CattleGrid:
            return "CattleGrid";
    }
    return "Bump";
}

std::vector<Bump> bumpsOf(int layout) {
    // One in the middle of each of the road's first three stretches (each 20 m or more),
    // the order of kinds turning from layout to layout.
    const std::vector<Vec3> road = roadOf(layout);
    const std::array<Bump::Kind, 3> kinds{Bump::Kind::Kerb, Bump::Kind::Ditch,
                                          Bump::Kind::CattleGrid};
    std::vector<Bump> out;
    for (size_t k = 0; k < 3 && k + 1 < road.size(); ++k) {
        Bump b;
        b.kind = kinds[(k + static_cast<size_t>(layout)) % 3];
        const Vec3 a = flat(road[k]);
        const Vec3 c = flat(road[k + 1]);
        b.centre = (a + c) * 0.5f;
        b.along = (c - a).normalized();
        switch (b.kind) {
            case Bump::Kind::Kerb:
                b.height = layout % 2 == 1 ? 0.3f : 0.22f;
                break;
            case Bump::Kind::CattleGrid:
                b.height = 0.12f;
                break;
            case Bump::Kind::Ditch:
                b.height = 0.25f;
                break;
        }
        out.push_back(b);
    }
    return out;
}

Vec3 terrainOrigin(int region) {
    return regionOrigin(region) + Vec3{-kHalfWidth, 0, kSouth};
}

std::shared_ptr<const Heightfield> regionTerrain(int region) {
    static std::array<std::shared_ptr<const Heightfield>, kRegionCount> cache;
    if (region < 0 || region >= kRegionCount) {
        return nullptr;
    }
    auto& slot = cache[static_cast<size_t>(region)];
    if (!slot) {
        slot = buildTerrain(region);
    }
    return slot;
}

float groundHeight(float x, float z) {
    for (int r = 0; r < kRegionCount; ++r) {
        const Vec3 o = terrainOrigin(r);
        const float lx = x - o.x;
        const float lz = z - o.z;
        if (lx >= 0 && lx <= 2 * kHalfWidth && lz >= 0 && lz <= kNorth - kSouth) {
            return regionTerrain(r)->heightAt(lx, lz);
        }
    }
    return 0;
}

Vec3 onGround(Vec3 p, float lift) {
    return {p.x, groundHeight(p.x, p.z) + lift, p.z};
}

}  // namespace fg::farm
