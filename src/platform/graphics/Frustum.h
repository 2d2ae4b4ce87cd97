#pragma once
// What a camera can see: the six planes of its view volume, and boxes tested against them so
// that what lies outside is not drawn.

#include "platform/core/Math.h"
#include "platform/core/Matrix.h"

namespace fg {

/// A box aligned with the world axes, from its smallest to its largest corner.
struct Bounds {
    Vec3 min{1e30f, 1e30f, 1e30f};
    Vec3 max{-1e30f, -1e30f, -1e30f};

    /// Nothing has been added yet.
    bool empty() const { return min.x > max.x; }
    Vec3 center() const { return (min + max) * 0.5f; }
    /// Half the box's diagonal: the radius of a sphere round it.
    float radius() const { return empty() ? 0 : (max - min).length() * 0.5f; }
    void add(Vec3 p);
    void add(const Bounds& b);
    /// The box round this one after `m` has moved, turned and scaled it.
    Bounds transformed(const Mat4& m) const;
};

class Frustum {
public:
    /// The volume `viewProj` (world to clip space, depth -1..1) maps into the clip cube.
    explicit Frustum(const Mat4& viewProj);
    /// False only when the box lies wholly outside one of the planes (a box that straddles a
    /// corner may be kept: it is drawn and clipped).
    bool intersects(const Bounds& b) const;

private:
    struct Plane {
        Vec3 normal;
        float d = 0;
    };
    Plane planes_[6];
};

}  // namespace fg
