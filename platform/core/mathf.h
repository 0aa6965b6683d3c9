#pragma once
// Scalar helpers shared by the vector, rotation and matrix types. Angles are in degrees unless a
// name says otherwise.

#include <cmath>

namespace platform {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

namespace detail {
// std::fabs is not constexpr before C++23.
constexpr float absf(float v) {
    return v < 0.0f ? -v : v;
}
constexpr float maxf(float a, float b) {
    return a > b ? a : b;
}
}  // namespace detail

constexpr float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

constexpr float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

// Where v lies between a and b, clamped to 0..1; 0 when the range is empty.
constexpr float inverseLerp(float a, float b, float v) {
    return a != b ? clamp01((v - a) / (b - a)) : 0.0f;
}

// Vectors shorter than this normalise to zero rather than to noise.
inline constexpr float kVectorEpsilon = 1e-5f;

// -1, 0 or +1.
constexpr float sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// Floored modulo: the result is in [0, length) for any t, including negative t.
inline float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // Double keeps the quotient exact enough that large t still lands inside the range.
    const double l = length;
    auto r = static_cast<float>(t - std::floor(t / l) * l);
    // Converting back can round up onto `length` itself (e.g. a tiny negative t).
    if (r < 0.0f) r += length;
    if (r >= length) r = 0.0f;
    return r;
}

// Shortest signed difference from current to target, in (-180, 180].
inline float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// Interpolates the short way round. The result is continuous with `a` and is not wrapped, so
// lerpAngle(350, 10, 0.5) is 360.
inline float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

// Steps from current towards target by at most maxDelta without overshooting.
constexpr float moveTowards(float current, float target, float maxDelta) {
    const float d = target - current;
    if (detail::absf(d) <= maxDelta) return target;
    return current + sign(d) * maxDelta;
}

// Equal within a relative tolerance (1e-5 of the larger magnitude) or an absolute one (1e-6),
// whichever is looser, so it works both near zero and for large values.
inline constexpr float kApproxRelative = 1e-5f;
inline constexpr float kApproxAbsolute = 1e-6f;
constexpr bool approximately(float a, float b) {
    const float tol = detail::maxf(kApproxRelative * detail::maxf(detail::absf(a), detail::absf(b)),
                                   kApproxAbsolute);
    return detail::absf(b - a) <= tol;
}

// Rounds halves to the nearest even integer (banker's rounding). Does not depend on the
// floating-point rounding mode, unlike std::nearbyint.
inline float roundToEven(float x) {
    const float f = std::floor(x);
    // Exact, except just below zero where rounding cannot change which branch is right.
    const float frac = x - f;
    if (frac > 0.5f) return f + 1.0f;
    if (frac < 0.5f) return f;
    return std::fmod(f, 2.0f) == 0.0f ? f : f + 1.0f;
}

}  // namespace platform
