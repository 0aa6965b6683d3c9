// WingsController: the wings show and open only in the winged series.

#include <gtest/gtest.h>

#include <string>

#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"
#include "vehicle/wings_controller.h"
#include "wings_rig.h"

namespace {

struct SeriesCase {
    const char* name;
    int series;
    bool openerEnabledInTemplate;
    bool shown;
};

class WingsFixture : public testsupport::GameWorldFixture {
protected:
    // A vehicle, inactive, carrying the rig's wings and a WingsController pointing at them.
    WingsController* vehicleWith(vehicletest::WingsRig& rig) {
        vehicle = world->createObject("Truck");
        vehicle->setActive(false);
        rig.wings->transform().setParent(&vehicle->transform());
        rig.wings->setActive(true);  // active under an inactive vehicle, as in a template
        auto* c = vehicle->addComponent<WingsController>();
        c->wings = rig.wings;
        return c;
    }
    platform::GameObject* vehicle = nullptr;
};

class WingsControllerTest : public WingsFixture, public testing::WithParamInterface<SeriesCase> {};

TEST_P(WingsControllerTest, TheWingsShowOnlyInTheWingedSeries) {
    const SeriesCase& c = GetParam();
    PrefsManager::SetLevelMode(c.series);
    vehicletest::WingsRig rig(*world, c.openerEnabledInTemplate);
    vehicleWith(rig);
    vehicle->setActive(true);
    EXPECT_EQ(rig.wings->activeSelf(), c.shown);
    EXPECT_EQ(rig.opener->enabled(), c.shown);
    EXPECT_EQ(rig.open(), c.shown);
    seconds(2.1);
    EXPECT_EQ(rig.flamesLit(), c.shown);
    EXPECT_TRUE(rig.flamesLit() || rig.flamesOut());
}

INSTANTIATE_TEST_SUITE_P(
    BySeries, WingsControllerTest,
    testing::Values(SeriesCase{"GroundOpenerOn", 0, true, false}, SeriesCase{"GroundOpenerOff", 0, false, false},
                    SeriesCase{"WingedOpenerOn", 1, true, true}, SeriesCase{"WingedOpenerOff", 1, false, true},
                    // Only series 1 has wings; anything else the store holds is treated as ground.
                    SeriesCase{"UnknownSeries", 2, true, false}),
    [](const testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

class WingsControllerLifeTest : public WingsFixture {};

TEST_F(WingsControllerLifeTest, ReEnablingTheVehicleOpensTheWingsAgainButDisablingItChangesNothing) {
    PrefsManager::SetLevelMode(1);
    vehicletest::WingsRig rig(*world, false);
    WingsController* c = vehicleWith(rig);
    vehicle->setActive(true);
    seconds(2.1);

    c->setEnabled(false);
    EXPECT_TRUE(rig.wings->activeSelf());
    EXPECT_TRUE(rig.open());

    // Hiding the vehicle (as take-off does) folds and hides the wings; showing it again brings
    // them back open.
    c->setEnabled(true);
    vehicle->setActive(false);
    EXPECT_FALSE(rig.wings->activeSelf());
    vehicle->setActive(true);
    EXPECT_TRUE(rig.wings->activeSelf());
    EXPECT_TRUE(rig.open());
}

TEST_F(WingsControllerLifeTest, NoWingsIsNamedInTheLog) {
    testsupport::LogCapture errors;
    world->createObject("Bare")->addComponent<WingsController>();
    EXPECT_TRUE(errors.hasLine({"WingsController", "Bare", "wings"})) << errors.text();
}

}  // namespace
