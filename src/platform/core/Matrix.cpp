/*
 * Builds transform and projection matrices, and multiplies, applies and inverts them. A default
 * Mat4 is the identity, so the projection builders write just the elements that differ from it.
 * Vectors stand as columns on the right, so in a * b the matrix b acts first. at() hides the
 * column-major storage; inverse() works on the raw array.
 */
#include "platform/core/Matrix.h"

#include <cmath>

namespace fg {

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    // Each column is where a scaled unit axis lands after rotation, which equals the product of
    // translation, rotation and scale without multiplying matrices.
    Vec3 cols[3] = {r * Vec3(s.x, 0, 0), r * Vec3(0, s.y, 0), r * Vec3(0, 0, s.z)};
    for (int c = 0; c < 3; ++c) {
        out.at(0, c) = cols[c].x;
        out.at(1, c) = cols[c].y;
        out.at(2, c) = cols[c].z;
        out.at(3, c) = 0;
    }
    out.at(0, 3) = t.x;
    out.at(1, 3) = t.y;
    out.at(2, 3) = t.z;
    out.at(3, 3) = 1;
    return out;
}

Mat4 Mat4::translation(Vec3 t) {
    return trs(t, Quat::identity(), Vec3::one());
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    Mat4 out;
    // Scale that puts the top edge of the view at 1 after the divide: 90 degrees gives f = 1, so
    // at depth z the visible half height is z.
    float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    // With near 1 and far 3 these two elements are 2 and -3: z = 1 gives -1 / 1 = -1 and z = 3
    // gives 3 / 3 = 1. Equal near and far would divide by zero.
    out.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
    out.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
    // Copies view depth into w, the divisor that makes distant things smaller.
    out.at(3, 2) = 1;
    // Must be cleared, since the identity's 1 here would add to the depth in w.
    out.at(3, 3) = 0;
    return out;
}

Mat4 Mat4::orthographic(float halfHeight, float aspect, float nearZ, float farZ) {
    Mat4 out;
    // With halfHeight 5 and aspect 2, x from -10 to 10 fills the width. The bottom row stays that
    // of the identity, so w is 1 and size does not depend on depth.
    out.at(0, 0) = 1.0f / (halfHeight * aspect);
    out.at(1, 1) = 1.0f / halfHeight;
    out.at(2, 2) = 2.0f / (farZ - nearZ);
    out.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return out;
}

Mat4 Mat4::pixels(float width, float height) {
    Mat4 out;
    // For a width of 800, x = 0 maps to -1, 400 to 0 and 800 to 1; z passes through unchanged.
    out.at(0, 0) = 2.0f / width;
    out.at(1, 1) = 2.0f / height;
    out.at(0, 3) = -1;
    out.at(1, 3) = -1;
    return out;
}

// Expands the upper-left 3x3 block along its first row, so translation has no effect. A scale of
// (2, 3, 4) gives 24, and (-1, 1, 1) gives -1.
float Mat4::linearDeterminant() const {
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

Mat4 Mat4::operator*(const Mat4& o) const {
    // Collected in a separate matrix, so multiplying a matrix by itself reads unmodified operands.
    Mat4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += at(r, k) * o.at(k, c);
            }
            out.at(r, c) = sum;
        }
    }
    return out;
}

// Takes the point's w as 1 and ignores the bottom row, which suits matrices without perspective;
// projectPoint() handles the others.
Vec3 Mat4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::projectPoint(Vec3 p) const {
    Vec3 v = transformPoint(p);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Points level with the eye plane of a perspective matrix have w = 0; they come back undivided
    // instead of infinite.
    if (std::fabs(w) < 1e-12f) {
        return v;
    }
    return v / w;
}

// Leaves out the translation column, since a direction has no position. Scale still applies, so a
// unit vector may not stay one.
Vec3 Mat4::transformDirection(Vec3 d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z,
            at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

Mat4 Mat4::transposed() const {
    Mat4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.at(r, c) = at(c, r);
        }
    }
    return out;
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion (the classic 4x4 adjugate).
    const float* a = m;
    float inv[16];
    // Each entry is a signed 3x3 determinant, already placed in transposed position. The index
    // pattern holds for row-major and column-major storage alike, because transposing and
    // inverting can be swapped.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors computed above, so the determinant costs four more products.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The cutoff is absolute, not relative to the matrix: a uniform scale of 1e-7 has determinant
    // 1e-21 and yields the identity.
    if (std::fabs(det) < 1e-20f) {
        return identity();
    }
    Mat4 out;
    for (int i = 0; i < 16; ++i) {
        out.m[i] = inv[i] / det;
    }
    return out;
}

}  // namespace fg
