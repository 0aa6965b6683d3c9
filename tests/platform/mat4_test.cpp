// 4x4 matrices: layout, transforms, inverse and camera matrices.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/mat4.h"
#include "platform/core/mathf.h"
#include "platform/core/quat.h"
#include "platform/core/vec3.h"
#include "platform/core/vec4.h"
#include "tests/platform/math_test_helpers.h"

namespace {

using namespace platform;
using mathtest::str;
using mathtest::vecNear;

// Prints by row and column through at(), so a failure message reads like a matrix on paper
// although storage runs down the columns.
std::string str(const Mat4& m) {
    std::string s;
    for (int r = 0; r < 4; ++r) {
        s += "\n  ";
        for (int c = 0; c < 4; ++c) s += std::to_string(m.at(r, c)) + " ";
    }
    return s;
}

// Compares entry by entry with an absolute tolerance, so large entries need a larger one. A
// tolerance of 0 asks for equal values.
testing::AssertionResult matNear(const Mat4& a, const Mat4& b, float tol) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated "within" test because a comparison with NaN is false: a NaN entry
        // then fails the match instead of slipping through.
        if (!(std::fabs(a.m[i] - b.m[i]) <= tol)) {
            return testing::AssertionFailure()
                   << str(a) << "\nis not within " << tol << " of" << str(b);
        }
    }
    return testing::AssertionSuccess();
}

// Clip space -> normalised device coordinates.
Vec3 ndc(const Mat4& m, Vec3 p) {
    // The point gets w = 1 so that translation applies. The division needs a clip w other than 0,
    // which for the perspective matrix means a point off the camera's own plane.
    const Vec4 c = m * Vec4::fromVec3(p, 1.0f);
    return c.xyz() / c.w;
}

// Fills storage in order, so the first four values are column 0, not row 0. The matrix is neither
// symmetric nor affine, so mixed-up rows and columns or a neglected last row change the result.
Mat4 dense() {
    Mat4 m;
    const float values[16] = {2, -1, 0.5f, 0, 3, 4, -2, 0.25f, 1, 0, 5, -3, 0.5f, 2, 1, 1};
    for (int i = 0; i < 16; ++i) m.m[i] = values[i];
    return m;
}

TEST(Mat4Test, StorageIsColumnMajor) {
    const Mat4 t = Mat4::translate({1, 2, 3});
    // Index 12 is column 3, row 0 (3 * 4 + 0), so a translation occupies the last column.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t.at(0, 3), 1.0f);
    EXPECT_EQ(t.at(3, 0), 0.0f);
    // The perspective w row (row 3, column 2) must sit at m[11], as OpenGL reads it.
    const Mat4 p = Mat4::perspective(60, 1, 1, 10);
    // A 1 here makes clip w equal to view z, so the camera looks along +z.
    EXPECT_EQ(p.m[11], 1.0f);
    EXPECT_EQ(p.m[14], p.at(2, 3));
    EXPECT_NE(p.m[14], 0.0f);
    EXPECT_EQ(Mat4{}, Mat4::identity());
    EXPECT_EQ(Mat4::identity().at(2, 2), 1.0f);
}

TEST(Mat4Test, TrsScalesThenRotatesThenTranslates) {
    struct Case {
        Vec3 p;
        Quat q;
        Vec3 s;
    };
    const Case cases[] = {
        {{0, 0, 0}, Quat::identity(), {1, 1, 1}},
        {{5, -2, 1}, Quat::euler(0, 90, 0), {1, 1, 1}},
        {{1, 2, 3}, Quat::euler(30, -60, 10), {2, 0.5f, 3}},
        {{-4, 0, 9}, Quat::angleAxis(200, {1, 1, 0}), {-1, 1, 1}},  // mirrored on x
    };
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 4}};
    for (const Case& c : cases) {
        const Mat4 m = Mat4::trs(c.p, c.q, c.s);
        // Read from the right: the scale acts first and the translation last. Another order would
        // let the rotation or the scale act on the translation too.
        const Mat4 composed = Mat4::translate(c.p) * Mat4::rotate(c.q) * Mat4::scale(c.s);
        EXPECT_TRUE(matNear(m, composed, 1e-5f));
        EXPECT_EQ(m.getPosition(), c.p);
        for (const Vec3& v : points) {
            SCOPED_TRACE(str(c.p) + " " + str(c.q) + " " + str(c.s) + " on " + str(v));
            EXPECT_TRUE(vecNear(m.transformPoint(v), c.p + c.q * scale(c.s, v), 1e-5f));
            // Directions leave out the translation but keep the scale, so the result is not a unit
            // vector in general.
            EXPECT_TRUE(vecNear(m.transformDirection(v), c.q * scale(c.s, v), 1e-5f));
            EXPECT_TRUE(vecNear(m.multiplyVector(v), c.q * scale(c.s, v), 1e-5f));
            // multiplyPoint divides by w and transformPoint need not: these matrices keep w at 1,
            // so the two must agree.
            EXPECT_TRUE(vecNear(m.multiplyPoint(v), m.transformPoint(v), 1e-5f));
        }
    }
}

