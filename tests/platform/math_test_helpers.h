#pragma once
// Tolerant comparisons for the math tests, with messages that show the values.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/quat.h"
#include "platform/core/vec2.h"
#include "platform/core/vec3.h"
#include "platform/core/vec4.h"

namespace mathtest {

using platform::Quat;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

inline std::string str(Vec2 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}
inline std::string str(Vec3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}
inline std::string str(Vec4 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
    return s.str();
}
inline std::string str(Quat q) {
    return str(Vec4{q.x, q.y, q.z, q.w});
}

template <typename V>
::testing::AssertionResult near(V actual, V expected, float tol, int n) {
    for (int i = 0; i < n; ++i) {
        if (!(std::fabs(actual[i] - expected[i]) <= tol)) {
            return ::testing::AssertionFailure()
                   << str(actual) << " is not within " << tol << " of " << str(expected);
        }
    }
    return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult vecNear(Vec2 a, Vec2 e, float tol = 1e-5f) {
    return near(a, e, tol, 2);
}
inline ::testing::AssertionResult vecNear(Vec3 a, Vec3 e, float tol = 1e-5f) {
    return near(a, e, tol, 3);
}
inline ::testing::AssertionResult vecNear(Vec4 a, Vec4 e, float tol = 1e-5f) {
    return near(a, e, tol, 4);
}

// q and -q are the same rotation, so compare against whichever sign is closer. Deliberately
// avoids Quat::angle so it can check that function too.
inline ::testing::AssertionResult sameRotation(Quat a, Quat b, float tol = 1e-5f) {
    const Vec4 va{a.x, a.y, a.z, a.w};
    const Vec4 vb{b.x, b.y, b.z, b.w};
    const float d = std::fmin((va - vb).magnitude(), (va + vb).magnitude());
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << str(a) << " and " << str(b) << " differ as rotations by " << d;
}

// Rodrigues' formula, independent of the quaternion code: rotates v by `degrees` about the
// unit axis. The textbook formula; the world's handedness only changes how it is pictured.
inline Vec3 rodrigues(Vec3 v, Vec3 axis, float degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const auto c = static_cast<float>(std::cos(r));
    const auto s = static_cast<float>(std::sin(r));
    return v * c + platform::cross(axis, v) * s + axis * (platform::dot(axis, v) * (1.0f - c));
}

// A fixed spread of awkward rotations: axis-aligned, tiny, near 180 and arbitrary.
inline std::vector<Quat> sampleRotations() {
    std::vector<Quat> out{Quat::identity(),
                          Quat::angleAxis(90.0f, Vec3::up()),
                          Quat::angleAxis(-90.0f, Vec3::right()),
                          Quat::angleAxis(180.0f, Vec3::forward()),
                          Quat::angleAxis(179.9f, Vec3{1.0f, 2.0f, 3.0f}),
                          Quat::angleAxis(0.01f, Vec3{-3.0f, 1.0f, 0.5f}),
                          Quat::angleAxis(37.0f, Vec3{0.3f, -0.8f, 0.2f}),
                          Quat::angleAxis(250.0f, Vec3{-1.0f, -1.0f, 1.0f})};
    return out;
}

}  // namespace mathtest
