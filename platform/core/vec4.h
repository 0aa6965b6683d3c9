/*
 * Supplies four-component float arithmetic in which w is an ordinary component: it takes part in
 * lengths, dot products, comparisons and scaling, and nothing here divides by it. Conversion to
 * and from Vec3 is the one place where w is treated apart. Statics are declared in the struct and
 * defined below the operators they use, and the free functions at the end forward to them. Lengths
 * below kVectorEpsilon count as degenerate and yield zero.
 */
#pragma once
// 4D vector: homogeneous coordinates and packed shader parameters.

#include <cassert>
#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/vec3.h"

namespace platform {

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr Vec4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vec4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    // w = 1 for a point, 0 for a direction.
    static constexpr Vec4 fromVec3(Vec3 v, float w) { return {v.x, v.y, v.z, w}; }
    // Drops w without dividing by it: (2, 4, 6, 2) gives (2, 4, 6), so a caller wanting a
    // perspective divide does it separately.
    constexpr Vec3 xyz() const { return {x, y, z}; }

    // The range is checked by assert alone; with NDEBUG defined, an index outside 0 to 2 selects
    // w.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    // Includes w, so the point (0, 0, 0, 1) has length 1, not 0.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction, or zero when shorter than kVectorEpsilon.
    Vec4 normalized() const;

    static constexpr float dot(Vec4 a, Vec4 b);
    static constexpr Vec4 scale(Vec4 a, Vec4 b);
    static constexpr Vec4 min(Vec4 a, Vec4 b);
    static constexpr Vec4 max(Vec4 a, Vec4 b);
    static float distance(Vec4 a, Vec4 b);
    static constexpr Vec4 lerpUnclamped(Vec4 a, Vec4 b, float t);
    static constexpr Vec4 lerp(Vec4 a, Vec4 b, float t);
    static Vec4 moveTowards(Vec4 current, Vec4 target, float maxDistance);
    static constexpr Vec4 project(Vec4 v, Vec4 onNormal);
};

constexpr Vec4 operator+(Vec4 a, Vec4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
// With w = 1 for points, subtracting two points leaves w = 0, which is a direction.
constexpr Vec4 operator-(Vec4 a, Vec4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vec4 operator-(Vec4 a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vec4 operator*(Vec4 a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
constexpr Vec4 operator*(float s, Vec4 a) {
    return a * s;
}
// Divides w as well, and does not check s for zero.
constexpr Vec4 operator/(Vec4 a, float s) {
    return {a.x / s, a.y / s, a.z / s, a.w / s};
}
constexpr Vec4& operator+=(Vec4& a, Vec4 b) {
    return a = a + b;
}
constexpr Vec4& operator-=(Vec4& a, Vec4 b) {
    return a = a - b;
}
constexpr Vec4& operator*=(Vec4& a, float s) {
    return a = a * s;
}
constexpr Vec4& operator/=(Vec4& a, float s) {
    return a = a / s;
}
// Exact comparison that includes w, so a point and a direction with the same x, y and z differ.
constexpr bool operator==(Vec4 a, Vec4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Vec4 a, Vec4 b) {
    return !(a == b);
}

inline Vec4 Vec4::normalized() const {
    const float m = magnitude();
    // Scales w along with the rest, so a normalized point no longer has w = 1.
    return m < kVectorEpsilon ? zero() : *this / m;
}

constexpr float Vec4::dot(Vec4 a, Vec4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
constexpr Vec4 Vec4::scale(Vec4 a, Vec4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
constexpr Vec4 Vec4::min(Vec4 a, Vec4 b) {
    // Chosen per component, so the result can mix values from both inputs.
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z,
            a.w < b.w ? a.w : b.w};
}
constexpr Vec4 Vec4::max(Vec4 a, Vec4 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z,
            a.w > b.w ? a.w : b.w};
}
inline float Vec4::distance(Vec4 a, Vec4 b) {
    return (a - b).magnitude();
}
constexpr Vec4 Vec4::lerpUnclamped(Vec4 a, Vec4 b, float t) {
    // Interpolates w too: halfway between a point and a direction, w is 0.5. A t beyond 0 to 1
    // extrapolates.
    return a + (b - a) * t;
}
constexpr Vec4 Vec4::lerp(Vec4 a, Vec4 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
inline Vec4 Vec4::moveTowards(Vec4 current, Vec4 target, float maxDistance) {
    const Vec4 d = target - current;
    const float dist = d.magnitude();
    // Snapping to target prevents overshoot. The zero test keeps a negative maxDistance from
    // reaching a division by zero.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + d * (maxDistance / dist);
}
constexpr Vec4 Vec4::project(Vec4 v, Vec4 onNormal) {
    const float sqr = dot(onNormal, onNormal);
    // Squared on both sides, so no square root is needed and the function can stay constexpr.
    if (sqr < kVectorEpsilon * kVectorEpsilon) return zero();
    // Dividing by the squared length removes the need for a unit onNormal.
    return onNormal * (dot(v, onNormal) / sqr);
}

constexpr float dot(Vec4 a, Vec4 b) {
    return Vec4::dot(a, b);
}
constexpr Vec4 scale(Vec4 a, Vec4 b) {
    return Vec4::scale(a, b);
}
constexpr Vec4 min(Vec4 a, Vec4 b) {
    return Vec4::min(a, b);
}
constexpr Vec4 max(Vec4 a, Vec4 b) {
    return Vec4::max(a, b);
}
inline float distance(Vec4 a, Vec4 b) {
    return Vec4::distance(a, b);
}
constexpr Vec4 lerpUnclamped(Vec4 a, Vec4 b, float t) {
    return Vec4::lerpUnclamped(a, b, t);
}
constexpr Vec4 lerp(Vec4 a, Vec4 b, float t) {
    return Vec4::lerp(a, b, t);
}
inline Vec4 moveTowards(Vec4 c, Vec4 t, float maxDistance) {
    return Vec4::moveTowards(c, t, maxDistance);
}
constexpr Vec4 project(Vec4 v, Vec4 onNormal) {
    return Vec4::project(v, onNormal);
}

}  // namespace platform