TEST(Mat4Test, RotateMatchesQuaternion) {
    const Vec3 v{0.3f, -1.0f, 2.0f};
    for (const Quat& q : mathtest::sampleRotations()) {
        EXPECT_TRUE(vecNear(Mat4::rotate(q).transformPoint(v), q * v, 1e-5f)) << str(q);
    }
}

TEST(Mat4Test, ProductAppliesRightOperandFirst) {
    const Mat4 move = Mat4::translate({1, 0, 0});
    const Mat4 yaw = Mat4::rotate(Quat::euler(0, 90, 0));
    // Forward (0, 0, 1) is turned to (1, 0, 0) and then moved to (2, 0, 0). With the operands
    // swapped below, it is first moved to (1, 0, 1) and then turned to (1, 0, -1).
    EXPECT_TRUE(vecNear((move * yaw).transformPoint(Vec3::forward()), {2, 0, 0}));
    EXPECT_TRUE(vecNear((yaw * move).transformPoint(Vec3::forward()), {1, 0, -1}));

    const Mat4 a = dense();
    const Mat4 b = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {1, 2, 1});
    const Vec4 v{0.5f, -1, 2, 1};
    // Applying the product must equal applying b and then a. The full last row of a brings w into
    // the check.
    const Vec4 lhs = (a * b) * v;
    const Vec4 rhs = a * (b * v);
    EXPECT_TRUE(vecNear(lhs, rhs, 1e-4f));
    EXPECT_TRUE(matNear(a * Mat4::identity(), a, 0.0f));
    EXPECT_TRUE(matNear(Mat4::identity() * a, a, 0.0f));
}

TEST(Mat4Test, InverseUndoesTheTransform) {
    struct Case {
        Mat4 m;
        float tol;  // looser where the inverse has large entries
    };
    const Case cases[] = {
        {Mat4::identity(), 1e-6f},
        {Mat4::trs({1, 2, 3}, Quat::euler(30, 45, 60), {2, 3, 4}), 1e-5f},
        {Mat4::trs({-7, 0, 2}, Quat::angleAxis(170, {1, -2, 1}), {1e-3f, 5, 0.2f}), 1e-3f},
        {Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 1000), 1e-4f},
        {Mat4::ortho(-4, 6, -1, 3, 0.5f, 50), 1e-5f},
        {dense(), 1e-5f},
    };
    // None has z = 0, since the perspective case divides by z and such a point could not be
    // brought back.
    const Vec3 points[] = {{0, 0, 1}, {1, -2, 3}, {0.25f, 0.5f, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.m));
        const Mat4 inv = c.m.inverse();
        // Both orders are checked, because rounding can leave one product close to the identity
        // and the other further off.
        EXPECT_TRUE(matNear(c.m * inv, Mat4::identity(), c.tol));
        EXPECT_TRUE(matNear(inv * c.m, Mat4::identity(), c.tol));
        for (const Vec3& p : points) {
            // multiplyPoint divides by w on the way out and on the way back, so the round trip
            // holds for the perspective matrix as well as the affine ones.
            EXPECT_TRUE(vecNear(inv.multiplyPoint(c.m.multiplyPoint(p)), p, 1e-3f));
        }
    }
    // Against the closed form for an affine transform.
    const Vec3 p{4, -1, 2}, s{2, 0.5f, 4};
    // The inverse of translate * rotate * scale undoes the steps in reverse: first the negated
    // translation, then the inverse rotation, then the reciprocal scales. No scale may be 0 here.
    const Quat q = Quat::euler(-20, 75, 40);
    EXPECT_TRUE(matNear(
        Mat4::trs(p, q, s).inverse(),
        Mat4::scale({1 / s.x, 1 / s.y, 1 / s.z}) * Mat4::rotate(q.inverse()) * Mat4::translate(-p),
        1e-5f));
}

