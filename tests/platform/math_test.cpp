// Scalar helpers, vectors, colours and bounds.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/bounds.h"
#include "platform/core/color.h"
#include "platform/core/mathf.h"
#include "platform/core/vec2.h"
#include "platform/core/vec3.h"
#include "platform/core/vec4.h"
#include "tests/platform/math_test_helpers.h"

namespace {

using namespace platform;
using mathtest::vecNear;

// ---- scalar helpers ----

TEST(Mathf, RepeatIsFlooredModulo) {
    struct Case {
        float t, length, expected;
    };
    // The result takes the sign of the length, not of t. For -7 and 3, floor(-7 / 3) is -3, so the
    // answer is -7 + 9 = 2, where std::fmod would give -1. For 1e9 and 360, 2777777 whole turns
    // make 999999720, which leaves 280.
    const Case cases[] = {
        {370.0f, 360.0f, 10.0f},
        {-10.0f, 360.0f, 350.0f},
        {720.0f, 360.0f, 0.0f},
        {-360.0f, 360.0f, 0.0f},
        {5.5f, 2.0f, 1.5f},
        {-0.5f, 2.0f, 1.5f},
        {0.0f, 3.0f, 0.0f},
        {-7.0f, 3.0f, 2.0f},
        // Far from zero a float-only quotient lands tens of units off.
        {1e9f, 360.0f, 280.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "repeat(" << c.t << ", " << c.length << ")");
        // The tolerance does not wrap, so a result just under the length fails where 0 is
        // expected, even though it is close on the circle.
        EXPECT_NEAR(repeat(c.t, c.length), c.expected, 1e-4f);
    }
}

// The range is half-open: 0 may come back, the length may not. Floats near 360 are about 3e-5
// apart, so -1e-7 + 360 has no float of its own and rounds to 360. 359.99997f is the last float
// below 360 and must not be pushed up either.
TEST(Mathf, RepeatNeverReturnsLength) {
    // Tiny negatives are where t - floor(t / l) * l rounds up to exactly l.
    for (float t : {-1e-7f, -1e-30f, -std::numeric_limits<float>::denorm_min(), -360.0f, 359.99997f,
                    1e20f, -1e20f}) {
        // Only the range is checked, because the exact answer for the tiny negatives cannot be
        // held in a float; both 0 and the float just below 360 are acceptable.
        const float r = repeat(t, 360.0f);
        EXPECT_GE(r, 0.0f) << t;
        EXPECT_LT(r, 360.0f) << t;
    }
}

TEST(Mathf, DeltaAngleTakesTheShortWay) {
    struct Case {
        float current, target, expected;
    };
    // Each expected value is target - current with whole turns removed. 10 -> 350 is 340, which is
    // shorter as -20; -1080 -> 1 is 1081, or three turns and 1. The pair 0 -> 179 and 0 -> 181
    // sits on both sides of the point where the sign flips. 90 -> -90 is exactly half a turn, and
    // this row fixes its sign as positive.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {-170, 170, -20}, {720, 30, 30},
                          {0, -190, 170}, {45, 45, 0},   {0, 179, 179},    {0, 181, -179},
                          {90, -90, 180}, {-1080, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(deltaAngle(c.current, c.target), c.expected, 1e-4f);
    }
    // Half a turn either way is the same distance; it must stay inside [-180, 180].
    for (float target : {180.0f, -180.0f, 540.0f}) {
        // std::fabs drops the sign, so either direction passes. 540 is half a turn plus a full one
        // and must come down to the same distance.
        EXPECT_NEAR(std::fabs(deltaAngle(0.0f, target)), 180.0f, 1e-4f) << target;
    }
}

// The blend runs along the short way and is not wrapped afterwards. 350 -> 10 is +20, so halfway
// is 360, and repeat brings that to 0 before the comparison. 10 -> 350 is -20, so a quarter of the
// way is 10 - 5 = 5.
TEST(Mathf, LerpAngleCrossesZeroAndClampsT) {
    EXPECT_NEAR(repeat(lerpAngle(350.0f, 10.0f, 0.5f), 360.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(10.0f, 350.0f, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(0.0f, 90.0f, 2.0f), 90.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(0.0f, 90.0f, -1.0f), 0.0f, 1e-4f);
    // Whole turns on either side do not change the short way: 10 -> 340 is -30.
    EXPECT_NEAR(repeat(lerpAngle(730.0f, -20.0f, 0.5f), 360.0f), 355.0f, 1e-3f);
}

TEST(Mathf, LerpFamily) {
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // The unclamped form carries on along the line past either end: 2 + 2 * 1.5 = 5 and 2 + 2 * -1
    // = 0, where lerp stops at 4 and 2.
    EXPECT_FLOAT_EQ(lerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(lerpUnclamped(2.0f, 4.0f, -1.0f), 0.0f);
    // The result is (value - from) / (to - from), held to 0..1. Here 1.5 / 2 = 0.75. With the ends
    // swapped both differences are negative, -0.5 / -2 = 0.25, so a reversed range needs no
    // special case. A value of 9 would give 3.5 and is held at 1.
    EXPECT_FLOAT_EQ(inverseLerp(2.0f, 4.0f, 3.5f), 0.75f);
    EXPECT_FLOAT_EQ(inverseLerp(4.0f, 2.0f, 3.5f), 0.25f);  // reversed range
    EXPECT_FLOAT_EQ(inverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_FLOAT_EQ(inverseLerp(2.0f, 4.0f, -9.0f), 0.0f);
    EXPECT_FLOAT_EQ(inverseLerp(3.0f, 3.0f, 3.0f), 0.0f);  // empty range must not divide by 0
    EXPECT_FLOAT_EQ(clamp(5.0f, -1.0f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(clamp(-5.0f, -1.0f, 2.0f), -1.0f);
    EXPECT_FLOAT_EQ(clamp01(0.3f), 0.3f);
}

TEST(Mathf, MoveTowardsStopsAtTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // The step is a size, not a direction: 3 moves down as well when the target is lower. 9 -> 10
    // by 3 has only 1 left to go, so it lands on 10 rather than 12. A zero step leaves the value
    // where it is.
    const Case cases[] = {{0, 10, 3, 3},   {0, -10, 3, -3}, {9, 10, 3, 10},
                          {10, 10, 3, 10}, {-2, -1, 5, -1}, {5, 0, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target << " by " << c.maxDelta);
        EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

TEST(Mathf, ApproximatelyUsesRelativeAndAbsoluteTolerance) {
    struct Case {
        float a, b;
        bool expected;
    };
    // A difference of 1 at 1e6 is one part in a million and passes, while 1000 at the same size is
    // one part in a thousand and fails. Between -1e-7 and 1e-7 the difference is twice either
    // magnitude, so a relative test alone would refuse it.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1e6f, 1e6f + 1.0f, true},  // relative part
        {0.0f, 1e-7f, true},        {-1e-7f, 1e-7f, true},      // absolute part near zero
        {1.0f, 1.001f, false},      {1e6f, 1.001e6f, false},
        {0.0f, 1e-3f, false},       {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // A tolerance scaled by just one of the arguments could give a different answer when they
        // are swapped, so both orders are checked.
        EXPECT_EQ(approximately(c.b, c.a), c.expected) << "symmetric: " << c.b << " vs " << c.a;
    }
}

TEST(Mathf, RoundToEvenBreaksTiesTowardsEven) {
    struct Case {
        float x, expected;
    };
    // A tie goes to the even neighbour, so 2.5 and 1.5 both become 2. 2.4999998f and 2.5000002f
    // are the floats right beside 2.5 and must round normally. From 4194304 to 8388608 floats are
    // 0.5 apart, so 8388606.5f is an exact tie; 16777216.0f has no fraction to round.
    const Case cases[] = {
        {4.5f, 4.0f},
        {3.5f, 4.0f},
        {2.5f, 2.0f},
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {-0.5f, 0.0f},
        {-1.5f, -2.0f},
        {-2.5f, -2.0f},
        {-3.5f, -4.0f},
        {2.4999998f, 2.0f},
        {2.5000002f, 3.0f},
        {-2.6f, -3.0f},
        {-0.4f, 0.0f},
        {7.0f, 7.0f},
        // floor(x + 0.5) gets these wrong: it sends every tie up, and 0.49999997 + 0.5 rounds
        // to 1.
        {8388606.5f, 8388606.0f},
        {0.49999997f, 0.0f},
        {16777216.0f, 16777216.0f},
    };
    for (const Case& c : cases) {
        // The comparison is exact, but -0.0f equals 0.0f, so the rows for -0.5 and -0.4 accept
        // either zero.
        EXPECT_EQ(roundToEven(c.x), c.expected) << c.x;
    }
}

TEST(Mathf, SignIsZeroForZero) {
    EXPECT_EQ(sign(-3.0f), -1.0f);
    EXPECT_EQ(sign(0.0f), 0.0f);
    EXPECT_EQ(sign(-0.0f), 0.0f);
    // There is no dead zone around zero: however small, a positive value still gives 1.
    EXPECT_EQ(sign(1e-30f), 1.0f);
}

TEST(Mathf, AngleConstantsAgree) {
    EXPECT_NEAR(180.0f * kDeg2Rad, kPi, 1e-6f);
    // This tolerance is wider than the one above because floats near 180 are about 1.5e-5 apart,
    // so 1e-6 would demand an exact match.
    EXPECT_NEAR(kPi * kRad2Deg, 180.0f, 1e-4f);
}

// ---- vectors ----

TEST(Vec3Test, CrossFollowsLeftHandedAxes) {
    // +X right, +Y up, +Z forward: right x up = forward and its cyclic shifts.
    EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(cross(Vec3::forward(), Vec3::right()), Vec3::up());
    // Swapping the operands turns the result round, so up x right is back. This line also goes
    // through the static member form, while the others use the free function.
    EXPECT_EQ(Vec3::cross(Vec3::up(), Vec3::right()), Vec3::back());

    // Axis-aligned inputs can hide a wrong term, so this pair has no zero components. By hand: x =
    // 2*2 - 3*0.5 = 2.5, y = 3*-4 - 1*2 = -14, z = 1*0.5 - 2*-4 = 8.5. The result must also be
    // perpendicular to both inputs.
    const Vec3 a{1.0f, 2.0f, 3.0f}, b{-4.0f, 0.5f, 2.0f};
    const Vec3 c = cross(a, b);
    EXPECT_EQ(c, -cross(b, a));
    EXPECT_NEAR(dot(c, a), 0.0f, 1e-5f);
    EXPECT_NEAR(dot(c, b), 0.0f, 1e-5f);
    EXPECT_TRUE(vecNear(c, {2.5f, -14.0f, 8.5f}));
}

TEST(Vec3Test, ArithmeticAndLengths) {
    const Vec3 a{1.0f, 2.0f, 3.0f}, b{4.0f, -5.0f, 6.0f};
    EXPECT_EQ(a + b, (Vec3{5.0f, -3.0f, 9.0f}));
    EXPECT_EQ(a - b, (Vec3{-3.0f, 7.0f, -3.0f}));
    EXPECT_EQ(a * 2.0f, 2.0f * a);
    EXPECT_EQ(b / 2.0f, (Vec3{2.0f, -2.5f, 3.0f}));
    EXPECT_EQ(scale(a, b), (Vec3{4.0f, -10.0f, 18.0f}));
    EXPECT_EQ(min(a, b), (Vec3{1.0f, -5.0f, 3.0f}));
    EXPECT_EQ(max(a, b), (Vec3{4.0f, 2.0f, 6.0f}));
    EXPECT_FLOAT_EQ(dot(a, b), 12.0f);
    EXPECT_FLOAT_EQ((Vec3{3.0f, 4.0f, 12.0f}).magnitude(), 13.0f);
    EXPECT_FLOAT_EQ((Vec3{3.0f, 4.0f, 12.0f}).sqrMagnitude(), 169.0f);
    EXPECT_FLOAT_EQ(distance(a, a + Vec3{0.0f, -3.0f, 4.0f}), 5.0f);

    // The steps undo each other: a + b - a leaves b, and times 3 then divided by 3 leaves b again.
    // The values are small whole numbers, which floats hold exactly, so exact equality is fair.
    Vec3 c = a;
    c += b;
    c -= a;
    c *= 3.0f;
    c /= 3.0f;
    EXPECT_EQ(c, b);
}

TEST(Vec3Test, IndexingAndExactEquality) {
    Vec3 v{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_EQ(v[2], 3.0f);
    v[1] = 7.0f;
    EXPECT_EQ(v.y, 7.0f);
    // std::nextafter gives the very next float above 3, so this fails if the comparison ever gains
    // a tolerance.
    EXPECT_NE(v, (Vec3{1.0f, 7.0f, std::nextafter(3.0f, 4.0f)}));
    EXPECT_EQ(v, (Vec3{1.0f, 7.0f, 3.0f}));
    EXPECT_EQ(Vec3{}, Vec3::zero());
}

TEST(Vec3Test, NormalizedIsUnitOrZero) {
    struct Case {
        Vec3 v, expected;
    };
    // The cut-off for a usable direction must lie between the lengths of the third and fourth
    // rows, about 1.4e-6 and 2e-5. In the last row the squares are 1e30 and add up to 3e30, still
    // within float range, and each component comes out as 1 / sqrt(3) in size.
    const Case cases[] = {
        {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {{0.0f, -0.5f, 0.0f}, {0.0f, -1.0f, 0.0f}},
        {{2e-5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},   // short, but above the cut-off
        {{1e-6f, 1e-6f, 0.0f}, {0.0f, 0.0f, 0.0f}},  // noise: no direction
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{1e15f, -1e15f, 1e15f}, {0.57735026f, -0.57735026f, 0.57735026f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(vecNear(c.v.normalized(), c.expected)) << mathtest::str(c.v);
    }
}

TEST(Vec3Test, AngleIsUnsignedDegreesAndAccurateWhenSmall) {
    // The cosine of 0.01 degrees is about 1 - 1.5e-8, closer to 1 than to the next float below it.
    // An angle taken from the cosine alone would therefore be lost, while the sine still carries
    // it.
    const float small = 0.01f * kDeg2Rad;
    struct Case {
        Vec3 a, b;
        float expected, tol;
    };
    // Lengths must not matter, hence the unequal pairs at 45 and 0 degrees. The zero vector has no
    // direction, and its tolerance of 0 demands exactly 0, which also rules out NaN.
    const Case cases[] = {
        {Vec3::forward(), Vec3::right(), 90.0f, 1e-4f},
        {Vec3::forward(), Vec3::back(), 180.0f, 1e-4f},
        {{1.0f, 1.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, 45.0f, 1e-4f},
        {{2.0f, 3.0f, 4.0f}, {20.0f, 30.0f, 40.0f}, 0.0f, 1e-3f},
        {Vec3::zero(), Vec3::up(), 0.0f, 0.0f},
        // acos of the dot product rounds to exactly 0 here.
        {{1.0f, 0.0f, 0.0f}, {std::cos(small), std::sin(small), 0.0f}, 0.01f, 1e-5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::str(c.a) + " / " + mathtest::str(c.b));
        EXPECT_NEAR(angle(c.a, c.b), c.expected, c.tol);
        EXPECT_NEAR(angle(c.b, c.a), c.expected, c.tol);
    }
}

TEST(Vec3Test, SignedAngleMatchesRotationSense) {
    // A positive yaw turns forward towards right, so forward -> right is +90 about up.
    EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f, 1e-4f);
    // Swapping the vectors or turning the axis round each flips the sign. About right, a positive
    // turn takes forward to down, because forward x down is right.
    EXPECT_NEAR(signedAngle(Vec3::right(), Vec3::forward(), Vec3::up()), -90.0f, 1e-4f);
    EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::right(), Vec3::down()), -90.0f, 1e-4f);
    EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::down(), Vec3::right()), 90.0f, 1e-4f);
}

TEST(Vec3Test, ProjectionSplitsAVector) {
    struct Case {
        Vec3 v, normal, along;
    };
    // The part along the normal is normal * dot(v, normal) / dot(normal, normal). In the first row
    // that is 8 / 4 = 2 times (0, 2, 0), giving (0, 4, 0). In the third it is -2 / 2 = -1 times
    // the normal, so the direction the normal faces cancels out.
    const Case cases[] = {
        {{3.0f, 4.0f, 5.0f},
         {0.0f, 2.0f, 0.0f},
         {0.0f, 4.0f, 0.0f}},  // normal needs no unit length
        {{1.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{2.0f, 0.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}},  // opposite-facing normal
        {{3.0f, 4.0f, 5.0f}, Vec3::zero(), Vec3::zero()},                // degenerate normal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mathtest::str(c.v) + " on " + mathtest::str(c.normal));
        const Vec3 along = project(c.v, c.normal);
        const Vec3 across = projectOnPlane(c.v, c.normal);
        EXPECT_TRUE(vecNear(along, c.along));
        // The two parts must add up to the input. For the zero normal, where nothing lies along
        // it, this means projectOnPlane has to hand back v itself.
        EXPECT_TRUE(vecNear(along + across, c.v));
        EXPECT_NEAR(dot(across, c.normal), 0.0f, 1e-5f);
    }
}

TEST(Vec3Test, LerpAndMoveTowards) {
    const Vec3 a{0.0f, 0.0f, 0.0f}, b{10.0f, -20.0f, 0.0f};
    EXPECT_EQ(lerp(a, b, 0.5f), (Vec3{5.0f, -10.0f, 0.0f}));
    EXPECT_EQ(lerp(a, b, 2.0f), b);
    EXPECT_EQ(lerp(a, b, -1.0f), a);
    EXPECT_EQ(lerpUnclamped(a, b, 1.5f), (Vec3{15.0f, -30.0f, 0.0f}));

    const Vec3 target{3.0f, 4.0f, 0.0f};  // 5 away
    struct Case {
        float maxDistance;
        Vec3 expected;
    };
    // A step of 1 covers a fifth of the distance, so it gives (3, 4, 0) / 5. Steps of 5 and 50
    // both end on the target without passing it.
    const Case cases[] = {{1.0f, {0.6f, 0.8f, 0.0f}}, {5.0f, target}, {50.0f, target}, {0.0f, a}};
    for (const Case& c : cases) {
        EXPECT_TRUE(vecNear(moveTowards(a, target, c.maxDistance), c.expected)) << c.maxDistance;
    }
    // The distance is zero here, so dividing by it would produce NaN, which never compares equal.
    EXPECT_EQ(moveTowards(target, target, 1.0f), target);
}

TEST(Vec2Test, BasicsAndAngles) {
    const Vec2 a{3.0f, 4.0f}, b{-1.0f, 2.0f};
    EXPECT_EQ(a + b, (Vec2{2.0f, 6.0f}));
    EXPECT_EQ(-a * 2.0f, (Vec2{-6.0f, -8.0f}));
    EXPECT_FLOAT_EQ(dot(a, b), 5.0f);
    EXPECT_FLOAT_EQ(a.magnitude(), 5.0f);
    EXPECT_TRUE(vecNear(a.normalized(), {0.6f, 0.8f}));
    EXPECT_EQ((Vec2{1e-6f, 0.0f}).normalized(), Vec2::zero());
    EXPECT_EQ(min(a, b), (Vec2{-1.0f, 2.0f}));
    EXPECT_EQ(scale(a, b), (Vec2{-3.0f, 8.0f}));
    EXPECT_TRUE(vecNear(moveTowards(Vec2::zero(), a, 1.0f), {0.6f, 0.8f}));
    // The axis has length 3 and is not normalised first: 12 / 9 * 3 = 4 along y.
    EXPECT_TRUE(vecNear(project(a, Vec2{0.0f, 3.0f}), {0.0f, 4.0f}));

    // In two dimensions no axis is passed, so the sign is fixed: turning from +x towards +y is
    // positive.
    EXPECT_NEAR(signedAngle(Vec2::right(), Vec2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(signedAngle(Vec2::up(), Vec2::right()), -90.0f, 1e-4f);
    EXPECT_NEAR(angle(Vec2::up(), Vec2::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(angle(Vec2{1.0f, 1.0f}, Vec2{-2.0f, -2.0f}), 180.0f, 1e-4f);

    Vec2 v = a;
    v[1] = -1.0f;
    EXPECT_EQ(v, (Vec2{3.0f, -1.0f}));
}

TEST(Vec4Test, BasicsAndConversions) {
    const Vec4 a{1.0f, 2.0f, 2.0f, 4.0f}, b{0.0f, 1.0f, -1.0f, 2.0f};
    EXPECT_FLOAT_EQ(dot(a, b), 8.0f);
    EXPECT_FLOAT_EQ(a.magnitude(), 5.0f);
    EXPECT_TRUE(vecNear(a.normalized(), {0.2f, 0.4f, 0.4f, 0.8f}));
    EXPECT_EQ(lerp(a, b, 0.5f), (Vec4{0.5f, 1.5f, 0.5f, 3.0f}));
    EXPECT_EQ(max(a, b), a);
    EXPECT_EQ(Vec4::fromVec3({1.0f, 2.0f, 3.0f}, 1.0f).xyz(), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(Vec4::fromVec3({1.0f, 2.0f, 3.0f}, 1.0f)[3], 1.0f);
    // The length of a is 5, so a step of 10 would overshoot and must stop at a.
    EXPECT_TRUE(vecNear(moveTowards(Vec4::zero(), a, 10.0f), a));
}

// ---- colour ----

TEST(ColorTest, FromHexParsesBothLengths) {
    struct Case {
        std::string_view text;
        Color expected;
    };
    // Each pair of hex digits is divided by 255, so 0x80 becomes 128 / 255, about 0.502 and not
    // 0.5. Letter case is mixed on purpose in one row, and six digits carry no alpha pair.
    const Case cases[] = {
        {"#FF0000", Color::red()},
        {"#ffffff", Color::white()},
        {"#000000", Color::black()},
        {"#00Ff0080", {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}},
        {"#12345678", {0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 0x78 / 255.0f}},
        {"#00000000", Color::clear()},
    };
    for (const Case& c : cases) {
        const std::optional<Color> parsed = Color::fromHex(c.text);
        // ASSERT leaves the test here, so an empty optional is not dereferenced below.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(ColorTest, FromHexRejectsMalformedText) {
    // Checking the length is not enough: "#0x1234", "#-F0000", "#+F0000" and "#FF 000" all have
    // six characters after the hash. Common number parsers accept a prefix or a sign, so each
    // character has to be a hex digit itself.
    for (std::string_view text :
         {"", "#", "FF0000", "FF0000FF", "#FF000", "#FF00000", "#FF0000FF0", "#GG0000", "#0x1234",
          "#-F0000", "#+F0000", " #FF0000", "#FF0000 ", "#FF 000"}) {
        EXPECT_FALSE(Color::fromHex(text).has_value()) << '"' << text << '"';
    }
}

TEST(ColorTest, LerpIncludesAlphaAndClamps) {
    EXPECT_EQ(lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(lerp(Color::clear(), Color::white(), 0.25f), (Color{0.25f, 0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(Color::lerp(Color::red(), Color::blue(), 3.0f), Color::blue());
    EXPECT_EQ(Color::lerp(Color::red(), Color::blue(), -3.0f), Color::red());
    // The product is taken channel by channel and includes alpha, so two opaque colours stay
    // opaque.
    EXPECT_EQ(Color::yellow() * Color::gray(), (Color{0.5f, 0.5f, 0.0f, 1.0f}));
    EXPECT_NE(Color::green(), Color::yellow());
}

// ---- bounds ----

TEST(BoundsTest, MinMaxSizeRoundTrip) {
    // The box is held as a centre and half sizes. On x, (-1 + 3) / 2 = 1 is the centre and (3 -
    // -1) / 2 = 2 the extent, so size() is twice the extents.
    const Bounds b = Bounds::fromMinMax({-1.0f, 2.0f, 0.0f}, {3.0f, 4.0f, 8.0f});
    EXPECT_EQ(b.center, (Vec3{1.0f, 3.0f, 4.0f}));
    EXPECT_EQ(b.extents, (Vec3{2.0f, 1.0f, 4.0f}));
    EXPECT_EQ(b.size(), (Vec3{4.0f, 2.0f, 8.0f}));
    EXPECT_EQ(b.min(), (Vec3{-1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(b.max(), (Vec3{3.0f, 4.0f, 8.0f}));
    // Corners in the wrong order still describe the same box.
    EXPECT_EQ(Bounds::fromMinMax({3.0f, 2.0f, 8.0f}, {-1.0f, 4.0f, 0.0f}), b);
}

TEST(BoundsTest, EncapsulateGrowsOnlyAsNeeded) {
    struct Case {
        Vec3 point, expectedMin, expectedMax;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}},      // inside: unchanged
        {{3.0f, 0.5f, 0.5f}, {0, 0, 0}, {3, 1, 1}},      // beyond max x
        {{-2.0f, -1.0f, 4.0f}, {-2, -1, 0}, {1, 1, 4}},  // several axes at once
        {{1.0f, 1.0f, 1.0f}, {0, 0, 0}, {1, 1, 1}},      // on the corner
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh unit box, because encapsulate changes the box in place and
        // growth would carry over.
        Bounds b = Bounds::fromMinMax({0, 0, 0}, {1, 1, 1});
        b.encapsulate(c.point);
        EXPECT_TRUE(vecNear(b.min(), c.expectedMin)) << mathtest::str(c.point);
        EXPECT_TRUE(vecNear(b.max(), c.expectedMax)) << mathtest::str(c.point);
        EXPECT_TRUE(b.contains(c.point));
    }

    Bounds b = Bounds::fromMinMax({0, 0, 0}, {1, 1, 1});
    // Each side moves outwards only if the other box reaches further. Max y stays at 1 although
    // the added box ends at 0.5, while min y drops to -1 and max x goes to 3. The small box added
    // next lies inside, so nothing changes.
    b.encapsulate(Bounds::fromMinMax({2, -1, 0.25f}, {3, 0.5f, 0.75f}));
    EXPECT_TRUE(vecNear(b.min(), {0, -1, 0}));
    EXPECT_TRUE(vecNear(b.max(), {3, 1, 1}));
    b.encapsulate(Bounds::fromMinMax({0.1f, 0.1f, 0.1f}, {0.2f, 0.2f, 0.2f}));
    EXPECT_TRUE(vecNear(b.min(), {0, -1, 0}));
    EXPECT_TRUE(vecNear(b.max(), {3, 1, 1}));
}

TEST(BoundsTest, ContainsIncludesTheBoundary) {
    const Bounds b = Bounds::fromMinMax({-1, -2, -4}, {1, 2, 4});
    struct Case {
        Vec3 p;
        bool inside;
    };
    // The second and third rows are opposite corners and count as inside. The outside rows at
    // 1.001, -2.001 and 4.001 each leave by one axis, so skipping the check on that axis would be
    // noticed.
    const Case cases[] = {
        {{0, 0, 0}, true},       {{1, 2, 4}, true},        {{-1, -2, -4}, true},
        {{1.001f, 0, 0}, false}, {{0, -2.001f, 0}, false}, {{0, 0, 4.001f}, false},
        {{-1.5f, 3, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.contains(c.p), c.inside) << mathtest::str(c.p);
    }
}

TEST(BoundsTest, IntersectsNeedsOverlapOnEveryAxis) {
    const Bounds a = Bounds::fromMinMax({0, 0, 0}, {2, 2, 2});
    struct Case {
        Vec3 min, max;
        bool expected;
    };
    // Each of the last three boxes is separated on a single axis and overlaps on the other two, so
    // a check that missed an axis would report a hit. Touching faces count as an intersection, in
    // line with contains including the boundary.
    const Case cases[] = {
        {{1, 1, 1}, {3, 3, 3}, true},           // partial overlap
        {{0.5f, 0.5f, 0.5f}, {1, 1, 1}, true},  // fully inside
        {{-1, -1, -1}, {3, 3, 3}, true},        // fully around
        {{2, 0, 0}, {3, 2, 2}, true},           // touching faces
        {{2.1f, 0, 0}, {3, 2, 2}, false},       // apart on x only
        {{0, -3, 0}, {2, -0.1f, 2}, false},     // apart on y only
        {{0, 0, 2.5f}, {2, 2, 3}, false},       // apart on z only
    };
    for (const Case& c : cases) {
        const Bounds b = Bounds::fromMinMax(c.min, c.max);
        EXPECT_EQ(a.intersects(b), c.expected)
            << mathtest::str(c.min) << "-" << mathtest::str(c.max);
        // Neither box has a special role, so asking from the other side must give the same answer.
        EXPECT_EQ(b.intersects(a), c.expected) << "symmetric";
    }
}

}  // namespace
