// The chase camera and the smooth-follow camera controller, following a plain target.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "drive_test_support.h"
#include "platform/packages/drive/camera_easing.h"
#include "platform/packages/drive/chase_camera.h"
#include "platform/packages/drive/smooth_follow_controller.h"

namespace drivetest {
namespace {

using platform::ChaseCamera;
using platform::Quat;
using platform::SmoothFollowController;

// Compares straight-line distance, so tol bounds the combined error of the three axes rather than
// each one. A NaN coordinate fails too, because NaN is never less than tol.
void expectNear(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_LT(distance(a, b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                   << b.y << ", " << b.z << ")";
}

// One frame's easing: share is the fraction of the remaining gap expected to close in dt seconds
// at the given rate.
struct EaseCase {
    const char* name;
    float rate;
    float dt;
    float share;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class EaseShareTest : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseShareTest, ClosesAShareOfTheGapWithinZeroToOne) {
    const EaseCase& c = GetParam();
    // The expected share is 1 - exp(-rate * dt): rate 4 over a 1/60 s frame closes about 0.0645 of
    // the gap.
    const float share = platform::easeShare(c.rate, c.dt);
    EXPECT_NEAR(share, c.share, 1e-6f) << "rate " << c.rate << ", frame " << c.dt;
    // The tolerance above would let through a share slightly outside 0 to 1, which would move away
    // from the goal or overshoot it, so the bounds are checked exactly.
    EXPECT_GE(share, 0.0f);
    EXPECT_LE(share, 1.0f);
}

// Zero, negative or NaN in either the rate or the frame time gives 0, so the camera stays put;
// infinity in either gives 1 and it arrives. The lambda turns each case name into a test name, so
// names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rates, EaseShareTest,
    testing::Values(EaseCase{"ZeroRateStays", 0, 1.0f / 60, 0}, EaseCase{"NegativeRateStays", -4, 1.0f / 60, 0},
                    EaseCase{"MinusInfinityStays", -kInf, 1.0f / 60, 0}, EaseCase{"NaNRateStays", kNaN, 1.0f / 60, 0},
                    EaseCase{"TinyRateBarelyMoves", 1e-3f, 1.0f / 60, 1e-3f / 60},
                    EaseCase{"OneFrame", 4, 1.0f / 60, 1 - std::exp(-4.0f / 60)},
                    EaseCase{"LargeRateCloses", 1e6f, 1.0f / 60, 1}, EaseCase{"InfiniteRateSnaps", kInf, 1.0f / 60, 1},
                    EaseCase{"LongFrameCloses", 4, 10, 1}, EaseCase{"EndlessFrameCloses", 4, kInf, 1},
                    EaseCase{"NoTimeNoMove", 4, 0, 0}, EaseCase{"NegativeFrameNoMove", 4, -0.5f, 0},
                    EaseCase{"NaNFrameNoMove", 4, kNaN, 0}, EaseCase{"ZeroRateLongFrameStays", 0, 1000, 0}),
    [](const testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

TEST(EaseShare, TwoHalfFramesCloseWhatOneWholeFrameDoes) {
    for (float rate : {0.5f, 4.0f, 30.0f})
        for (float dt : {1.0f / 120, 1.0f / 30, 0.25f}) {
            const float half = platform::easeShare(rate, dt / 2);
            const float left = (1 - half) * (1 - half);
            EXPECT_NEAR(1 - left, platform::easeShare(rate, dt), 1e-5f) << rate << " " << dt;
        }
}

class CameraTest : public DriveTest {
protected:
    // The base SetUp comes first because it registers the types and builds input and physics. The
    // target gets no rigidbody, so it moves only when a test sets its transform.
    void SetUp() override {
        DriveTest::SetUp();
        target = world->createObject("Truck");
        target->transform().setPosition({10, 2, 20});
    }
    GameObject* target = nullptr;
};

TEST_F(CameraTest, ChaseCameraSettlesBehindAndAboveAtItsPitch) {
    auto* cam = world->createObject("DriveCamera")->addComponent<ChaseCamera>();
    cam->distance = 8.06f;
    cam->height = 4.5f;
    cam->pitchAngle = 30.2f;
    cam->SetTarget(target);
    frames(1);
    // The truck turns to face +X (heading 90) and moves on; the camera swings round after it.
    target->transform().setPositionAndRotation({30, 3, 20}, Quat::euler(0, 90, 0));
    frames(1);
    // Measured one frame after the move, before the camera has had time to settle; a camera that
    // jumped would already be at its resting position.
    EXPECT_GT(distance(cam->transform().position(), cam->restingPosition()), 1.0f) << "eases in, no jump";
    seconds(4);
    // Heading 90 faces +X, so behind is towards -X: 8.06 back from x 30 is 21.94, and 4.5 above y
    // 3 is 7.5.
    expectNear(cam->transform().position(), {30 - 8.06f, 3 + 4.5f, 20}, 0.05f, "behind and above");
    const Vec3 look = cam->transform().forward();
    // Looking down makes look.y negative, hence the sign. Aiming straight at the truck's origin
    // would give atan(4.5 / 8.06), about 29.2 degrees, so the 0.1 tolerance shows that pitchAngle
    // sets the pitch.
    EXPECT_NEAR(std::asin(-look.y) * 57.2957795f, 30.2f, 0.1f) << "pitch";
    EXPECT_NEAR(std::atan2(look.x, look.z) * 57.2957795f, 90.0f, 0.1f) << "along the truck's heading";
}

// Both cameras with damping 0: the truck climbs and turns, the camera keeps the height and the
// heading it had and only carries its distance along.
struct StillCamera {
    const char* name;
    // Adds and configures the camera on the first object. The distance and height it sets must
    // match the two fields below, which the test uses for its expected positions.
    std::function<platform::Component*(GameObject& camera, GameObject& target)> make;
    float distance;
    float height;
};
void PrintTo(const StillCamera& c, std::ostream* os) { *os << c.name; }

// CameraTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class DampingZeroTest : public CameraTest, public testing::WithParamInterface<StillCamera> {};

TEST_P(DampingZeroTest, KeepsTheHeightAndHeadingItHas) {
    const StillCamera& c = GetParam();
    GameObject* camera = world->createObject("Camera");
    c.make(*camera, *target);
    // The first frame places the camera fully even with zero damping; only later frames hold it
    // still.
    frames(1);
    const Vec3 start = camera->transform().position();
    expectNear(start, {10, 2 + c.height, 20 - c.distance}, 1e-3f, "placed behind at first");
    target->transform().setPositionAndRotation({10, 7, 25}, Quat::euler(0, 90, 0));
    seconds(1);
    // For the chase camera, the start is (10, 6.5, 12) and the end (10, 6.5, 17): z follows the
    // target, while y ignores the climb to 7 and the offset ignores the turn. Following both would
    // end at (2, 11.5, 25).
    expectNear(camera->transform().position(), {10, start.y, 25 - c.distance}, 1e-3f, "same height and heading");
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, DampingZeroTest,
    testing::Values(StillCamera{"ChaseCamera",
                                [](GameObject& o, GameObject& target) -> platform::Component* {
                                    auto* cam = o.addComponent<ChaseCamera>();
                                    cam->distance = 8;
                                    cam->height = 4.5f;
                                    cam->followDamping = 0;
                                    cam->rotationDamping = 0;
                                    cam->SetTarget(&target);
                                    return cam;
                                },
                                8, 4.5f},
                    StillCamera{"SmoothFollowController",
                                [](GameObject& o, GameObject& target) -> platform::Component* {
                                    auto* cam = o.addComponent<SmoothFollowController>();
                                    cam->distance = 10;
                                    cam->height = 3.5f;
                                    cam->heightDamping = 0;
                                    cam->rotationDamping = 0;
                                    // This controller takes the target's transform directly, where
                                    // the chase camera is given the object through SetTarget.
                                    cam->target = &target.transform();
                                    return cam;
                                },
                                10, 3.5f}),
    [](const testing::TestParamInfo<StillCamera>& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ChaseCameraKeepsItsDistanceAtSpeed) {
    auto* cam = world->createObject("DriveCamera")->addComponent<ChaseCamera>();
    cam->SetTarget(target);
    for (int k = 0; k < 120; ++k) {
        // 25 m/s at 60 frames a second is about 0.42 m a frame, 50 m over the whole loop.
        target->transform().translate({0, 0, 25.0f / 60}, platform::Space::World);  // 90 km/h
        frames(1);
    }
    const Vec3 offset = target->transform().position() - cam->transform().position();
    // Only the level distance is compared, so height easing cannot affect the result. A camera
    // that eased its position as well would trail further behind at this speed.
    EXPECT_NEAR(std::hypot(offset.x, offset.z), cam->distance, 0.01f);
}

TEST_F(CameraTest, RefreshTargetTakesThePlayerVehicleAndJumpsToIt) {
    VehicleController* v = truck({50, 1.5f, 50}, 180);
    auto* cam = world->createObject("DriveCamera")->addComponent<ChaseCamera>();
    frames(1);
    // A frame alone does not make the camera pick up the truck; that takes the RefreshTarget call.
    EXPECT_EQ(cam->target.get(), nullptr);
    cam->RefreshTarget();
    // Asserted rather than expected, since the position checks below mean nothing without the
    // right target.
    ASSERT_EQ(cam->target.get(), &v->transform());
    expectNear(cam->transform().position(), cam->restingPosition(), 1e-3f, "at once");
    EXPECT_GT(cam->transform().position().z, v->transform().position().z) << "behind a truck facing -Z";
}

class SmoothFollowTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        follow = world->createObject("FollowCamera")->addComponent<SmoothFollowController>();
        follow->target = &target->transform();
        follow->distance = 10;
        follow->height = 3.5f;
        follow->heightRatio = -0.3f;
        follow->rotationDamping = 3;
        // Runs one frame so that the camera is already placed behind the target when each test
        // begins.
        frames(1);
    }
    // The resting place worked out afresh from the target's current heading, so it moves as soon
    // as the target turns. Only the yaw counts. For the target at (10, 2, 20) with heading 0 it is
    // (10, 5.5, 10).
    Vec3 behind() const {
        const auto& t = target->transform();
        return t.position() - Quat::euler(0, heading(t), 0) * Vec3::forward() * follow->distance + Vec3{0, follow->height, 0};
    }
    SmoothFollowController* follow = nullptr;
};

TEST_F(SmoothFollowTest, FollowsBehindLookingAtTheRatioPoint) {
    expectNear(follow->transform().position(), behind(), 1e-3f, "placed on start");
    // The aim point is height * heightRatio from the target's origin: 3.5 * -0.3 = -1.05, so y
    // 0.95, below the origin.
    const Vec3 aim = target->transform().position() + Vec3{0, 3.5f * -0.3f, 0};
    const Vec3 toAim = (aim - follow->transform().position()).normalized();
    expectNear(follow->transform().forward(), toAim, 1e-3f, "looks at the point");
}

TEST_F(SmoothFollowTest, ResetSnapsWhereFollowingOnlyEasesIn) {
    target->transform().setRotation(Quat::euler(0, 120, 0));
    frames(1);
    // Turning 120 degrees at distance 10 moves the resting place 2 * 10 * sin(60), about 17.3 m,
    // so one eased frame still leaves far more than 3 m.
    EXPECT_GT(distance(follow->transform().position(), behind()), 3.0f) << "a frame later it is still swinging";
    follow->ResetSmoothFollow();
    expectNear(follow->transform().position(), behind(), 1e-3f, "snapped");
}

TEST_F(SmoothFollowTest, CancelPendingCallsDropsTheDelayedReset) {
    // With both dampings at zero, only a reset can bring the camera behind the turned target.
    follow->rotationDamping = 0;  // it never turns by itself
    follow->heightDamping = 0;
    target->transform().setRotation(Quat::euler(0, 90, 0));
    follow->ResetSmoothFollowAfter(0.5f);
    EXPECT_TRUE(follow->isInvoking("ResetSmoothFollow"));
    follow->CancelPendingCalls();
    EXPECT_FALSE(follow->isInvoking("ResetSmoothFollow"));
    // Waits past the 0.5 s delay, so a reset that was still pending would have run by now.
    seconds(1);
    EXPECT_GT(distance(follow->transform().position(), behind()), 3.0f);
    // The same request without the cancel does move the camera, which shows that the cancel caused
    // the stillness above.
    follow->ResetSmoothFollowAfter(0.5f);
    seconds(1);
    expectNear(follow->transform().position(), behind(), 1e-3f, "the delayed reset ran");
}

TEST_F(SmoothFollowTest, OrbitKeepsItsLimits) {
    follow->orbitDistance = 2;
    follow->orbitMinDistance = 3.8f;
    follow->orbitMinVerticalAngle = 10;
    follow->SetView(SmoothFollowController::Orbit);
    // Both limits are put to work: distance 2 is under the 3.8 minimum, and swinging down by 60
    // degrees runs into the 10 degree floor.
    follow->OrbitBy(45, -60);
    frames(1);
    const Vec3 offset = follow->transform().position() - target->transform().position();
    EXPECT_NEAR(offset.magnitude(), 3.8f, 1e-3f);
    EXPECT_NEAR(std::asin(offset.y / offset.magnitude()) * 57.2957795f, 10.0f, 0.01f);
    follow->SetView(7);
    EXPECT_EQ(follow->view, SmoothFollowController::Orbit) << "unknown views are ignored";
}

TEST_F(SmoothFollowTest, FixedViewSitsAtItsTarget) {
    GameObject* seat = world->createDetached("DriverView", &target->transform());
    seat->transform().setLocalPosition({-0.5f, 1.2f, 2});
    follow->fixedViewTarget = &seat->transform();
    follow->SetView(SmoothFollowController::Fixed);
    frames(1);
    // The seat is a child of the target, so its local offset lands at (9.5, 3.2, 22) in the world.
    expectNear(follow->transform().position(), seat->transform().position(), 1e-4f, "in the seat");
}

}  // namespace
}  // namespace drivetest