TEST(Mat4Test, InverseStaysExactForTinyScalesAndFarTranslations) {
    // An absolute determinant threshold would call these singular (det 1e-12) or lose them.
    EXPECT_TRUE(matNear(Mat4::scale({1e-4f, 1e-4f, 1e-4f}).inverse(),
                        Mat4::scale({1e4f, 1e4f, 1e4f}), 0.01f));
    const Vec3 far{1e5f, -3e4f, 2e5f};
    EXPECT_TRUE(matNear(Mat4::translate(far).inverse(), Mat4::translate(-far), 1e-3f));
    const Mat4 cam = Mat4::trs(far, Quat::euler(20, 130, 0), Vec3::one());
    const Mat4 view = Mat4::lookAt(far, far + cam.transformDirection(Vec3::forward()));
    // Near 2e5 neighbouring floats are about 0.016 apart, so the recovered position can be asked
    // for only to a few such steps.
    EXPECT_TRUE(vecNear(view.inverse().getPosition(), far, 0.05f));
}

TEST(Mat4Test, SingularInverseFallsBackToIdentity) {
    Mat4 sameRows = dense();
    // Two equal rows make the determinant 0 although no entry is unusual, so a check for zero rows
    // or columns would not catch it.
    for (int c = 0; c < 4; ++c) sameRows.at(2, c) = sameRows.at(0, c);
    // Dependent only up to float rounding in the last row.
    Mat4 mixedRows = dense();
    for (int c = 0; c < 4; ++c) {
        // Rounding can leave a tiny determinant that is not exactly 0, so testing for equality
        // with 0 is not enough to refuse this one.
        mixedRows.at(3, c) = 0.3f * mixedRows.at(0, c) + 0.7f * mixedRows.at(1, c);
    }
    Mat4 withNan = dense();
    // A NaN compares false with any threshold, so a test of the form "too small" would let it
    // pass.
    withNan.m[5] = std::numeric_limits<float>::quiet_NaN();
    const Mat4 singular[] = {
        Mat4::zero(),
        Mat4::scale({1, 0, 1}),
        Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {2, 2, 0}),
        sameRows,
        mixedRows,
        withNan,
    };
    for (const Mat4& m : singular) {
        // The fallback is the whole identity matrix, so no infinity or NaN from a division by a
        // vanishing determinant reaches the caller.
        EXPECT_EQ(m.inverse(), Mat4::identity()) << str(m);
    }
}

TEST(Mat4Test, TransposeSwapsRowsAndColumns) {
    const Mat4 m = dense();
    const Mat4 t = m.transpose();
    for (int r = 0; r < 4; ++r) {
        // This needs a matrix without symmetry: a symmetric one would pass even if transpose() did
        // nothing.
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t.at(r, c), m.at(c, r));
    }
    EXPECT_EQ(t.transpose(), m);
    // A rotation's inverse is its transpose.
    const Mat4 rot = Mat4::rotate(Quat::euler(12, 34, 56));
    EXPECT_TRUE(matNear(rot.transpose(), rot.inverse(), 1e-5f));
}

TEST(Mat4Test, PerspectiveMapsTheFrustumToTheClipCube) {
    const float fov = 60, aspect = 16.0f / 9.0f, n = 0.3f, f = 1000;
    const Mat4 p = Mat4::perspective(fov, aspect, n, f);
    // The half height of the view at depth 1, tan(30 degrees) or about 0.577. It grows with depth,
    // so at depth 10 the top edge lies at about 5.77.
    const float halfHeight = std::tan(fov * 0.5f * kDeg2Rad);
    struct Case {
        Vec3 view, expectedNdc;
        float tol;
    };
    const Case cases[] = {
        {{0, 0, n}, {0, 0, -1}, 1e-5f},
        {{0, 0, f}, {0, 0, 1}, 1e-4f},
        {{0, halfHeight * 10, 10}, {0, 1, 0}, 1e-4f},                        // top edge
        {{-halfHeight * aspect * 50, 0, 50}, {-1, 0, 0}, 1e-4f},             // left edge
        {{halfHeight * aspect * 2, -halfHeight * 2, 2}, {1, -1, 0}, 1e-4f},  // bottom right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.view));
        const Vec3 got = ndc(p, c.view);
        EXPECT_NEAR(got.x, c.expectedNdc.x, c.tol);
        EXPECT_NEAR(got.y, c.expectedNdc.y, c.tol);
        // A 0 in the table means that z is not checked: depth is not linear after the division,
        // and those rows are about the edges.
        if (c.expectedNdc.z != 0) {
            EXPECT_NEAR(got.z, c.expectedNdc.z, c.tol);
        }
        EXPECT_TRUE(vecNear(p.multiplyPoint(c.view), got, 1e-5f));
    }
    // Clip w is the view depth; depth increases monotonically through the frustum.
    EXPECT_NEAR((p * Vec4{1, 2, 7, 1}).w, 7.0f, 1e-6f);
    EXPECT_LT(ndc(p, {0, 0, 5}).z, ndc(p, {0, 0, 6}).z);
    EXPECT_LT((p * Vec4{0, 0, -1, 1}).w, 0.0f);  // behind the camera
}

