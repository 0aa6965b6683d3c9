// Take-off, landing start and touch-down through GameController: the swap of vehicles and of
// camera-and-canvas pairs, the delayed buttons on scaled time, the arrow of the vehicle in
// control, panels during the descent, scenery hidden in flight, and the faults.

#include <gtest/gtest.h>

#include "hud/ui_game_controller.h"
#include "level/activate_on_enter.h"
#include "level/series_only.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "progress/prefs_manager.h"
#include "tests/support/log_capture.h"
#include "tests/vehicle/flight_rig.h"
#include "vehicle/enable_fly_end.h"
#include "vehicle/off_object_in_fly.h"
#include "vehicle/start_flying.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using testsupport::LogCapture;

// Takes GameController through take-off, landing start, touch-down and respawn in the FlightRig
// scene, checking after each step which objects are active, where they are and whether time runs.
// Start_flying freezes scaled time, so tests of the frozen state call it directly, while the
// others use takeOff(), which sets time going and runs a frame. Much is checked with no frame in
// between, which pins those effects to the call itself. The zone tests at the end never take off:
// they check how the buttons for it appear.
class FlightModeTest : public vehicletest::FlightRig {};

TEST_F(FlightModeTest, TakeOffSwapsTheTruckForAFlyingVehicleAtItsPose) {
    controller->Start_flying();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0) << "frozen until the flight canvas resumes time";
    // Stops the test here on failure, since the lines below dereference the flying vehicle.
    ASSERT_TRUE(flyer());
    // What flies must be a copy. Using the template itself would leave nothing fresh for the next
    // take-off.
    EXPECT_NE(flyer(), flyerTemplate);
    EXPECT_EQ(controller->selectedPlayer.get(), truck);
    EXPECT_FALSE(truck->activeSelf());
    EXPECT_TRUE(controller->isfly);
    EXPECT_NEAR((flyer()->transform().position() - Vec3{10, 5, 20}).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(platform::Quat::angle(flyer()->transform().rotation(), truck->transform().rotation()), 0, 0.01f);
    EXPECT_FALSE(driveCamera->activeSelf());
    EXPECT_FALSE(driveCanvas->activeSelf());
    EXPECT_TRUE(flyCanvas->activeSelf());
    EXPECT_TRUE(flyCamera->activeSelf());
    EXPECT_EQ(follow->target.get(), &flyer()->transform());
    // No frame has run since Start_flying, so the take-off itself must put the camera at the
    // vehicle. CarCamera's gradual following would still be on its way.
    EXPECT_NEAR((flyCamera->transform().position() - Vec3{10, 5, 20}).magnitude(), 0, 1e-4f);
}

