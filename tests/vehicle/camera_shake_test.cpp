// CameraShake: one boost per enable on the chase camera's distance, then the ease back and the
// self-disable 1.5 s after the boost.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/packages/drive/chase_camera.h"
#include "platform/render/particle_system.h"
#include "tests/support/game_world_fixture.h"
#include "vehicle/camera_shake.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// Each test calls build itself, because the starting distance has to be in place before the shake
// is first enabled.
class CameraShakeTest : public testsupport::GameWorldFixture {
protected:
    // DriveCamera (chase camera) > Boost (CameraShake) > Air (particles); a separate nitrous effect.
    void build(float distance) {
        GameObject* drive = world->createObject("DriveCamera");
        chase = drive->addComponent<platform::ChaseCamera>();
        chase->distance = distance;
        GameObject* boost = world->createObject("Boost");
        boost->setActive(false);  // the scene fills the fields before the first enable
        boost->transform().setParent(&drive->transform());
        boost->transform().setLocalPosition({0, 1, -2});
        air = world->createObject("Air");
        air->transform().setParent(&boost->transform());
        // The air effect starts inactive and its particles do not play on their own, so seeing
        // them run later proves that the shake started them. The nitrous effect is off for the
        // same reason.
        air->setActive(false);
        particles = air->addComponent<platform::ParticleSystem>();
        particles->playOnAwake = false;
        nos = world->createObject("Nos");
        nos->setActive(false);
        // Added while its object is still inactive, so the component's enable waits for the
        // setActive below and finds nosEffect already filled.
        shake = boost->addComponent<CameraShake>();
        shake->nosEffect = nos;
        boost->setActive(true);
    }
    platform::ChaseCamera* chase = nullptr;
    GameObject* air = nullptr;
    GameObject* nos = nullptr;
    platform::ParticleSystem* particles = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, TheBoostLastsFourSecondsAndShowsItsEffectsMeanwhile) {
    build(5);
    frame();
    EXPECT_TRUE(nos->activeSelf());
    EXPECT_TRUE(air->activeSelf());
    EXPECT_TRUE(particles->isPlaying());
    // The build leaves both of these fields unset, so the component must have found the effect and
    // the camera itself.
    EXPECT_EQ(shake->airEffect.get(), air);
    EXPECT_EQ(shake->driveCamera.get(), chase);

    // With the frame above this makes about 3.92 s, just inside the 4 s boost; the next 0.2 s
    // carry it past the end.
    seconds(3.9);
    EXPECT_GT(shake->shakeDuration, 0);
    EXPECT_TRUE(nos->activeSelf());
    seconds(0.2);
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_FALSE(nos->activeSelf());
    EXPECT_FALSE(air->activeSelf());
    // The effects are off but the component stays on, since it still has to ease the distance
    // back.
    EXPECT_TRUE(shake->enabled());
}

// Raised at 3/s only below 8 during the boost; lowered at 6/s only above 6 afterwards, and only
// until the component disables itself 1.5 s after the boost.
TEST_F(CameraShakeTest, TheDistanceRulesDuringAndAfterTheBoost) {
    // A start of 5 needs 1 s at 3/s to reach 8 and then a third of a second at 6/s to fall to 6. A
    // start of 9 is already above 8, so the boost leaves it alone and 0.5 s brings it down. A
    // start of 20 loses 1.5 x 6 = 9 and stops at 11.
    struct Case {
        float start;
        float atBoostEnd;
        float final;
    } cases[] = {
        {5, 8, 6},
        {7.5f, 8, 6},
        {9, 9, 6},
        {20, 20, 11},  // still falling when the component switches off
    };
    for (const Case& c : cases) {
        build(c.start);
        seconds(4);
        // One frame at 3/s moves the distance by 0.05, so the tolerance allows a single step past
        // 8. The 0.15 below does the same for the 0.1 steps of the way down.
        EXPECT_NEAR(chase->distance, c.atBoostEnd, 0.06f) << "start " << c.start;
        EXPECT_GE(chase->distance, c.start - 1e-4f) << "never lowered while boosting";
        seconds(1.6);
        EXPECT_FALSE(shake->enabled()) << "start " << c.start;
        EXPECT_NEAR(chase->distance, c.final, 0.15f) << "start " << c.start;
        const float off = chase->distance;
        seconds(1);
        EXPECT_EQ(chase->distance, off) << "nothing changes once disabled";
        // Boost and Air are children of the camera's object and go with it; the nitrous effect has
        // no parent, so it is destroyed separately before the next case builds its own.
        world->destroy(&chase->gameObject());
        world->destroy(nos);
        frame();
    }
}

TEST_F(CameraShakeTest, TheNextEnableRunsAFreshBoostAndTheCameraReturnsToItsPlace) {
    build(5);
    // Longer than the 4 s boost and the 1.5 s ease together, so the component has switched itself
    // off.
    seconds(6);
    ASSERT_FALSE(shake->enabled());
    EXPECT_FALSE(shake->isOnce);

    // Moved while the component is off: the next enable must take this as the place to return to,
    // not the one from the first boost.
    shake->transform().setLocalPosition({0, 2, -3});
    shake->setEnabled(true);
    frame();
    EXPECT_TRUE(nos->activeSelf());
    // One frame into a fresh 4 s, so about 3.98 is left.
    EXPECT_GT(shake->shakeDuration, 3.9f);
    shake->transform().setLocalPosition({0.3f, 2.2f, -3});  // nudged while boosting
    seconds(4.1);
    EXPECT_EQ(shake->transform().localPosition(), (Vec3{0, 2, -3})) << "back where the enable found it";
    EXPECT_FALSE(nos->activeSelf());
    seconds(1.5);
    EXPECT_FALSE(shake->enabled());
}

TEST_F(CameraShakeTest, DecreaseFactorScalesTheBoostLength) {
    build(5);
    // Set after the enable but before any frame has run. The 4 s then drain twice as fast and end
    // after 2 s, between the two checks.
    shake->decreaseFactor = 2;
    seconds(1.9);
    EXPECT_TRUE(nos->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(nos->activeSelf());
}

TEST_F(CameraShakeTest, WithoutAChaseCameraOrEffectsTheBoostStillRunsAndEnds) {
    // It has no parent, no camera and no effects; the timers must run without them.
    auto* lone = world->createObject("LoneBoost")->addComponent<CameraShake>();
    seconds(4.1);
    EXPECT_EQ(lone->shakeDuration, 0);
    seconds(1.5);
    EXPECT_FALSE(lone->enabled());
}

}  // namespace
