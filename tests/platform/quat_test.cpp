// Rotations: handedness conventions, Euler order, interpolation and construction helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/mathf.h"
#include "platform/core/quat.h"
#include "platform/core/vec3.h"
#include "tests/platform/math_test_helpers.h"

namespace {

using namespace platform;
using mathtest::sameRotation;
using mathtest::str;
using mathtest::vecNear;

// Flips the sign of all four components, which leaves the rotation itself unchanged: every term of
// a rotated vector multiplies two components of q, so the signs cancel. The tests for angle, slerp
// and lerp use it to show that both spellings of one rotation are treated alike.
Quat negated(Quat q) {
    return {-q.x, -q.y, -q.z, -q.w};
}
float lengthOf(Quat q) {
    return std::sqrt(q.sqrMagnitude());
}
// Rotation angle of q in degrees, straight from w, to check other functions against.
float rotationDegrees(Quat q) {
    // fabs gives q and -q the same angle, between 0 and 180 degrees. fmin stops rounding from
    // lifting the ratio above 1, where acos would return NaN. For a unit q with w = 0.7071, acos
    // gives 45 degrees and doubling gives 90.
    return 2.0f * std::acos(std::fmin(1.0f, std::fabs(q.w) / lengthOf(q))) * kRad2Deg;
}

// Each row pins the sign of one turn, with forward as +Z and right as +X. A flipped handedness
// would send forward to the left in the first row and fail there.
TEST(QuatTest, PositiveAnglesFollowTheWorldConventions) {
    struct Case {
        Vec3 euler, v, expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // yaw: forward towards right
        {{0, 90, 0}, Vec3::right(), Vec3::back()},
        {{0, -90, 0}, Vec3::forward(), Vec3::left()},
        {{0, 180, 0}, Vec3::forward(), Vec3::back()},
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},  // pitch: nose down
        {{90, 0, 0}, Vec3::up(), Vec3::forward()},
        {{0, 0, 90}, Vec3::right(), Vec3::up()},  // roll: right side up
        {{0, 0, 90}, Vec3::up(), Vec3::left()},
        {{0, 0, 90}, Vec3::forward(), Vec3::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("euler" + str(c.euler) + " * " + str(c.v));
        EXPECT_TRUE(vecNear(Quat::euler(c.euler) * c.v, c.expected));
    }
}

TEST(QuatTest, AngleAxisRotatesLikeRodrigues) {
    // The axes have unit length here, so the reference formula gets a unit axis while angleAxis is
    // handed one three times as long.
    const Vec3 axes[] = {Vec3::up(), Vec3{1, 2, 3}.normalized(),
                         Vec3{-0.3f, 0.1f, -0.9f}.normalized()};
    // The zero vector has no direction to turn and must come out as zero.
    const Vec3 vectors[] = {Vec3::forward(), Vec3{2, -1, 0.5f}, Vec3{0, 0, 0}};
    for (const Vec3& axis : axes) {
        // The list covers no turn, a negative one, a half turn and one past 180. Half of 300
        // degrees is 150, whose cosine is negative, so that case reaches a quaternion with
        // negative w.
        for (float degrees : {0.0f, 30.0f, -75.0f, 180.0f, 300.0f}) {
            // Axis length must not matter.
            const Quat q = Quat::angleAxis(degrees, axis * 3.0f);
            EXPECT_NEAR(lengthOf(q), 1.0f, 1e-6f);
            for (const Vec3& v : vectors) {
                EXPECT_TRUE(vecNear(q * v, mathtest::rodrigues(v, axis, degrees), 1e-5f))
                    << degrees << " about " << str(axis) << " applied to " << str(v);
            }
        }
    }
    // A zero axis cannot be normalised. Identity is the agreed result, even though 45 degrees were
    // asked for.
    EXPECT_EQ(Quat::angleAxis(45.0f, Vec3::zero()), Quat::identity());
}

TEST(QuatTest, EulerAppliesRollThenPitchThenYaw) {
    // The third row has a pitch of exactly 90 and the fourth one beyond it. Both are fine here
    // because rotations are compared, not angles read back from them.
    const Vec3 triples[] = {{10, 200, 30}, {-45, 30, 60}, {90, 45, -20}, {170, -100, 5}};
    for (const Vec3& e : triples) {
        SCOPED_TRACE("euler" + str(e));
        // The rightmost factor acts first, so reading from the right gives roll about forward,
        // pitch about right and yaw about up, each about a fixed world axis. Any other order of
        // the factors gives a different rotation for these triples.
        const Quat composed = Quat::angleAxis(e.y, Vec3::up()) *
                              Quat::angleAxis(e.x, Vec3::right()) *
                              Quat::angleAxis(e.z, Vec3::forward());
        // The overload with three floats and the one taking a Vec3 must agree on the argument
        // order: pitch, yaw, roll.
        EXPECT_TRUE(sameRotation(Quat::euler(e.x, e.y, e.z), composed));
        EXPECT_TRUE(sameRotation(Quat::euler(e), composed));
    }
}

// Two quarter turns make the order visible, since swapping them sends forward to a different axis.
// The loop below then checks the general rule that rotating by a product equals rotating by b and
// then by a.
TEST(QuatTest, ProductAppliesRightOperandFirst) {
    const Quat yaw = Quat::angleAxis(90.0f, Vec3::up());
    const Quat pitch = Quat::angleAxis(90.0f, Vec3::right());
    // Pitch first sends forward down, which the yaw leaves alone.
    EXPECT_TRUE(vecNear((yaw * pitch) * Vec3::forward(), Vec3::down()));
    // Yaw first sends forward right, which the pitch leaves alone.
    EXPECT_TRUE(vecNear((pitch * yaw) * Vec3::forward(), Vec3::right()));

    // Three different, non-zero components, so that a swapped axis or a lost sign changes the
    // result.
    const Vec3 v{0.3f, -2.0f, 1.5f};
    for (const Quat& a : mathtest::sampleRotations()) {
        for (const Quat& b : mathtest::sampleRotations()) {
            EXPECT_TRUE(vecNear((a * b) * v, a * (b * v), 1e-5f)) << str(a) << " * " << str(b);
        }
    }
}

TEST(QuatTest, InverseUndoesRotation) {
    const Vec3 v{1.0f, -2.0f, 3.0f};
    for (const Quat& q : mathtest::sampleRotations()) {
        SCOPED_TRACE(str(q));
        EXPECT_TRUE(vecNear(q.inverse() * (q * v), v, 1e-5f));
        EXPECT_TRUE(sameRotation(q * q.inverse(), Quat::identity()));
        // A true inverse, not just the conjugate: also right for non-unit quaternions.
        const Quat big{q.x * 2.0f, q.y * 2.0f, q.z * 2.0f, q.w * 2.0f};
        // Doubling the components makes the squared length four times as large. Multiplying by the
        // plain conjugate would therefore give w = 4 for a unit q, and only dividing by the
        // squared length brings it back to 1.
        const Quat product = big * big.inverse();
        // Compared as four numbers because the claim is about the product itself, length included,
        // and not just about the turn it stands for.
        EXPECT_TRUE(vecNear(Vec4{product.x, product.y, product.z, product.w}, {0, 0, 0, 1}));
    }
    // All zeros has no inverse, as the squared length to divide by is 0. Identity is the agreed
    // fallback.
    EXPECT_EQ((Quat{0, 0, 0, 0}).inverse(), Quat::identity());
}

TEST(QuatTest, NormalizedFallsBackToIdentity) {
    // The length of (1, 1, 1, 1) is 2, hence 0.5 for each component.
    EXPECT_TRUE(sameRotation((Quat{1, 1, 1, 1}).normalized(), {0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ((Quat{0, 0, 0, 0}).normalized(), Quat::identity());
    // Not only an exact zero falls back: a length of 1e-7 already counts as too short to give a
    // direction.
    EXPECT_EQ((Quat{1e-7f, 0, 0, 0}).normalized(), Quat::identity());
    // A default-constructed quaternion is a usable rotation and not four zeros.
    EXPECT_EQ(Quat{}, Quat::identity());
}

TEST(QuatTest, EulerAnglesKnownValues) {
    struct Case {
        Vec3 input, expected;
    };
    // The reported angles may differ from the input while the rotation is the same. A pitch of 100
    // goes over the top, so it comes back as pitch 80 with yaw and roll both turned by 180.
    // Negative angles are wrapped, as -10 becomes 350. In the two locked rows the yaw takes in the
    // roll: 30 - 20 = 10 with the nose down, 30 + 20 = 50 with the nose up.
    const Case cases[] = {
        {{10, 200, 30}, {10, 200, 30}},
        {{0, -90, 0}, {0, 270, 0}},
        {{100, 0, 0}, {80, 180, 180}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 45, 0}, {270, 45, 0}},
        // Gimbal lock: only yaw - roll (nose down) or yaw + roll (nose up) is defined, and the
        // roll is reported as 0.
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("euler" + str(c.input));
        const Vec3 e = Quat::euler(c.input).eulerAngles();
        // The difference is taken round the circle, so 359.9999 counts as close to 0 instead of
        // 360 degrees away.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(deltaAngle(e[i], c.expected[i]), 0.0f, 1e-3f) << str(e);
    }
}

TEST(QuatTest, EulerAnglesRoundTripEverywhere) {
    std::vector<Quat> rotations = mathtest::sampleRotations();
    // Pitches crowd the singularities, where a naive asin-based decomposition falls apart.
    for (float pitch : {-180.0f, -135.0f, -90.0f, -89.999f, -89.9f, -45.0f, 0.0f, 30.0f, 89.9f,
                        89.999f, 89.99999f, 90.0f, 90.001f, 90.1f, 135.0f, 270.0f}) {
        // Each pitch is paired with every yaw and roll here, which makes 16 * 4 * 4 = 256
        // rotations on top of the samples.
        for (float yaw : {0.0f, 45.0f, -170.0f, 359.0f}) {
            for (float roll : {0.0f, 30.0f, -120.0f, 180.0f}) {
                rotations.push_back(Quat::euler(pitch, yaw, roll));
            }
        }
    }
    // The first axis is almost, but not quite, the pitch axis. Turning about it by 90 degrees
    // lands close to the singularity without having been built from Euler angles.
    for (const Vec3& axis : {Vec3{1, 0.001f, 0}, Vec3{1, 1, 1}, Vec3{0.2f, -1, 3}}) {
        for (float degrees : {89.99f, 90.0f, 180.0f, 271.0f}) {
            rotations.push_back(Quat::angleAxis(degrees, axis));
        }
    }
    // The angles are not compared with those that built the rotation, because several triples
    // describe the same one. What must hold is the range of each angle and that euler() rebuilds q
    // from them.
    for (const Quat& q : rotations) {
        const Vec3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f) << str(q);
            // The upper bound is strict, which rounding can break: a tiny negative angle such as
            // -1e-6 plus 360 rounds to exactly 360 in a float, so wrapping has to fold that back
            // to 0.
            EXPECT_LT(e[i], 360.0f) << str(q);
        }
        EXPECT_TRUE(sameRotation(Quat::euler(e), q, 1e-5f)) << "euler angles " << str(e);
    }
}

TEST(QuatTest, LookRotationAimsForwardAndKeepsUpClose) {
    struct Case {
        Vec3 forward, up;
    };
    // The forward vectors need not have unit length, and the up vectors need not be perpendicular
    // to them. The row aiming straight up is well defined because its up hint is forward.
    const Case cases[] = {
        {Vec3::forward(), Vec3::up()},
        {Vec3::right(), Vec3::up()},
        {{0, 0, 5}, Vec3::up()},
        {{1, 2, 3}, Vec3::up()},
        {{-4, -1, 0.5f}, {0.2f, 1, -0.3f}},
        {Vec3::up(), Vec3::forward()},
        {{1, 1e-3f, 0}, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.forward) + " up " + str(c.up));
        const Quat q = Quat::lookRotation(c.forward, c.up);
        const Vec3 f = c.forward.normalized();
        EXPECT_NEAR(lengthOf(q), 1.0f, 1e-5f);
        EXPECT_TRUE(vecNear(q * Vec3::forward(), f));
        // The resulting up has to be perpendicular to f, so it is the requested up with its part
        // along f removed and rescaled to length 1. In the last row {0, 0, 10} is already
        // perpendicular and becomes {0, 0, 1}.
        EXPECT_TRUE(vecNear(q * Vec3::up(), projectOnPlane(c.up, f).normalized()));
    }
    // Without a second argument these horizontal directions give a pure yaw, so the default leaves
    // the world's up in place.
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::forward()), Quat::identity()));
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::right()), Quat::euler(0, 90, 0)));
    EXPECT_TRUE(sameRotation(Quat::lookRotation(Vec3::back()), Quat::euler(0, 180, 0)));
    // A zero forward names no direction to aim at, and the answer is identity.
    EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
}