TEST_F(FlightModeTest, TheLandButtonComesThreeSecondsAfterTheInfoPanelResumesTime) {
    // Set before the take-off, because the flight canvas decides between showing the panel and
    // resuming time when Start_flying switches it on.
    PrefsManager::SetTutorial(1);
    GameObject* info = world->createDetached("Info", &flyCanvas->transform());
    info->setActive(false);
    // The canvas is still off at this point, so InfoPanel is filled in before the component first
    // becomes active.
    auto* panel = flyCanvas->addComponent<UIGameController>();
    panel->InfoPanel = info;
    controller->Start_flying();
    EXPECT_TRUE(info->activeSelf()) << "the tutorial panel is up";
    EXPECT_FALSE(landButton->activeSelf());
    seconds(10);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
    EXPECT_FALSE(landButton->activeSelf()) << "frozen time does not count";
    panel->HideInfo();
    // 2.9 s and then 0.2 s more bracket the three-second delay: the button must be hidden at 2.9
    // and shown by 3.1, counted from HideInfo and not from the take-off.
    seconds(2.9);
    EXPECT_FALSE(landButton->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(landButton->activeSelf());
}

TEST_F(FlightModeTest, WithoutTheTutorialTheFlightCanvasResumesTimeAtOnce) {
    PrefsManager::SetTutorial(0);
    flyCanvas->addComponent<UIGameController>();
    // No frame follows this call, so time must be running again by the time it returns.
    controller->Start_flying();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
}

TEST_F(FlightModeTest, TheArrowAndTheHiddenSceneryFollowTheVehicleInControl) {
    GameObject* scenery = world->createObject("Forest");
    GameObject* keeper = world->createObject("ForestOff");
    // The component sits on an object of its own, so hiding the forest does not switch off the
    // part that has to bring it back.
    keeper->addComponent<OffObjectInFly>()->OffObject = scenery;
    takeOff();
    EXPECT_EQ(level->ArrowSelectedPlayer.get(), flyCar()->arrow.get());
    // The arrow must be the copy's own. One still pointing into the template would never be seen,
    // as the template is outside the scene.
    EXPECT_NE(level->ArrowSelectedPlayer.get(), flyerTemplate->getComponent<CarController>()->arrow.get());
    EXPECT_FALSE(scenery->activeSelf());

    controller->EndFly();
    EXPECT_EQ(level->ArrowSelectedPlayer.get(), truckArrow) << "the hidden truck's arrow already";
    EXPECT_FALSE(truck->activeSelf());
    EXPECT_TRUE(scenery->activeSelf());
}

TEST_F(FlightModeTest, LandingStartGivesBackTheDrivingControlsButKeepsTheFlightCamera) {
    takeOff();
    // Switched on by hand, so that finding it hidden after EndFly can only be EndFly's doing.
    flyButton->setActive(true);
    controller->EndFly();
    EXPECT_FALSE(controller->isfly);
    EXPECT_TRUE(driveCanvas->activeSelf());
    EXPECT_FALSE(flyCanvas->activeSelf());
    EXPECT_TRUE(flyCamera->activeSelf());
    EXPECT_FALSE(driveCamera->activeSelf());
    EXPECT_TRUE(flyer()->getComponent<platform::Rigidbody>()->useGravity);
    EXPECT_TRUE(flyCar()->isEndFly);
    EXPECT_FALSE(flyButton->activeSelf());
    seconds(3.1);
    EXPECT_TRUE(flyButton->activeSelf());
}

// EndFly leaves the drive canvas on and the drive camera off. HideCanvas and ShowCanvas
// nevertheless treat the two as a pair, so closing a panel in mid-descent switches the drive
// camera on as well.
TEST_F(FlightModeTest, APanelDuringTheDescentHidesTheDrivingPair) {
    takeOff();
    ground->setActive(false);  // keep it falling
    controller->EndFly();
    controller->HideCanvas();
    EXPECT_FALSE(driveCanvas->activeSelf());
    EXPECT_FALSE(driveCamera->activeSelf());
    EXPECT_TRUE(flyCamera->activeSelf()) << "not the flight camera";
    controller->ShowCanvas();
    EXPECT_TRUE(driveCanvas->activeSelf());
    EXPECT_TRUE(driveCamera->activeSelf());
}

TEST_F(FlightModeTest, ASecondTakeOffAfterTouchDownFliesAFreshVehicleFromTheNewPose) {
    takeOff();
    controller->EndFly();
    seconds(3);  // falls from 5 m to within 10 m of the ground: touched down at once
    ASSERT_EQ(flyer(), nullptr);
    ASSERT_TRUE(truck->activeSelf());
    // Moved well away from the first take-off at x 10, so a pose remembered from that flight would
    // show up in the x check.
    truck->transform().setPosition({-50, 5, 5});
    takeOff();
    ASSERT_TRUE(flyer());
    EXPECT_NEAR(flyer()->transform().position().x, -50, 0.5f);
    // StartForce belongs to the new copy, so nothing the first flight did to its own copy carries
    // over.
    EXPECT_TRUE(flyCar()->StartForce) << "its start-up runs again";
}

TEST_F(FlightModeTest, ATakeOffWhileFlyingReplacesTheFlyingVehicleWhereItIs) {
    takeOff();
    GameObject* first = flyer();
    first->transform().setPosition({200, 80, 300});
    // The hidden truck still stands where it took off. The new vehicle must start from the one in
    // the air, or a second call would throw the player back to {10, 5, 20}.
    controller->Start_flying();
    EXPECT_NEAR((flyer()->transform().position() - Vec3{200, 80, 300}).magnitude(), 0, 1e-3f);
    EXPECT_NEAR((flyCamera->transform().position() - Vec3{200, 80, 300}).magnitude(), 0, 1e-3f);
    platform::Time::setTimeScale(1);
    // The replaced vehicle may stay in the scene until a frame has passed, so the search by name
    // waits for it.
    frame();
    ASSERT_TRUE(flyer());
    // The first vehicle may be gone by now, so only its address is compared and it is not
    // dereferenced.
    EXPECT_NE(flyer(), first);
    EXPECT_EQ(world->find("/Flyer"), flyer()) << "one flying vehicle in the scene";
    EXPECT_FALSE(truck->activeSelf());
}

TEST_F(FlightModeTest, ARespawnDuringAFlightBringsTheTruckBackAndTheWreckGoes) {
    GameObject* scenery = world->createObject("Forest");
    world->createObject("ForestOff")->addComponent<OffObjectInFly>()->OffObject = scenery;
    takeOff();
    GameObject* wreck = flyer();
    // This hides the driving pair too, so the respawn has to switch it on again and cannot count
    // on finding it active.
    controller->HideCanvas();  // the fail panel is up
    level->ReswapnNow();
    EXPECT_EQ(flyer(), nullptr);
    EXPECT_FALSE(controller->isfly);
    EXPECT_TRUE(truck->activeSelf());
    EXPECT_FALSE(flyCamera->activeSelf());
    EXPECT_FALSE(flyCanvas->activeSelf());
    EXPECT_TRUE(driveCamera->activeSelf());
    EXPECT_TRUE(driveCanvas->activeSelf());
    EXPECT_EQ(level->ArrowSelectedPlayer.get(), truckArrow);
    EXPECT_TRUE(scenery->activeSelf());
    // The controller drops its reference within ReswapnNow, but the object is looked for in the
    // scene only after a frame has passed.
    frame();
    EXPECT_EQ(world->find("/Flyer"), nullptr) << wreck;

    // On the ground a respawn leaves the flight alone.
    level->ReswapnNow();
    EXPECT_TRUE(truck->activeSelf());
    EXPECT_FALSE(flyCamera->activeSelf());
}

TEST_F(FlightModeTest, NoFlyingVehicleIsSaidOnceAndTheTruckStaysOnTheGround) {
    router->ObjectToFly = nullptr;
    LogCapture errors;
    controller->Start_flying();
    // The second call shows that the fault is reported once and not at each attempt.
    controller->Start_flying();
    EXPECT_EQ(errors.count("ObjectToFly"), 1) << errors.text();
    EXPECT_TRUE(truck->activeSelf());
    EXPECT_FALSE(controller->isfly);
    // The missing template has to be noticed before time is frozen. Otherwise the scale would stay
    // at 0 with no flight canvas up to resume it.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    EXPECT_TRUE(driveCanvas->activeSelf());
    EXPECT_FALSE(flyCanvas->activeSelf());
    controller->EndFly();  // nothing in the air: nothing happens
    EXPECT_TRUE(driveCanvas->activeSelf());
}

// A take-off zone as the level groups carry it: a sensor that switches on the zone object with
// StartFlying, under an object kept only in the winged series.
struct ZoneCase {
    const char* name;
    // Written with SetLevelMode. The zones below are kept for series 1, so 1 keeps them and 0
    // switches them off.
    int series;
    // Expected of both buttons, though at different moments: the land button as soon as the zones
    // are in the scene, the fly button after the truck has entered the sensor.
    bool buttonShown;
};

class FlightZoneTest : public vehicletest::FlightRig, public testing::WithParamInterface<ZoneCase> {};

TEST_P(FlightZoneTest, ZonesShowTheirButtonsOnlyInTheWingedSeries) {
    const ZoneCase& c = GetParam();
    PrefsManager::SetLevelMode(c.series);
    // The rig links these buttons to the GameController only, so the level controller's own fields
    // are filled here.
    level->flybutton = flyButton;
    level->flyendButton = landButton;
    // Both must start hidden, or a button that was simply left on would pass for one shown by a
    // zone.
    flyButton->setActive(false);
    landButton->setActive(false);

    // The tree is put together outside the scene, so the series, the trigger flag and the zone's
    // inactive state are all set before attachToScene brings it to life.
    GameObject* zones = world->createDetached("FlightZones");
    zones->addComponent<SeriesOnly>()->series = 1;
    GameObject* takeOffSensor = world->createDetached("TakeOff", &zones->transform());
    auto* box = takeOffSensor->addComponent<platform::BoxCollider>();
    box->isTrigger = true;
    GameObject* takeOffZone = world->createDetached("Zone", &takeOffSensor->transform());
    takeOffZone->addComponent<StartFlying>();
    takeOffZone->setActive(false);
    takeOffSensor->addComponent<ActivateOnEnter>()->target = takeOffZone;
    GameObject* landZone = world->createDetached("Landing", &zones->transform());
    landZone->addComponent<EnableFlyEnd>();
    world->attachToScene(zones);
    frame();

    EXPECT_EQ(zones->activeSelf(), c.series == 1);
    EXPECT_FALSE(flyButton->activeSelf()) << "not before the truck drives in";
    EXPECT_EQ(landButton->activeSelf(), c.buttonShown) << "an active landing zone shows the land button";
    auto* truckSensor = truck->addComponent<platform::BoxCollider>();
    truckSensor->isTrigger = true;
    // The handler is called directly, so no physics step is needed. In the ground series it is
    // called all the same, and with the zones switched off above the sensor the button must stay
    // hidden.
    takeOffSensor->getComponent<ActivateOnEnter>()->onTriggerEnter(*truckSensor);
    EXPECT_EQ(flyButton->activeSelf(), c.buttonShown);
}

INSTANTIATE_TEST_SUITE_P(Series, FlightZoneTest,
                         testing::Values(ZoneCase{"Ground", 0, false}, ZoneCase{"Winged", 1, true}),
                         [](const testing::TestParamInfo<ZoneCase>& i) { return std::string(i.param.name); });

TEST_F(FlightModeTest, TheSensorIgnoresOtherTags) {
    GameObject* target = world->createObject("Zone");
    target->setActive(false);
    auto* sensor = world->createObject("Sensor")->addComponent<ActivateOnEnter>();
    sensor->target = target;
    GameObject* rock = world->createObject("Rock");
    rock->setTag("Enemy");
    sensor->onTriggerEnter(*rock->addComponent<platform::BoxCollider>());
    EXPECT_FALSE(target->activeSelf());
    // The truck carries the Player tag from the rig. The same sensor reacting to it proves that
    // the rock was refused for its tag and not because the sensor was dead.
    sensor->onTriggerEnter(*truck->addComponent<platform::BoxCollider>());
    EXPECT_TRUE(target->activeSelf());
}

}  // namespace
