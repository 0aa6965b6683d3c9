// The tanker trailer on its own body and wheels, coupled at the truck's hitch.

#include <gtest/gtest.h>

#include <algorithm>

#include "drive_test_support.h"
#include "platform/packages/drive/vehicle_rig.h"

namespace drivetest {
namespace {

using platform::TrailerCoupling;
using platform::VehicleController;

// Couples a trailer to a truck, drives the pair below a chosen speed and watches the hitch gap
// frame by frame. build lets a new pair settle for a second, so the ground must be laid before it;
// drive returns the worst gap it saw. Tests that need further readings in each frame run a similar
// loop themselves. The rest hide, hold or brake the pair and check that it is coupled and in line
// afterwards.
class TrailerTest : public DriveTest {
protected:
    void build(bool child = false) {
        truckC = truck();
        coupling = trailer(truckC, child);
        seconds(1);
        // A fatal failure here returns from build only; the calling test carries on.
        ASSERT_TRUE(coupling->coupled());
    }
    // Drives with `steer` at up to `kmh` for `s` seconds; returns the largest hitch gap seen.
    float drive(float steer, float kmh, float s) {
        float worst = 0;
        for (int k = 0; k < static_cast<int>(s * 60); ++k) {
            // The throttle is on below the limit and off above it, so it has to be set anew each
            // frame from the current speed.
            truckC->SetInput(truckC->speedKmh() < kmh ? 0.7f : 0.0f, 0, steer, 0);
            frames(1);
            worst = std::max(worst, coupling->hitchGap());
        }
        return worst;
    }
    platform::Rigidbody* trailerBody() const { return coupling->gameObject().getComponent<platform::Rigidbody>(); }