TEST(QuatTest, LookRotationAlongUpIsStillValid) {
    // Each direction is parallel to up, or so close that their cross product gives no dependable
    // side vector. The roll is then open, so the loop checks only the unit length and the aim.
    const Vec3 directions[] = {Vec3::up(), Vec3::down(), {1e-7f, 1.0f, 0.0f}, {0, -3, 1e-6f}};
    for (const Vec3& d : directions) {
        const Quat q = Quat::lookRotation(d, Vec3::up());
        EXPECT_NEAR(lengthOf(q), 1.0f, 1e-5f) << str(d);
        EXPECT_TRUE(vecNear(q * Vec3::forward(), d.normalized(), 1e-5f)) << str(d);
    }
    // Nearly parallel but still defined: the rounding in cross(up, forward) is large relative
    // to its length here, and must not skew the basis.
    const Vec3 up = Vec3{0.3f, 0.9f, 0.1f}.normalized();
    // A unit vector perpendicular to up. Adding a small multiple of it tilts the aim away from up
    // by very nearly that many radians.
    const Vec3 side = Vec3::cross(up, Vec3{1, 0, 0}).normalized();
    for (float tilt : {2e-5f, 1e-4f, 1e-3f}) {
        const Vec3 f = (up + side * tilt).normalized();
        const Quat q = Quat::lookRotation(f, up);
        EXPECT_NEAR(lengthOf(q), 1.0f, 1e-5f) << tilt;
        // The tolerance is a tenth of the smallest tilt. An implementation that treated f as
        // parallel to up and aimed at up itself would be off by 2e-5 and fail.
        EXPECT_TRUE(vecNear(q * Vec3::forward(), f, 2e-6f)) << tilt;
        // The closest up that is perpendicular to f leans towards `up` by sin(tilt).
        EXPECT_NEAR(dot(q * Vec3::up(), up), std::sin(tilt), 2e-5f) << tilt;
    }
    // A zero up vector gives no preference either.
    EXPECT_TRUE(vecNear(Quat::lookRotation({1, 2, 3}, Vec3::zero()) * Vec3::forward(),
                        Vec3{1, 2, 3}.normalized()));
}

