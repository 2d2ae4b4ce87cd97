#pragma once
// 4x4 matrices for drawing: column-major (element (row r, column c) at m[c * 4 + r]) so they
// go to the graphics device as they are. Same axes as Math.h: left-handed, Y up, Z forward.

#include "platform/core/Math.h"

namespace fg {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 identity() { return {}; }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    /// Position, rotation and scale applied scale first, then rotation, then translation.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 translation(Vec3 t);
    /// Perspective projection looking along +Z: vertical field of view in degrees; depth
    /// maps near..far to -1..1.
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    /// Orthographic projection looking along +Z; `halfHeight` world units above the centre.
    static Mat4 orthographic(float halfHeight, float aspect, float nearZ, float farZ);
    /// Screen pixels of a `width` x `height` picture, origin at the bottom-left, to clip space.
    static Mat4 pixels(float width, float height);

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    /// Transforms a point and divides by w (for projections).
    Vec3 projectPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const;
    Mat4 transposed() const;
    /// Determinant of the rotation and scale part: below 0 when the matrix mirrors.
    float linearDeterminant() const;
    /// General inverse; the identity when the matrix cannot be inverted.
    Mat4 inverse() const;
};

}  // namespace fg
