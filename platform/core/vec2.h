/*
 * Supplies arithmetic for a pair of floats, passed by value and usable at compile time except
 * where a square root or arctangent is needed. The struct declares its statics first and defines
 * them after the operators, because their bodies use those operators. The free functions at the
 * end only forward to the statics, so a change in behaviour belongs in the static. Degenerate
 * lengths are judged against kVectorEpsilon, and the result is then a zero vector instead of a
 * huge or undefined one.
 */
#pragma once
// 2D vector (+X right, +Y up). Mirrors Vec3: binary operations exist as statics and as free
// functions.

#include <cassert>
#include <cmath>

#include "platform/core/mathf.h"

namespace platform {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 one() { return {1.0f, 1.0f}; }
    static constexpr Vec2 up() { return {0.0f, 1.0f}; }
    static constexpr Vec2 down() { return {0.0f, -1.0f}; }
    static constexpr Vec2 right() { return {1.0f, 0.0f}; }
    static constexpr Vec2 left() { return {-1.0f, 0.0f}; }

    // The range is checked by assert alone; with NDEBUG defined, an index other than 0 selects y.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    // Needs no square root, so it stays constexpr and is the cheaper choice for comparing lengths.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction, or zero when shorter than kVectorEpsilon.
    Vec2 normalized() const;

    static constexpr float dot(Vec2 a, Vec2 b);
    static constexpr Vec2 scale(Vec2 a, Vec2 b);
    static constexpr Vec2 min(Vec2 a, Vec2 b);
    static constexpr Vec2 max(Vec2 a, Vec2 b);
    static float distance(Vec2 a, Vec2 b);
    static constexpr Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t);
    static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t);
    static Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistance);
    static constexpr Vec2 project(Vec2 v, Vec2 onNormal);
    // Unsigned angle in degrees, [0, 180]; 0 if either vector is zero.
    static float angle(Vec2 from, Vec2 to);
    // Positive when from -> to turns counter-clockwise (from +X towards +Y).
    static float signedAngle(Vec2 from, Vec2 to);
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vec2 operator-(Vec2 a) {
    return {-a.x, -a.y};
}
constexpr Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vec2 operator*(float s, Vec2 a) {
    return a * s;
}
// A zero s is not checked and gives infinities or NaN, which is why normalized and project test
// the length before dividing.
constexpr Vec2 operator/(Vec2 a, float s) {
    return {a.x / s, a.y / s};
}
constexpr Vec2& operator+=(Vec2& a, Vec2 b) {
    return a = a + b;
}
constexpr Vec2& operator-=(Vec2& a, Vec2 b) {
    return a = a - b;
}
constexpr Vec2& operator*=(Vec2& a, float s) {
    return a = a * s;
}
constexpr Vec2& operator/=(Vec2& a, float s) {
    return a = a / s;
}
// Exact comparison: a rounding difference makes two vectors unequal, and a NaN component is
// unequal even to itself.
constexpr bool operator==(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}
constexpr bool operator!=(Vec2 a, Vec2 b) {
    return !(a == b);
}

inline Vec2 Vec2::normalized() const {
    const float m = magnitude();
    // (3, 4) has length 5 and becomes (0.6, 0.8).
    return m < kVectorEpsilon ? zero() : *this / m;
}

constexpr float Vec2::dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
constexpr Vec2 Vec2::scale(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vec2 Vec2::min(Vec2 a, Vec2 b) {
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
}
constexpr Vec2 Vec2::max(Vec2 a, Vec2 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}
inline float Vec2::distance(Vec2 a, Vec2 b) {
    return (a - b).magnitude();
}
constexpr Vec2 Vec2::lerpUnclamped(Vec2 a, Vec2 b, float t) {
    // A t outside 0 to 1 extrapolates: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
    return a + (b - a) * t;
}
constexpr Vec2 Vec2::lerp(Vec2 a, Vec2 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
inline Vec2 Vec2::moveTowards(Vec2 current, Vec2 target, float maxDistance) {
    const Vec2 d = target - current;
    const float dist = d.magnitude();
    // Returning target itself makes arrival exact and rules out overshoot. The zero test still
    // matters for a negative maxDistance, where the division below would be by zero.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + d * (maxDistance / dist);
}
constexpr Vec2 Vec2::project(Vec2 v, Vec2 onNormal) {
    const float sqr = dot(onNormal, onNormal);
    // Compares squared values to avoid the square root and stay constexpr.
    if (sqr < kVectorEpsilon * kVectorEpsilon) return zero();
    // Dividing by the squared length lets onNormal have a non-unit length: (3, 4) onto (2, 0) is
    // (2, 0) * 6 / 4 = (3, 0).
    return onNormal * (dot(v, onNormal) / sqr);
}
inline float Vec2::signedAngle(Vec2 from, Vec2 to) {
    // atan2 of (cross, dot) is accurate at every angle, unlike acos.
    const float crossZ = from.x * to.y - from.y * to.x;
    // From right() to up(), the cross term is 1 and the dot is 0, giving +90.
    return std::atan2(crossZ, dot(from, to)) * kRad2Deg;
}
inline float Vec2::angle(Vec2 from, Vec2 to) {
    return std::fabs(signedAngle(from, to));
}

constexpr float dot(Vec2 a, Vec2 b) {
    return Vec2::dot(a, b);
}
constexpr Vec2 scale(Vec2 a, Vec2 b) {
    return Vec2::scale(a, b);
}
constexpr Vec2 min(Vec2 a, Vec2 b) {
    return Vec2::min(a, b);
}
constexpr Vec2 max(Vec2 a, Vec2 b) {
    return Vec2::max(a, b);
}
inline float distance(Vec2 a, Vec2 b) {
    return Vec2::distance(a, b);
}
constexpr Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) {
    return Vec2::lerpUnclamped(a, b, t);
}
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return Vec2::lerp(a, b, t);
}
inline Vec2 moveTowards(Vec2 c, Vec2 t, float maxDistance) {
    return Vec2::moveTowards(c, t, maxDistance);
}
constexpr Vec2 project(Vec2 v, Vec2 onNormal) {
    return Vec2::project(v, onNormal);
}
inline float angle(Vec2 from, Vec2 to) {
    return Vec2::angle(from, to);
}
inline float signedAngle(Vec2 from, Vec2 to) {
    return Vec2::signedAngle(from, to);
}

}  // namespace platform
