// openwings: the wings open with the flames two seconds behind, and fold and hide themselves
// with the flames going out two seconds later.

#include <gtest/gtest.h>

#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"
#include "wings_rig.h"

namespace {

class OpenwingsTest : public testsupport::GameWorldFixture {};

TEST_F(OpenwingsTest, EnablingOpensTheWingsAndLightsTheFlamesTwoSecondsLater) {
    vehicletest::WingsRig rig(*world, true);
    rig.wings->setActive(true);
    EXPECT_TRUE(rig.open());
    EXPECT_TRUE(rig.flamesOut());
    seconds(1.9);
    EXPECT_TRUE(rig.flamesOut()) << "the flames wait two seconds";
    seconds(0.2);
    EXPECT_TRUE(rig.flamesLit());
}

TEST_F(OpenwingsTest, DisablingFoldsAndHidesTheWingsAndPutsTheFlamesOutTwoSecondsLater) {
    vehicletest::WingsRig rig(*world, true);
    rig.wings->setActive(true);
    seconds(2.1);
    ASSERT_TRUE(rig.flamesLit());

    rig.opener->setEnabled(false);
    EXPECT_FALSE(rig.open());
    EXPECT_FALSE(rig.wings->activeSelf()) << "the wings object hides itself";
    seconds(1.9);
    EXPECT_TRUE(rig.flamesLit()) << "the flames go out two seconds later, not at once";
    seconds(0.2);
    EXPECT_TRUE(rig.flamesOut());
}

TEST_F(OpenwingsTest, FoldingBeforeTheFlamesLitStillEndsWithThemOut) {
    // The lighting call is never cancelled: it fires at 2 s, the putting-out one at 2.5 s.
    vehicletest::WingsRig rig(*world, true);
    rig.wings->setActive(true);
    seconds(0.5);
    rig.opener->setEnabled(false);
    seconds(1.6);
    EXPECT_TRUE(rig.flamesLit());
    seconds(0.5);
    EXPECT_TRUE(rig.flamesOut());
}

TEST_F(OpenwingsTest, WingsWithoutTheirAnimatorOrFlamesAreNamedInTheLog) {
    testsupport::LogCapture errors;
    platform::GameObject* bare = world->createObject("BareWings");
    bare->addComponent<openwings>();
    EXPECT_TRUE(errors.hasLine({"openwings", "BareWings", "Animator"})) << errors.text();
    EXPECT_TRUE(errors.hasLine({"openwings", "BareWings", "ParticilController"})) << errors.text();
}

}  // namespace