TEST(QuatTest, FromToRotationIsTheShortestTurn) {
    struct Case {
        Vec3 from, to;
    };
    // Vectors of different length with the same direction need no turn at all. Opposite vectors
    // have no single shortest axis, as any perpendicular one will do, and the row with 1e-4 comes
    // close to that case without reaching it.
    const Case cases[] = {
        {Vec3::forward(), Vec3::right()},
        {{1, 2, 3}, {-2, 0.5f, 1}},
        {{0, 0, 2}, {0, 0, 7}},
        {Vec3::forward(), Vec3::back()},
        {Vec3::right(), Vec3::left()},
        {Vec3::up(), Vec3::down()},
        {Vec3::forward(), {1e-4f, 0, -1}},
        {{1, 1, 1}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.from) + " -> " + str(c.to));
        const Quat q = Quat::fromToRotation(c.from, c.to);
        EXPECT_NEAR(lengthOf(q), 1.0f, 1e-5f);
        EXPECT_TRUE(vecNear(q * c.from.normalized(), c.to.normalized(), 1e-4f));
        // Reaching the target is not enough, because an extra twist about the target direction
        // would still pass the check above. Requiring the turn to be no larger than the angle
        // between the vectors rules that out.
        EXPECT_NEAR(rotationDegrees(q), angle(c.from, c.to), 0.02f);
    }
    // Turning round is a yaw, not a flip onto the roof.
    EXPECT_TRUE(
        vecNear(Quat::fromToRotation(Vec3::forward(), Vec3::back()) * Vec3::up(), Vec3::up()));
    EXPECT_TRUE(
        vecNear(Quat::fromToRotation(Vec3::right(), Vec3::left()) * Vec3::up(), Vec3::up()));
    // A zero vector has no direction to turn from, so nothing is rotated.
    EXPECT_EQ(Quat::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
}

