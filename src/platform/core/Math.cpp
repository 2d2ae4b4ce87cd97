/*
 * Implements the vector, quaternion and angle helpers that are not inline. euler() chains
 * angleAxis() turns with the quaternion product, whose right operand acts first, and eulerAngles()
 * undoes exactly that order, so the two must change together. The angle helpers build on
 * repeatf(), which brings a value into one period. Near-zero lengths get a fixed fallback result
 * instead of a division.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace fg {

Vec3 Vec3::normalized() const {
    float len = length();
    if (len < 1e-8f) {
        return zero();
    }
    return *this / len;
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep) {
    Vec3 d = target - current;
    float len = d.length();
    // Returning the target itself makes arrival exact, with no rounding left over, and keeps a
    // zero length out of the division below.
    if (len <= maxStep || len < 1e-8f) {
        return target;
    }
    return current + d * (maxStep / len);
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about up gives (0, 0.707, 0, 0.707).
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // Z first, then X, then Y: q = qy * qx * qz.
    Quat qx = angleAxis(xDeg, Vec3::right());
    Quat qy = angleAxis(yDeg, Vec3::up());
    Quat qz = angleAxis(zDeg, Vec3::forward());
    return qy * qx * qz;
}

Quat Quat::normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) {
        return identity();
    }
    return {x / len, y / len, z / len, w / len};
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Short form of q * v * inverse(q) that saves two full products. It holds for unit quaternions;
// another length would distort the vector.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): rotation matrix R = Ry * Rx * Rz.
    Quat q = normalized();
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);  // -sin(x)
    // Rounding can push the sine slightly past 1, where asin returns NaN.
    float sx = clampf(-m12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    // With x near 90 or -90 degrees all four elements used here shrink towards zero, and atan2
    // would return noise.
    if (std::fabs(sx) < 0.9999f) {
        float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put all the remaining turn into Y.
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        // At x = 90 only the difference of y and z survives: euler(90, 30, 10) reads back as about
        // (90, 20, 0), the same rotation.
        ay = std::atan2(-m20, m00);
        az = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * kRad2Deg;
        d = repeatf(d, 360.0f);
        // repeatf() may return 360 itself after rounding; folding it to 0 keeps the result below
        // 360.
        if (d >= 360.0f - 1e-4f) {
            d = 0.0f;
        }
        return d;
    };
    return {wrap(ax), wrap(ay), wrap(az)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() < 1e-12f) {
        return identity();
    }
    Vec3 r = cross(up, f);
    if (r.sqrLength() < 1e-12f) {
        // Looking straight along `up`: any right vector will do.
        r = cross(Vec3::forward(), f);
        // Reached when `forward` lies along Z as well, so that cross product vanishes too.
        if (r.sqrLength() < 1e-12f) {
            r = Vec3::right();
        }
    }
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes the root of the largest usable component, so s stays well above zero as a
    // divisor. A half turn about Y has trace -1 and m11 = 1, giving s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = clampf(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero, so a straight blend, normalised
    // afterwards, replaces the division by it.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float angleBetween(Quat a, Quat b) {
    // The absolute value treats q and -q as equal. The dot product is the cosine of half the
    // angle, hence the doubling: 0.707 gives 90 degrees.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

float angleBetween(Vec3 a, Vec3 b) {
    const float n = a.length() * b.length();
    // Written as a negation so that a NaN length also returns 0.
    if (!(n > 1e-12f)) {
        return 0;
    }
    return std::acos(std::clamp(dot(a, b) / n, -1.0f, 1.0f)) * kRad2Deg;
}

float clampf(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}

float repeatf(float t, float length) {
    // floor() rounds down, so negative input wraps upwards: -30 with length 360 gives 330. The
    // clamp absorbs rounding just outside the range.
    return clampf(t - std::floor(t / length) * length, 0.0f, length);
}

float deltaAngle(float current, float target) {
    float d = repeatf(target - current, 360.0f);
    // More than half a turn is shorter the other way: from 10 to 350 the difference 340 becomes
    // -20. Exactly half a turn stays +180.
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

float lerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + deltaAngle(a, b) * clampf(t, 0, 1);
}

}  // namespace fg
