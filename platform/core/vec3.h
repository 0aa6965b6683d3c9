#pragma once
// 3D vector. The world is left-handed: +X right, +Y up, +Z forward, so cross(right, up) is
// forward. Every binary operation exists both as a static (Vec3::dot) and as a free function
// (dot) so either spelling reads naturally at the call site.

#include <cassert>
#include <cmath>

#include "platform/core/mathf.h"

namespace platform {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Vec3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction, or zero when shorter than kVectorEpsilon.
    Vec3 normalized() const;

    static constexpr float dot(Vec3 a, Vec3 b);
    static constexpr Vec3 cross(Vec3 a, Vec3 b);
    static constexpr Vec3 scale(Vec3 a, Vec3 b);
    static constexpr Vec3 min(Vec3 a, Vec3 b);
    static constexpr Vec3 max(Vec3 a, Vec3 b);
    static float distance(Vec3 a, Vec3 b);
    static constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
    static constexpr Vec3 lerp(Vec3 a, Vec3 b, float t);
    static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);
    // Component of v along onNormal (any length); zero when onNormal is degenerate.
    static constexpr Vec3 project(Vec3 v, Vec3 onNormal);
    static constexpr Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
    // Unsigned angle in degrees, [0, 180]; 0 if either vector is zero.
    static float angle(Vec3 from, Vec3 to);
    // Angle in degrees, positive when turning from -> to is a positive rotation about axis
    // (e.g. forward to right about up is +90).
    static float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator-(Vec3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vec3 operator*(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vec3 operator*(float s, Vec3 a) {
    return a * s;
}
constexpr Vec3 operator/(Vec3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}
constexpr Vec3& operator+=(Vec3& a, Vec3 b) {
    return a = a + b;
}
constexpr Vec3& operator-=(Vec3& a, Vec3 b) {
    return a = a - b;
}
constexpr Vec3& operator*=(Vec3& a, float s) {
    return a = a * s;
}
constexpr Vec3& operator/=(Vec3& a, float s) {
    return a = a / s;
}
// Exact comparison; use a tolerance in gameplay code.
constexpr bool operator==(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
constexpr bool operator!=(Vec3 a, Vec3 b) {
    return !(a == b);
}

inline Vec3 Vec3::normalized() const {
    const float m = magnitude();
    return m < kVectorEpsilon ? zero() : *this / m;
}

constexpr float Vec3::dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 Vec3::cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Vec3::scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vec3 Vec3::min(Vec3 a, Vec3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vec3 Vec3::max(Vec3 a, Vec3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}
inline float Vec3::distance(Vec3 a, Vec3 b) {
    return (a - b).magnitude();
}
constexpr Vec3 Vec3::lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
constexpr Vec3 Vec3::lerp(Vec3 a, Vec3 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
inline Vec3 Vec3::moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 d = target - current;
    const float dist = d.magnitude();
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + d * (maxDistance / dist);
}
constexpr Vec3 Vec3::project(Vec3 v, Vec3 onNormal) {
    const float sqr = dot(onNormal, onNormal);
    if (sqr < kVectorEpsilon * kVectorEpsilon) return zero();
    return onNormal * (dot(v, onNormal) / sqr);
}
constexpr Vec3 Vec3::projectOnPlane(Vec3 v, Vec3 planeNormal) {
    return v - project(v, planeNormal);
}
inline float Vec3::angle(Vec3 from, Vec3 to) {
    // atan2 stays accurate for tiny angles, where acos of a dot product rounds to zero.
    return std::atan2(cross(from, to).magnitude(), dot(from, to)) * kRad2Deg;
}
inline float Vec3::signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float a = angle(from, to);
    return dot(axis, cross(from, to)) < 0.0f ? -a : a;
}

constexpr float dot(Vec3 a, Vec3 b) {
    return Vec3::dot(a, b);
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return Vec3::cross(a, b);
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
    return Vec3::scale(a, b);
}
constexpr Vec3 min(Vec3 a, Vec3 b) {
    return Vec3::min(a, b);
}
constexpr Vec3 max(Vec3 a, Vec3 b) {
    return Vec3::max(a, b);
}
inline float distance(Vec3 a, Vec3 b) {
    return Vec3::distance(a, b);
}
constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return Vec3::lerpUnclamped(a, b, t);
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return Vec3::lerp(a, b, t);
}
inline Vec3 moveTowards(Vec3 c, Vec3 t, float maxDistance) {
    return Vec3::moveTowards(c, t, maxDistance);
}
constexpr Vec3 project(Vec3 v, Vec3 onNormal) {
    return Vec3::project(v, onNormal);
}
constexpr Vec3 projectOnPlane(Vec3 v, Vec3 n) {
    return Vec3::projectOnPlane(v, n);
}
inline float angle(Vec3 from, Vec3 to) {
    return Vec3::angle(from, to);
}
inline float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return Vec3::signedAngle(from, to, axis);
}

}  // namespace platform