TEST(QuatTest, AngleBetweenRotations) {
    struct Case {
        Quat a, b;
        float expected, tol;
    };
    const Quat q = Quat::euler(20, 40, 60);
    // Results lie between 0 and 180, so a yaw of 270 is 90 the other way. In the last row the half
    // angle is about 8.7e-5 radians and its cosine differs from 1 by about 4e-9, less than a float
    // can show next to 1.
    const Case cases[] = {
        {Quat::euler(0, 30, 0), Quat::euler(0, -30, 0), 60.0f, 1e-3f},
        {q, negated(q), 0.0f, 1e-3f},  // same rotation, opposite sign
        {Quat::identity(), Quat::angleAxis(180, Vec3::up()), 180.0f, 1e-3f},
        {Quat::identity(), Quat::angleAxis(270, Vec3::up()), 90.0f, 1e-3f},
        {q, q * Quat::angleAxis(25, {1, 2, 3}), 25.0f, 1e-3f},
        // acos(w) loses this entirely: w rounds to exactly 1.
        {Quat::identity(), Quat::angleAxis(0.01f, Vec3::up()), 0.01f, 1e-4f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Quat::angle(c.a, c.b), c.expected, c.tol) << str(c.a) << " / " << str(c.b);
        // Swaps the operands and also goes through the free function, so both ways of calling are
        // covered.
        EXPECT_NEAR(angle(c.b, c.a), c.expected, c.tol) << "symmetric";
    }
}

