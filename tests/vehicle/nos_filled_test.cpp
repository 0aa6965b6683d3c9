// NOS_Filled: the gauge empties the driven vehicle's tank once and then shows its nitrous.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/ui/graphic.h"
#include "tests/support/game_world_fixture.h"
#include "vehicle/nos_filled.h"

namespace {

using platform::GameObject;
using platform::Image;
using platform::VehicleController;

// Puts a gauge in a world with vehicle controllers and compares the image's fillAmount with the
// nitrous of the vehicle driven at that moment, where 100 would fill it to 1. The gauge does its
// work in frames, so a test changes a vehicle and runs a frame before reading the image. Emptying
// the tank belongs to the gauge's first run and touches just the vehicle driven then.
class NosFilledTest : public testsupport::GameWorldFixture {
protected:
    VehicleController* vehicle(const char* name) {
        return world->createObject(name)->addComponent<VehicleController>();
    }
    // A gauge whose first child carries the fill image (or not, when `withImage` is false).
    NOS_Filled* gauge(bool withImage = true) {
        GameObject* g = world->createObject("NosGauge");
        GameObject* bar = world->createObject("Fill");
        bar->transform().setParent(&g->transform());
        // The only place where fill is set: after gauge(false) alone it is still null and must not
        // be read.
        if (withImage) fill = bar->addComponent<Image>();
        return g->addComponent<NOS_Filled>();
    }
    Image* fill = nullptr;
};

TEST_F(NosFilledTest, TheTankStartsEmptyAndTheImageFollowsTheDrivenVehicle) {
    VehicleController* truck = vehicle("Truck");
    ASSERT_EQ(truck->nitrous, 100);
    gauge();
    frame();
    EXPECT_EQ(truck->nitrous, 0) << "emptied when the gauge first runs";
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);

    // Refilled after the first run, so the frame below would reveal a second emptying: 40 of 100
    // must survive and show as 0.4.
    truck->nitrous = 40;
    frame();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.4f);

    // The newest enabled player vehicle is the one driven.
    VehicleController* other = vehicle("Other");
    other->nitrous = 75;
    frame();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.75f);
    EXPECT_EQ(other->nitrous, 75) << "only the vehicle driven at the start is emptied";
}

TEST_F(NosFilledTest, WithNoVehicleDrivenTheFillStaysAsItWas) {
    gauge();
    // A value no vehicle supplied, so a gauge that reset the image to 0 without a vehicle would be
    // noticed.
    fill->fillAmount = 0.3f;
    frames(3);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.3f);

    VehicleController* late = vehicle("LateTruck");
    late->nitrous = 60;
    frame();
    EXPECT_EQ(late->nitrous, 60) << "a vehicle that arrives after the gauge started keeps its tank";
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.6f);

    late->setEnabled(false);
    // Would show as 0.1 if the disabled vehicle were still read.
    late->nitrous = 10;
    frame();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.6f) << "a disabled vehicle is not driven";
}

TEST_F(NosFilledTest, AGaugeWithoutItsImageOrChildDoesNothing) {
    VehicleController* truck = vehicle("Truck");
    gauge(false);
    world->createObject("EmptyGauge")->addComponent<NOS_Filled>();
    frames(2);
    // One gauge has a child without an image and the other has no child at all. The tank is
    // emptied even so, which means that step does not depend on there being an image to fill.
    EXPECT_EQ(truck->nitrous, 0);
}

}  // namespace
