#include "platform/graphics/Frustum.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fg {

void Bounds::add(Vec3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Bounds::add(const Bounds& b) {
    if (!b.empty()) {
        add(b.min);
        add(b.max);
    }
}

Bounds Bounds::transformed(const Mat4& m) const {
    if (empty()) {
        return {};
    }
    // The centre moves with the matrix; the extent along each world axis is the sum of the
    // box's half sizes weighted by how much each local axis points along it.
    const Vec3 c = m.transformPoint(center());
    const Vec3 h = (max - min) * 0.5f;
    Vec3 e;
    for (int row = 0; row < 3; ++row) {
        const float v = std::fabs(m.at(row, 0)) * h.x + std::fabs(m.at(row, 1)) * h.y +
                        std::fabs(m.at(row, 2)) * h.z;
        (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
    }
    return {c - e, c + e};
}

Frustum::Frustum(const Mat4& vp) {
    // A clip-space point is inside when -w <= x, y, z <= w: each of the six inequalities
    // is a plane of the world, the last row plus or minus another row of the matrix.
    auto row = [&](int r) {
        return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)};
    };
    const auto w = row(3);
    int i = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto a = row(axis);
        for (float sign : {1.0f, -1.0f}) {
            Plane& p = planes_[i++];
            p.normal = {w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
            p.d = w[3] + sign * a[3];
        }
    }
}

bool Frustum::intersects(const Bounds& b) const {
    if (b.empty()) {
        return false;
    }
    for (const Plane& p : planes_) {
        // The corner of the box farthest along the plane's normal.
        const Vec3 far{p.normal.x >= 0 ? b.max.x : b.min.x, p.normal.y >= 0 ? b.max.y : b.min.y,
                       p.normal.z >= 0 ? b.max.z : b.min.z};
        if (dot(p.normal, far) + p.d < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace fg