TEST(QuatTest, SlerpTurnsAtConstantSpeedTheShortWay) {
    const Quat a = Quat::identity();
    const Quat b = Quat::angleAxis(120.0f, Vec3::up());
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const Quat expected = Quat::angleAxis(120.0f * t, Vec3::up());
        // Constant speed means equal shares of the angle for equal steps of t: a quarter of the
        // way is 30 of the 120 degrees.
        EXPECT_TRUE(sameRotation(Quat::slerp(a, b, t), expected)) << t;
        // Here b has w = cos(60) = 0.5, so the negated target has a dot product of -0.5 with a.
        // Blending towards it unchanged would go 240 degrees round the other side; the sign has to
        // be flipped first.
        EXPECT_TRUE(sameRotation(slerp(a, negated(b), t), expected)) << "negated target " << t;
    }
    // slerp clamps t to 0..1 and so stops at the ends. slerpUnclamped carries on at the same
    // speed: 1.5 * 120 = 180 and -0.5 * 120 = -60.
    EXPECT_TRUE(sameRotation(Quat::slerp(a, b, 1.5f), b));
    EXPECT_TRUE(sameRotation(Quat::slerp(a, b, -0.5f), a));
    EXPECT_TRUE(sameRotation(Quat::slerpUnclamped(a, b, 1.5f), Quat::angleAxis(180, Vec3::up())));
    EXPECT_TRUE(sameRotation(Quat::slerpUnclamped(a, b, -0.5f), Quat::angleAxis(-60, Vec3::up())));

    const std::vector<Quat> samples = mathtest::sampleRotations();
    for (const Quat& from : samples) {
        for (const Quat& to : samples) {
            const float total = Quat::angle(from, to);
            for (float t : {0.3f, 0.8f}) {
                const Quat s = Quat::slerp(from, to, t);
                EXPECT_NEAR(lengthOf(s), 1.0f, 1e-5f);
                // The angle from the start and the angle left to the end add up to the total,
                // which holds only if s lies on the shortest path between the two.
                EXPECT_NEAR(Quat::angle(from, s), total * t, 0.02f) << str(from) << " " << str(to);
                EXPECT_NEAR(Quat::angle(s, to), total * (1.0f - t), 0.02f);
            }
        }
    }
}

