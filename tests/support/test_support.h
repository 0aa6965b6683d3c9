/*
 * Both overloads return a gtest AssertionResult, so EXPECT_TRUE(near(a, b)) prints the values or
 * the angle when it fails.
 */
#pragma once
// Comparisons of positions and rotations that say how far apart they are.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/quat.h"
#include "platform/core/vec3.h"

namespace testsupport {

inline ::testing::AssertionResult near(platform::Vec3 actual, platform::Vec3 expected, float tolerance = 1e-4f) {
    // The tolerance bounds the straight-line distance, not each axis: being off by 0.0001 in both
    // x and y gives about 0.00014 and fails the default.
    if (platform::Vec3::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
    return ::testing::AssertionFailure() << s.str();
}

inline ::testing::AssertionResult near(platform::Quat actual, platform::Quat expected, float degrees = 0.01f) {
    const float a = platform::Quat::angle(actual, expected);
    if (a <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the rotations differ by " << a << " degrees";
}

}  // namespace testsupport
