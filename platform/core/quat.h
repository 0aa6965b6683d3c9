#pragma once
// Unit quaternion rotations. Left-handed world (+X right, +Y up, +Z forward): a positive angle
// about +Y turns forward towards right, about +X turns forward towards down, about +Z turns
// right towards up. Euler angles are degrees applied roll (Z), then pitch (X), then yaw (Y), all
// about world axes.

#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/vec3.h"

namespace platform {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;  // a default Quat is the identity, not the invalid all-zero quaternion

    static constexpr Quat identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // The inverse rotation; identity for a zero quaternion.
    constexpr Quat inverse() const;
    // Unit length; identity when the quaternion is degenerate.
    Quat normalized() const;
    // Degrees, each component in [0, 360); euler(q.eulerAngles()) is the same rotation as q.
    // At straight up/down pitch the roll is reported as 0 and folded into the yaw.
    Vec3 eulerAngles() const;
    // Angle in [0, 180] degrees about a unit axis; axis is +X for the identity.
    void toAngleAxis(float& angleDegrees, Vec3& axis) const;

    static constexpr float dot(Quat a, Quat b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees, [0, 180], of the rotation taking a to b.
    static float angle(Quat a, Quat b);
    // Rotation of `degrees` about axis (any length); identity for a zero axis.
    static Quat angleAxis(float degrees, Vec3 axis);
    // = angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward).
    static Quat euler(float x, float y, float z);
    static Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // Rotation whose +Z points along forward and whose +Y is as close to up as possible.
    // Identity for a zero forward; when forward is parallel to up, the shortest rotation from
    // +Z to forward.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // Shortest rotation taking direction `from` onto direction `to` (any lengths). For opposite
    // directions it turns 180 degrees about an axis as close to world up as possible.
    static Quat fromToRotation(Vec3 from, Vec3 to);
    // Constant angular speed, short way round. slerp clamps t to 0..1; slerpUnclamped
    // extrapolates.
    static Quat slerp(Quat a, Quat b, float t);
    static Quat slerpUnclamped(Quat a, Quat b, float t);
    // Normalised linear interpolation: cheaper than slerp, short way, t clamped.
    static Quat lerp(Quat a, Quat b, float t);
    // Turns from towards to by at most maxDegrees; reaches `to` exactly, without overshoot.
    static Quat rotateTowards(Quat from, Quat to, float maxDegrees);
};

// a * b applies b first, then a.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the unit quaternion q (q v q^-1, expanded to avoid two full products).
constexpr Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::cross(u, t);
}

// Exact comparison of components; q and -q are the same rotation but compare unequal.
constexpr bool operator==(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quat a, Quat b) {
    return !(a == b);
}

constexpr Quat Quat::inverse() const {
    const float n = sqrMagnitude();
    if (n == 0.0f) return identity();
    const float inv = 1.0f / n;
    return {-x * inv, -y * inv, -z * inv, w * inv};
}

inline Quat Quat::normalized() const {
    const float n = std::sqrt(sqrMagnitude());
    if (n < kVectorEpsilon) return identity();
    return {x / n, y / n, z / n, w / n};
}

inline float Quat::angle(Quat a, Quat b) {
    // The relative rotation conj(a) * b, measured with atan2 so tiny angles stay accurate.
    const float rw = dot(a, b);
    const float rx = a.w * b.x - b.w * a.x - (a.y * b.z - a.z * b.y);
    const float ry = a.w * b.y - b.w * a.y - (a.z * b.x - a.x * b.z);
    const float rz = a.w * b.z - b.w * a.z - (a.x * b.y - a.y * b.x);
    const float s = std::sqrt(rx * rx + ry * ry + rz * rz);
    return 2.0f * std::atan2(s, std::fabs(rw)) * kRad2Deg;
}

inline Quat Quat::angleAxis(float degrees, Vec3 axis) {
    const Vec3 a = axis.normalized();
    if (a == Vec3::zero()) return identity();
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

inline Quat Quat::euler(float x, float y, float z) {
    // Product yaw * pitch * roll written out, from the half-angle sines and cosines.
    const float hx = x * kDeg2Rad * 0.5f, hy = y * kDeg2Rad * 0.5f, hz = z * kDeg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

inline Quat Quat::lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    const float s = dot(a, b) < 0.0f ? -1.0f : 1.0f;  // short way round
    return Quat{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                a.w + (s * b.w - a.w) * t}
        .normalized();
}

constexpr float dot(Quat a, Quat b) {
    return Quat::dot(a, b);
}
inline float angle(Quat a, Quat b) {
    return Quat::angle(a, b);
}
inline Quat slerp(Quat a, Quat b, float t) {
    return Quat::slerp(a, b, t);
}
inline Quat lerp(Quat a, Quat b, float t) {
    return Quat::lerp(a, b, t);
}

}  // namespace platform