    VehicleController* truckC = nullptr;
    TrailerCoupling* coupling = nullptr;
};

TEST_F(TrailerTest, StaysOnTheHitchThroughANinetyDegreeTurn) {
    flatGround();
    build();
    EXPECT_LT(coupling->hitchGap(), 0.03f);
    EXPECT_EQ(coupling->rig()->wheelsOnGround(), 4);
    // Three seconds straight ahead bring the pair up to speed; their worst gap carries over into
    // the turn.
    float worst = drive(0, 25, 3);
    float jitter = 0, lastRate = 0;
    // Ends when the trailer has turned 90 degrees or after 20 s; the heading check below tells the
    // two apart.
    for (int k = 0; k < 20 * 60 && heading(coupling->transform()) < 90; ++k) {
        truckC->SetInput(truckC->speedKmh() < 25 ? 0.7f : 0.0f, 0, 1, 0);
        frames(1);
        worst = std::max(worst, coupling->hitchGap());
        const float rate = trailerBody()->angularVelocity().y;
        // Keeps the largest change in yaw rate between two frames, which shows a joint shaking
        // even when the gap stays small. The first comparison is with 0, which suits a pair that
        // was running straight.
        jitter = std::max(jitter, std::fabs(rate - lastRate));
        lastRate = rate;
    }
    EXPECT_GE(heading(coupling->transform()), 90.0f);
    EXPECT_LT(worst, 0.03f);
    EXPECT_LT(jitter, 0.1f) << "yaw rate jumping between frames";
    EXPECT_GT(coupling->transform().up().y, 0.98f);
}

TEST_F(TrailerTest, AsAChildOfTheTruckItFindsItsTractorAndTracks) {
    flatGround();
    build(true);
    EXPECT_EQ(coupling->tractorController(), truckC);
    EXPECT_LT(drive(0, 30, 5), 0.03f);
    EXPECT_LT(drive(1, 25, 6), 0.03f);
    EXPECT_GT(std::fabs(heading(coupling->transform())), 30.0f) << "it turned with the truck";
    EXPECT_GT(coupling->transform().up().y, 0.98f);
}

TEST_F(TrailerTest, StaysOnTheHitchOverAHill) {
    // A ridge across the road: a heightfield 6 m high at its crest, 50 m long.
    const int n = 401;
    std::vector<float> h(static_cast<size_t>(n) * n, 0.0f);
    for (int z = 0; z < n; ++z) {
        // Row 200 of 401 is the middle, so wz equals world z once the terrain is placed at -200
        // below.
        const float wz = static_cast<float>(z) - 200;
        // One full cosine period between 40 and 90, level at both edges; at wz = 65 it is 3 * (1 +
        // 1) = 6.
        const float v = (wz > 40 && wz < 90) ? 3.0f * (1 - std::cos(2 * 3.14159265f * (wz - 40) / 50)) : 0.0f;
        for (int x = 0; x < n; ++x) h[static_cast<size_t>(z) * n + x] = v;
    }
    terrain = std::make_unique<platform::TerrainData>();
    ASSERT_TRUE(terrain->setGrid(n, n, std::move(h)));
    ASSERT_TRUE(terrain->setSize({400, 400}));
    GameObject* g = world->createObject("Hill");
    g->transform().setPosition({-200, 0, -200});
    // The collider gets a raw pointer, so the fixture keeps the terrain data rather than this
    // test's locals.
    g->addComponent<platform::TerrainCollider>()->terrainData = terrain.get();
    build();
    float worst = 0, highest = 0;
    // The ridge ends at z = 90; going on to 130 takes the trailer over it as well. The 25 s limit
    // ends a run that gets stuck.
    for (int k = 0; k < 25 * 60 && truckC->transform().position().z < 130; ++k) {
        truckC->SetInput(truckC->speedKmh() < 40 ? 1.0f : 0.0f, 0, 0, 0);
        frames(1);
        worst = std::max(worst, coupling->hitchGap());
        highest = std::max(highest, coupling->transform().position().y);
    }
    EXPECT_GT(truckC->transform().position().z, 130.0f);
    EXPECT_GT(highest, 6.0f);
    EXPECT_LT(worst, 0.03f);
}

TEST_F(TrailerTest, HiddenItLetsGoAndShownItCouplesAtTheHitchAgain) {
    flatGround();
    build();
    coupling->gameObject().setActive(false);
    // No frame has run since hiding, so the deactivation itself must uncouple the trailer.
    EXPECT_FALSE(coupling->coupled());
    // The truck drives off and turns without it.
    drive(0.6f, 30, 4);
    // The gap can be read while uncoupled, and then tells how far the truck has gone from the
    // trailer.
    const float away = coupling->hitchGap();
    EXPECT_GT(away, 5.0f) << "the hidden trailer stayed where it was";
    coupling->gameObject().setActive(true);
    // Closing more than 5 m in three frames means that the trailer is placed at the hitch, not
    // pulled to it.
    frames(3);
    EXPECT_TRUE(coupling->coupled());
    EXPECT_LT(coupling->hitchGap(), 0.03f);
    EXPECT_NEAR(heading(coupling->transform()), heading(truckC->transform()), 1.0f) << "straight behind";
    EXPECT_LT(drive(0.3f, 30, 4), 0.03f);
}

TEST_F(TrailerTest, HeldKinematicItStaysAndReleasedItFollowsAgain) {
    flatGround();
    build();
    truckC->rigidbody()->isKinematic = true;
    coupling->SetKinematic(true);
    const Vec3 held = coupling->transform().position();
    // Set once and left on: full throttle must move nothing while both are held, then pull the
    // pair away after the release.
    truckC->SetInput(1, 0, 0, 0);
    seconds(2);
    EXPECT_LT(distance(coupling->transform().position(), held), 0.01f);
    EXPECT_NEAR(truckC->speedKmh(), 0.0f, 0.1f);
    truckC->rigidbody()->isKinematic = false;
    coupling->SetKinematic(false);
    seconds(4);
    EXPECT_GT(distance(coupling->transform().position(), held), 5.0f);
    EXPECT_TRUE(coupling->coupled());
    EXPECT_LT(coupling->hitchGap(), 0.03f);
}

TEST_F(TrailerTest, BrakesWithTheTruck) {
    flatGround();
    build();
    drive(0, 40, 8);
    truckC->SetInput(0, 1, 0, 0);
    seconds(0.2f);
    EXPECT_GT(coupling->rig()->appliedBrake(), 0.9f);
    // Speed is signed, and a brake held at a standstill leads to reverse, so the stop is caught by
    // magnitude as the truck passes zero.
    const float t = secondsUntil(10, [&] { return std::fabs(truckC->speedKmh()) < 0.5f; });
    // A timeout gives no positive time and would slip under the upper limit below, so it is ruled
    // out first.
    EXPECT_GT(t, 0);
    EXPECT_LT(t, 6.0f);
    EXPECT_GT(coupling->transform().up().y, 0.98f);
    EXPECT_NEAR(heading(coupling->transform()), heading(truckC->transform()), 3.0f) << "no jack-knife";
}

}  // namespace
}  // namespace drivetest