TEST(Mat4Test, OrthoMapsTheBoxToTheClipCube) {
    // The box's centre is the mean of its limits: x (-4 + 6) / 2 = 1, y (-1 + 3) / 2 = 1 and z
    // (0.5 + 50) / 2 = 25.25. That point must land on the origin.
    const Mat4 o = Mat4::ortho(-4, 6, -1, 3, 0.5f, 50);
    EXPECT_TRUE(vecNear(o.multiplyPoint({-4, -1, 0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(vecNear(o.multiplyPoint({6, 3, 50}), {1, 1, 1}));
    EXPECT_TRUE(vecNear(o.multiplyPoint({1, 1, 25.25f}), {0, 0, 0}));
    // Without perspective w stays 1, so the division changes nothing and size does not depend on
    // depth.
    EXPECT_EQ((o * Vec4{1, 2, 3, 1}).w, 1.0f);
}

TEST(Mat4Test, LookAtIsTheInverseCameraPose) {
    struct Case {
        Vec3 eye, target, up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, Vec3::up()},
        {{3, 4, -5}, {0, 1, 2}, Vec3::up()},
        {{10, 2, 0}, {-5, 2, 3}, {0.3f, 1, 0}},
        {{0, 30, 0}, {0, 0, 0}, Vec3::up()},  // straight down: up is parallel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.eye) + " -> " + str(c.target));
        const Mat4 view = Mat4::lookAt(c.eye, c.target, c.up);
        // Gets the same up vector as lookAt, so both must settle on the same roll when up is
        // parallel to the view direction.
        const Quat rot = Quat::lookRotation(c.target - c.eye, c.up);
        EXPECT_TRUE(matNear(view, Mat4::trs(c.eye, rot, Vec3::one()).inverse(), 1e-4f));
        EXPECT_TRUE(vecNear(view.transformPoint(c.eye), Vec3::zero(), 1e-4f));
        // In view space the target lies straight ahead on +z at its true distance, so the view
        // matrix neither scales nor mirrors depth.
        EXPECT_TRUE(
            vecNear(view.transformPoint(c.target), {0, 0, distance(c.eye, c.target)}, 1e-4f));
    }
    // Camera at the origin looking along +X: world +Z is on its left, world up stays up.
    const Mat4 view = Mat4::lookAt(Vec3::zero(), Vec3::right());
    EXPECT_TRUE(vecNear(view.transformPoint({0, 0, 1}), {-1, 0, 0}));
    EXPECT_TRUE(vecNear(view.transformPoint({0, 1, 0}), {0, 1, 0}));
    EXPECT_TRUE(vecNear(view.transformPoint({0, 0, -1}), {1, 0, 0}));
}

TEST(Mat4Test, ViewProjectionKeepsScreenOrientation) {
    // The camera's right must come out on the right of the screen and its up at the top:
    // a mirrored view or projection would flip one of them.
    const Vec3 eye{5, 3, -8}, target{0, 1, 0};
    // The view acts first and takes world points into camera space, where the projection expects
    // them.
    const Mat4 vp = Mat4::perspective(50, 1.5f, 0.1f, 500) * Mat4::lookAt(eye, target);
    const Quat camera = Quat::lookRotation(target - eye);
    // The camera looks straight at the target, so it falls in the middle of the screen, with a
    // depth between the near and far planes.
    const Vec3 centre = ndc(vp, target);
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    EXPECT_GT(centre.z, -1.0f);
    EXPECT_LT(centre.z, 1.0f);
    // One unit to the right at a distance of about 9.6 comes out near 0.15, so 0.1 asks for a
    // clear shift and not just the right sign.
    EXPECT_GT(ndc(vp, target + camera * Vec3::right()).x, 0.1f);
    EXPECT_GT(ndc(vp, target + camera * Vec3::up()).y, 0.1f);
    EXPECT_GT(ndc(vp, target + Vec3::up()).y, 0.1f);
}

}  // namespace
