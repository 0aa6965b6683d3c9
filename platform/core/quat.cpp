#include "platform/core/quat.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Quaternion of the rotation whose columns are the orthonormal basis (right, up, forward).
// Picks the largest diagonal term to divide by, so no branch loses precision.
Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
    const float m00 = r.x, m10 = r.y, m20 = r.z;
    const float m01 = u.x, m11 = u.y, m21 = u.z;
    const float m02 = f.x, m12 = f.y, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        const float s = 2.0f * std::sqrt(trace + 1.0f);
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Below this relative size the pitch is treated as exactly +-90 degrees.
constexpr float kGimbalEpsilon = 1e-6f;

}  // namespace

Vec3 Quat::eulerAngles() const {
    // Writing q = yaw * pitch * roll out in half angles gives
    //   (w + x, y - z) = (cos p/2 + sin p/2) * (cos D, sin D)
    //   (w - x, y + z) = (cos p/2 - sin p/2) * (cos S, sin S)
    // with S = (yaw + roll) / 2 and D = (yaw - roll) / 2. Reading S and D back with atan2 is
    // well conditioned everywhere; near +-90 pitch one of them becomes meaningless, but then it
    // is also multiplied by ~0 in the rotation, so the round trip stays exact.
    const float a = std::hypot(w + x, y - z);
    const float b = std::hypot(w - x, y + z);
    const float pitch = std::atan2(2.0f * (w * x - y * z), a * b);
    float sum = std::atan2(y + z, w - x);
    float diff = std::atan2(y - z, w + x);
    // In gimbal lock only yaw - roll (pitch up) or yaw + roll (pitch down) matters: report
    // roll 0 instead of an arbitrary split.
    if (b <= kGimbalEpsilon * a) {
        sum = diff;
    } else if (a <= kGimbalEpsilon * b) {
        diff = sum;
    }
    return {repeat(pitch * kRad2Deg, 360.0f), repeat((sum + diff) * kRad2Deg, 360.0f),
            repeat((sum - diff) * kRad2Deg, 360.0f)};
}

void Quat::toAngleAxis(float& angleDegrees, Vec3& axis) const {
    // q and -q are the same rotation; the one with w >= 0 gives the angle in [0, 180].
    const float s = w < 0.0f ? -1.0f : 1.0f;
    const Vec3 v{x * s, y * s, z * s};
    const float len = v.magnitude();
    angleDegrees = 2.0f * std::atan2(len, w * s) * kRad2Deg;
    axis = len > 0.0f ? v / len : Vec3::right();
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return identity();
    const Vec3 r = Vec3::cross(up, f);
    // Parallel (or zero) up leaves the roll undefined; any valid rotation will do.
    if (r.magnitude() <= 1e-5f * up.magnitude()) {
        return fromToRotation(Vec3::forward(), f);
    }
    // Re-orthogonalise: for nearly parallel inputs the cross product is not quite
    // perpendicular to f.
    const Vec3 u = Vec3::cross(f, r.normalized()).normalized();
    return fromBasis(Vec3::cross(u, f), u, f);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    const Vec3 f = from.normalized();
    const Vec3 t = to.normalized();
    if (f == Vec3::zero() || t == Vec3::zero()) return identity();
    const float d = Vec3::dot(f, t);
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: every perpendicular axis is shortest. Prefer world up so that
        // turning a vehicle round is a yaw, not a flip.
        Vec3 axis = Vec3::projectOnPlane(Vec3::up(), f).normalized();
        if (axis == Vec3::zero()) axis = Vec3::projectOnPlane(Vec3::right(), f).normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way quaternion: (sin(θ) n, 1 + cos(θ)) normalises to (sin(θ/2) n, cos(θ/2)).
    const Vec3 c = Vec3::cross(f, t);
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

Quat Quat::slerpUnclamped(Quat a, Quat b, float t) {
    float d = dot(a, b);
    if (d < 0.0f) {  // short way round
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1.0f - t;
    float wb = t;
    // For nearly equal rotations sin(theta) is tiny and imprecise; linear is accurate there.
    if (d < 0.9995f) {
        const float theta = std::acos(std::min(d, 1.0f));
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quat{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
        .normalized();
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float total = angle(from, to);
    if (total == 0.0f || maxDegrees >= total) return to;
    return slerpUnclamped(from, to, maxDegrees / total);
}

}  // namespace platform