TEST(QuatTest, LerpIsNormalisedAndShortWay) {
    const Quat a = Quat::euler(0, -40, 0), b = Quat::euler(0, 40, 0);
    // The two yaws are mirror images, so their halfway blend is identity even for a plain
    // componentwise blend. Apart from the ends this is the only point compared, since lerp does
    // not promise constant speed.
    EXPECT_TRUE(sameRotation(Quat::lerp(a, b, 0.5f), Quat::identity()));
    EXPECT_TRUE(sameRotation(lerp(a, negated(b), 0.5f), Quat::identity()));
    EXPECT_TRUE(sameRotation(Quat::lerp(a, b, 0.0f), a));
    EXPECT_TRUE(sameRotation(Quat::lerp(a, b, 7.0f), b));
    EXPECT_TRUE(sameRotation(Quat::lerp(a, b, -7.0f), a));
    // Far-apart inputs show whether the result is normalised: blending the raw components 0.7 to
    // 0.3 at 170 degrees would leave a length of about 0.79.
    const Quat mid = Quat::lerp(Quat::identity(), Quat::angleAxis(170, {1, 2, 3}), 0.3f);
    EXPECT_NEAR(lengthOf(mid), 1.0f, 1e-5f);
}

TEST(QuatTest, RotateTowardsStepsWithoutOvershoot) {
    const Quat from = Quat::identity();
    const Quat to = Quat::euler(0, 90, 0);
    EXPECT_TRUE(sameRotation(Quat::rotateTowards(from, to, 30.0f), Quat::euler(0, 30, 0)));
    // When the step covers the whole remaining angle, exactly or with room to spare, the target
    // itself is expected and not just an equivalent rotation.
    EXPECT_EQ(Quat::rotateTowards(from, to, 90.0f), to);
    EXPECT_EQ(Quat::rotateTowards(from, to, 500.0f), to);
    EXPECT_TRUE(sameRotation(Quat::rotateTowards(from, to, 0.0f), from));

    const std::vector<Quat> samples = mathtest::sampleRotations();
    for (const Quat& a : samples) {
        for (const Quat& b : samples) {
            const float total = Quat::angle(a, b);
            const Quat stepped = Quat::rotateTowards(a, b, 20.0f);
            // With 15 degrees between a and b, a step of 20 moves 15 and leaves 0. With 50 it
            // moves 20 and leaves 30.
            EXPECT_NEAR(Quat::angle(a, stepped), std::fmin(20.0f, total), 0.02f);
            EXPECT_NEAR(Quat::angle(stepped, b), std::fmax(0.0f, total - 20.0f), 0.02f);
        }
    }
}

TEST(QuatTest, ToAngleAxisRoundTrips) {
    struct Case {
        float degrees;
        Vec3 axis;
        float expectedDegrees;
        Vec3 expectedAxis;
    };
    // The angle is reported between 0 and 180 and the direction of the turn goes into the axis, so
    // -30 about right becomes 30 about left.
    const Case cases[] = {
        {45, {0, 2, 0}, 45, Vec3::up()},
        {-30, Vec3::right(), 30, Vec3::left()},
        {270, Vec3::up(), 90, Vec3::down()},        // the short way round
        {180, Vec3::forward(), 180, Vec3::zero()},  // either sign of the axis is right
        {0.01f, Vec3::back(), 0.01f, Vec3::back()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " about " << str(c.axis));
        const Quat q = Quat::angleAxis(c.degrees, c.axis);
        // Starts from a value no row expects, so a call that failed to write the angle would be
        // noticed.
        float degrees = -1.0f;
        Vec3 axis;
        q.toAngleAxis(degrees, axis);
        EXPECT_NEAR(degrees, c.expectedDegrees, 1e-3f);
        // A zero expected axis marks the half turn, where an axis and its opposite describe the
        // same rotation. Only the line they lie on is checked, through the absolute dot product.
        if (c.expectedAxis == Vec3::zero()) {
            EXPECT_NEAR(std::fabs(dot(axis, c.axis.normalized())), 1.0f, 1e-5f);
        } else {
            EXPECT_TRUE(vecNear(axis, c.expectedAxis, 1e-4f));
        }
        EXPECT_TRUE(sameRotation(Quat::angleAxis(degrees, axis), q));
    }
    float degrees = -1.0f;
    Vec3 axis;
    // Identity has no axis of its own. The angle must be exactly 0, and the axis must still have
    // unit length so that callers can use it without a special case.
    Quat::identity().toAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);
}

}  // namespace
