// The flight decisions: when to take off, how the stick and the throttle are worked in the air
// and when to land; on their own and through the autopilot on a small level with a straight,
// its sensors, the fly and land buttons and the throttle slider.

#include "app/autopilot/flight_pilot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/slider_mover.h"
#include "app/game/game_types.h"
#include "level/level_manger.h"
#include "level/level_properties.h"
#include "level/look_at_target_controller.h"
#include "platform/core/transform.h"
#include "platform/store/store.h"
#include "platform/ui/slider.h"
#include "ui_test_support.h"
#include "hud/ui_game_controller.h"
#include "vehicle/game_controller.h"

namespace {

using autopilot::FlightLeg;
using autopilot::FlightPilot;
using autopilot::Pose;
using platform::Vec3;

// A straight along +z on level ground: take-off sensor at z 15, landing sensor at z 125.
FlightLeg straight() { return {"TakeOff2", "Landing2", {0, 2, 15}, {0, 2, 125}, true, false}; }

// Positive pitch is nose up. Dividing by 57.2957795 turns degrees into radians, so 70 gives a
// forward of about (0, 0.94, 0.34), mostly climb. The right-hand vector stays +x because there is
// no roll or turn.
Pose headedAlongZ(Vec3 at, float pitchDegrees = 0) {
    const float r = pitchDegrees / 57.2957795f;
    return {at, {0, std::sin(r), std::cos(r)}, {1, 0, 0}, 10};
}

// The first case meets every condition and the others each spoil one of them, so a failure points
// at the condition that was lost. Distances are measured from the sensors at z 15 and 125: z 18 is
// 3 m past the take-off sensor, z 60 is 45 m past it and z 100 leaves only 25 m to the landing
// sensor.
TEST(FlightPilotTest, TakesOffOnlyInAFreshTakeOffSensorHeadedDownTheStraight) {
    platform::Button* flyButton = reinterpret_cast<platform::Button*>(&flyButton);  // only compared with null
    struct Case {
        const char* what;
        bool button;
        bool entered;
        bool flownBefore;
        Vec3 truck;
        Vec3 forward;
        bool takesOff;
    } cases[] = {
        {"in the sensor, headed along", true, true, false, {0, 2, 18}, {0, 0, 1}, true},
        {"no fly button", false, true, false, {0, 2, 18}, {0, 0, 1}, false},
        {"sensor not entered", true, false, false, {0, 2, 18}, {0, 0, 1}, false},
        {"this leg already flown", true, true, true, {0, 2, 18}, {0, 0, 1}, false},
        {"driven on past the reach", true, true, false, {0, 2, 60}, {0, 0, 1}, false},
        {"headed back", true, true, false, {0, 2, 18}, {0, 0, -1}, false},
        {"too close to the landing sensor", true, true, false, {0, 2, 100}, {0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        autopilot::Sight s;
        // The right-hand vector is the forward one turned a quarter about the vertical: +z gives
        // +x and -z gives -x. It has to follow the heading, or the pose would contradict itself.
        s.pose = {c.truck, c.forward, {c.forward.z, 0, -c.forward.x}, 12};
        s.flight.legs = {straight()};
        s.flight.legs[0].takeOffEntered = c.entered;
        if (c.button) s.flight.flyButton = flyButton;
        std::vector<std::string> flown;
        // Flown legs are remembered by the name of their take-off sensor.
        if (c.flownBefore) flown.push_back("TakeOff2");
        const FlightLeg* leg = FlightPilot::takeOffLeg(s, flown);
        EXPECT_EQ(leg != nullptr, c.takesOff) << c.what;
    }
}

// While takeOffLeg decides on the spot, runwayAhead picks a sensor to drive to first. The first
// case is about 29 m from it, 14 m to the side and 25 m short, and is accepted; 95 m short is too
// far. The second case repeats the first pose with only the entered flag set, which shows that an
// entered sensor is no longer something to head for.
TEST(FlightPilotTest, DrivesThroughATakeOffSensorOnTheWayButNotBackToOne) {
    struct Case {
        const char* what;
        Vec3 truck;
        Vec3 forward;
        bool entered;
        bool heads;
    } cases[] = {
        // Leaving a station beside the road, headed the straight's way.
        {"beside the straight's start", {-14, 2, -10}, {0, 0, 1}, false, true},
        {"already in it", {-14, 2, -10}, {0, 0, 1}, true, false},
        {"far back", {0, 2, -80}, {0, 0, 1}, false, false},
        {"past it", {0, 2, 40}, {0, 0, 1}, false, false},
        {"coming down the straight the other way", {0, 2, 50}, {0, 0, -1}, false, false},
    };
    for (const Case& c : cases) {
        autopilot::Sight s;
        s.pose = {c.truck, c.forward, {c.forward.z, 0, -c.forward.x}, 12};
        s.flight.legs = {straight()};
        s.flight.legs[0].takeOffEntered = c.entered;
        // The point passed is the destination, beyond the landing sensor at z 125, so the straight
        // leads towards it.
        const FlightLeg* leg = FlightPilot::runwayAhead(s, {0, 2, 200}, {});
        EXPECT_EQ(leg != nullptr, c.heads) << c.what;
    }
    // Already flown: it keeps to its road.
    autopilot::Sight s;
    // The pose is that of the accepted first case, so only the name in the flown list can turn the
    // answer to null.
    s.pose = {{-14, 2, -10}, {0, 0, 1}, {1, 0, 0}, 12};
    s.flight.legs = {straight()};
    EXPECT_EQ(FlightPilot::runwayAhead(s, {0, 2, 200}, {"TakeOff2"}), nullptr);
}

// The bounds are on the stick, where 1 and 1 demand exactly full deflection. The cruise height
// counts from the ground, which is at 2 here. In the last case the flyer is 2 m below it with the
// nose 3 degrees up; that gentle climb is already what is wanted, so the stick must rest near zero
// and not hunt.
TEST(FlightPilotTest, HoldsTheCruiseHeightAndPointsTheNoseAtTheLandingSensor) {
    const FlightLeg leg = straight();
    struct Case {
        const char* what;
        Pose flyer;
        float minVertical, maxVertical;  // positive: nose down
    } cases[] = {
        {"out of the forced climb, nose high", headedAlongZ({0, 20, 40}, 70), 1, 1},
        {"level and low", headedAlongZ({0, 6, 40}), -1, -0.5f},
        {"level and high", headedAlongZ({0, 40, 40}), 0.5f, 1},
        {"climbing gently to the cruise height", headedAlongZ({0, 2 + FlightPilot::kCruiseHeight - 2, 40}, 3), -0.01f, 0.01f},
    };
    for (const Case& c : cases) {
        const autopilot::FlightCommand cmd = FlightPilot::steer(c.flyer, leg);
        EXPECT_GE(cmd.vertical, c.minVertical) << c.what;
        EXPECT_LE(cmd.vertical, c.maxVertical) << c.what;
        // The flyers in the table are on the straight's centre line and headed along it, so no
        // height or pitch may leak into the sideways stick.
        EXPECT_NEAR(cmd.horizontal, 0, 1e-4f) << c.what;
    }
    // Off to the left of the straight, the nose comes round to the right, and the other way.
    EXPECT_GT(FlightPilot::steer(headedAlongZ({-30, 16, 40}), leg).horizontal, 0.5f);
    EXPECT_LT(FlightPilot::steer(headedAlongZ({30, 16, 40}), leg).horizontal, -0.5f);
}

// The height is interpolated between the sensors by the distance along the straight. At z 70 the
// flyer is 55 of 110 m along, so the ground is 2 + 10 / 2 = 7. Beyond either end it keeps that
// sensor's height, 12 at z 300 and 2 at z -50. The flyer's own height of 50 and its 3 m offset do
// not count.
TEST(FlightPilotTest, TheGroundUnderAStraightFollowsItsSensors) {
    FlightLeg leg = straight();
    leg.landing.y = 12;  // the straight climbs 10 m
    EXPECT_NEAR(FlightPilot::groundHeight(leg, {0, 50, 15}), 2, 1e-4f);
    EXPECT_NEAR(FlightPilot::groundHeight(leg, {3, 50, 70}), 7, 1e-4f);
    EXPECT_NEAR(FlightPilot::groundHeight(leg, {0, 50, 300}), 12, 1e-4f);
    EXPECT_NEAR(FlightPilot::groundHeight(leg, {0, 50, -50}), 2, 1e-4f);
}

// An entered sensor still needs the button to be there. Without having entered, 15 m past the
// sensor at z 125 is too early to land, while 35 m past it counts as missed and landing follows
// anyway.
TEST(FlightPilotTest, LandsInTheLandingSensorOrWhenItWasLeftBehind) {
    platform::Button* landButton = reinterpret_cast<platform::Button*>(&landButton);  // only compared with null
    struct Case {
        const char* what;
        bool button;
        bool entered;
        float z;
        bool lands;
    } cases[] = {
        {"in the sensor", true, true, 120, true},
        {"in the sensor, no land button yet", false, true, 120, false},
        {"short of the sensor", true, false, 90, false},
        {"just past the sensor, not entered", true, false, 140, false},
        {"well past the sensor, not entered", true, false, 160, true},
    };
    for (const Case& c : cases) {
        autopilot::FlightView f;
        FlightLeg leg = straight();
        leg.landingEntered = c.entered;
        // Only the distance along the straight varies; height and heading are the same in all the
        // cases.
        f.flyer = headedAlongZ({0, 16, c.z});
        if (c.button) f.landButton = landButton;
        EXPECT_EQ(FlightPilot::landNow(f, leg), c.lands) << c.what;
    }
}

class SliderMoverTest : public uitest::UiTest {
protected:
    // A throttle like the flight controls': upright, filled from the bottom.
    platform::Slider* throttle() {
        // The track is 400 units tall, so a tenth of the value is a drag of 40 units and the
        // tolerance of 0.01 used by the test is 4 units.
        platform::Image* track = image("Throttle", &canvas()->gameObject(), {60, 400});
        auto* s = track->gameObject().addComponent<platform::Slider>();
        s->direction = platform::SliderDirection::BottomToTop;
        platform::GameObject* fillArea = element("FillArea", &track->gameObject(), {0, 0}, {1, 1}, {0, 0});
        // Fill and its area are anchored from corner to corner with no extra size, so they take on
        // the track's size. No handle object is set: the upper end of the fill is where the slider
        // is gripped.
        s->fillRect = element("Fill", fillArea, {0, 0}, {1, 1}, {0, 0})->getComponent<platform::RectTransform>();
        return s;
    }
};

// A move is spread over frames: move presses, the first update drags to the value and the second
// lets go. Each step needs a frame after it before its effect can be read, which is why updates
// and frames alternate here.
TEST_F(SliderMoverTest, PressesOnTheHandleAndDragsItToTheValue) {
    platform::Slider* s = throttle();
    s->value = 0.35f;
    std::vector<float> told;
    // Collects the values the listeners are told. The last must match the slider, since setting
    // the value without notifying would leave the throttle's users behind.
    s->onValueChanged.addListener([&](const platform::Value& v) { told.push_back(static_cast<float>(v.asFloat())); });
    frame();
    autopilot::SliderMover mover;
    ASSERT_EQ(mover.move(*ui, *s, 0.45f), autopilot::SliderMover::Result::Started);
    // The second request is turned down, not queued; a caller has to ask again once busy() is
    // false.
    EXPECT_EQ(mover.move(*ui, *s, 0.45f), autopilot::SliderMover::Result::Busy);
    frame();
    // Down on the handle: the value stays where it was.
    EXPECT_NEAR(s->value, 0.35f, 0.01f);
    mover.update(*ui);
    frame();
    EXPECT_NEAR(s->value, 0.45f, 0.01f);
    mover.update(*ui);
    frame();
    EXPECT_FALSE(mover.busy());
    ASSERT_FALSE(told.empty());
    EXPECT_NEAR(told.back(), 0.45f, 0.01f);
}

TEST_F(SliderMoverTest, LeavesACoveredSliderAlone) {
    platform::Slider* s = throttle();
    image("Panel", &canvas()->gameObject(), {600, 600});  // drawn later: on top
    frame();
    autopilot::SliderMover mover;
    // A refused move leaves nothing pressed: the mover is not busy afterwards and names the object
    // on top in lastRefusal.
    EXPECT_EQ(mover.move(*ui, *s, 0.45f), autopilot::SliderMover::Result::Covered);
    EXPECT_NE(mover.lastRefusal().find("Panel"), std::string::npos) << mover.lastRefusal();
    EXPECT_FALSE(mover.busy());
}

// The autopilot on a level with one straight along +z: the truck at its start, the sensors
// under the level's FlightZones, the fly button on the driving controls and the land button
// and the throttle on the flight controls.
class FlightAutopilotTest : public uitest::UiTest {
protected:
    // The level starts on the ground: the flight canvas, both buttons and both sensor marks are
    // off, and the tests switch them on as the game would at that moment. The truck stands 5 m
    // before the take-off sensor, with the checkpoint beyond the landing sensor, so the way leads
    // along the straight.
    void SetUp() override {
        UiTest::SetUp();
        registerGameTypes();
        platform::setStore(platform::Store::inMemory());
        platform::store().setString("Mode", "challange");
        level = world->createObject("Level")->addComponent<LevelManger>();
        truck = world->createObject("Truck");
        truck->transform().setPosition({0, 2, 10});
        level->selectPlayer = truck;
        platform::GameObject* checkpoint = world->createObject("Checkpoint3");
        checkpoint->transform().setPosition({0, 2, 200});
        platform::GameObject* arrow = world->createObject("Arrow");
        arrow->addComponent<LookAtTargetController>()->Target = &checkpoint->transform();
        level->ArrowSelectedPlayer = arrow;
        platform::GameObject* group = world->createObject("Level01");
        level->CurrentLevelProperties = group->addComponent<LevelProperties>();
        platform::GameObject* zones = world->createObject("FlightZones");
        zones->transform().setParent(&group->transform());
        // These two hold the sensors' "Zone" children, not the sensors themselves, so activating
        // one means that its sensor was entered.
        takeOffZone = sensor("TakeOff2", zones, {0, 2, 15});
        landingZone = sensor("Landing2", zones, {0, 2, 125});

        platform::GameObject* c = &canvas()->gameObject();
        platform::GameObject* driveCanvas = element("DriveCanvas", c, {0, 0}, {1, 1}, {0, 0});
        level->driveCanvas = driveCanvas;
        fly = button("Fly", driveCanvas, {160, 160}, {600, 200});
        fly->gameObject().setActive(false);
        // The clicks are only counted; no take-off or landing follows from them, so each test
        // plays the consequences itself.
        fly->onClick.addListener([&](const platform::Value&) { ++flyClicks; });
        platform::GameObject* flyCanvas = element("FlyCanvas", c, {0, 0}, {1, 1}, {0, 0});
        land = button("Land", flyCanvas, {160, 160}, {600, 200});
        land->gameObject().setActive(false);
        land->onClick.addListener([&](const platform::Value&) { ++landClicks; });
        platform::Image* track = image("Throttle", flyCanvas, {60, 400}, {-600, 0});
        slider = track->gameObject().addComponent<platform::Slider>();
        slider->direction = platform::SliderDirection::BottomToTop;
        // The level and the test share this slider: the pilot's drags show in its value, and a
        // test can set the throttle through it.
        level->slider = slider;
        flight = world->createObject("GameController")->addComponent<GameController>();
        flight->flybutton = &fly->gameObject();
        flight->land_button = &land->gameObject();
        flight->fly_canvas = flyCanvas;
        // Switched off last, when its children are in place; they come into view together when the
        // canvas is switched on.
        flyCanvas->setActive(false);
    }
    void TearDown() override {
        // The pilot works on the world and the ui, so it is dropped before the base class ends
        // them.
        pilot.reset();
        UiTest::TearDown();
    }
    // A sensor shows it was entered by its child "Zone".
    platform::GameObject* sensor(const std::string& name, platform::GameObject* parent, Vec3 at) {
        platform::GameObject* o = world->createObject(name);
        o->transform().setParent(&parent->transform());
        o->transform().setPosition(at);
        platform::GameObject* zone = world->createObject("Zone");
        zone->transform().setParent(&o->transform());
        // Inactive stands for not entered yet.
        zone->setActive(false);
        return zone;
    }
    // What Start_flying does to the screen, without its vehicle swap.
    platform::GameObject* takeOffBy(Vec3 at, float pitchDegrees) {
        platform::GameObject* flyer = world->createObject("Flyer");
        flyer->transform().setPosition(at);
        // A positive turn about x puts the nose down, hence the minus: a pitch of 70 is a steep
        // climb, with the same sign as in headedAlongZ.
        flyer->transform().setRotation(platform::Quat::euler(-pitchDegrees, 0, 0));
        flight->flyingObject = flyer;
        flight->isfly = true;
        // The truck and the driving canvas go off as the flight canvas comes on, so only one set
        // of controls is on the screen at a time.
        truck->setActive(false);
        level->driveCanvas->setActive(false);
        flight->fly_canvas->setActive(true);
        return flyer;
    }
    float axis(const char* name) const { return virtualInput->axis(name); }

    LevelManger* level = nullptr;
    GameController* flight = nullptr;
    platform::GameObject* truck = nullptr;
    platform::GameObject* takeOffZone = nullptr;
    platform::GameObject* landingZone = nullptr;
    platform::Button* fly = nullptr;
    platform::Button* land = nullptr;
    platform::Slider* slider = nullptr;
    int flyClicks = 0;
    int landClicks = 0;
    std::unique_ptr<autopilot::Autopilot> pilot;
};

// Entering the sensor takes two signs, the mark and the visible button, which are set together
// below. Four frames leave room for the press, the release and the click that comes of it.
TEST_F(FlightAutopilotTest, TapsTheFlyButtonOnceInTheTakeOffSensor) {
    pilot = std::make_unique<autopilot::Autopilot>(*world, *ui);
    frames(3);
    EXPECT_EQ(pilot->activity(), autopilot::Activity::Driving);
    // The truck drives in: the sensor shows the fly button.
    takeOffZone->setActive(true);
    fly->gameObject().setActive(true);
    frames(4);
    EXPECT_EQ(flyClicks, 1);
    EXPECT_EQ(pilot->activity(), autopilot::Activity::TakingOff);
    // No flight came of it: it drives on and does not take off from this straight again.
    frames(70);
    EXPECT_EQ(pilot->activity(), autopilot::Activity::Driving);
    EXPECT_EQ(flyClicks, 1);
    EXPECT_GT(axis("Vertical"), 0.0f);
}

TEST_F(FlightAutopilotTest, FliesOnTheStickAndTheThrottleAndLandsInTheLandingSensor) {
    pilot = std::make_unique<autopilot::Autopilot>(*world, *ui);
    frames(2);
    // The same pose as the nose-high case of the steering test: 20 m up with the nose at 70
    // degrees, so full stick down is expected.
    takeOffBy({0, 20, 40}, 70);
    // Starts the throttle outside the slack round kThrottle, so that the pilot has a reason to
    // drag it. The four frames further down cover the press, the drag and the release.
    slider->value = 0.35f;
    frames(2);
    EXPECT_EQ(pilot->activity(), autopilot::Activity::Flying);
    // Nose down out of the climb; the throttle goes up by a drag on the slider.
    EXPECT_EQ(axis("Vertical"), 1.0f);
    frames(4);
    EXPECT_NEAR(slider->value, FlightPilot::kThrottle, FlightPilot::kThrottleSlack);
    // The land button is up but the landing sensor is still ahead.
    land->gameObject().setActive(true);
    frames(10);
    EXPECT_EQ(landClicks, 0);
    landingZone->setActive(true);
    frames(4);
    EXPECT_EQ(landClicks, 1);
    EXPECT_EQ(pilot->activity(), autopilot::Activity::Landing);
    // Landing started: the stick is let go while it falls; back on the road it drives on.
    flight->isfly = false;
    frames(2);
    EXPECT_EQ(axis("Vertical"), 0.0f);
    EXPECT_EQ(axis("Horizontal"), 0.0f);
    // The flyer is destroyed and the reference cleared before the truck and its canvas return, so
    // the pilot's next look finds only the truck.
    world->destroy(flight->flyingObject.get());
    flight->flyingObject = nullptr;
    truck->setActive(true);
    level->driveCanvas->setActive(true);
    flight->fly_canvas->setActive(false);
    frames(2);
    EXPECT_EQ(pilot->activity(), autopilot::Activity::Driving);
    EXPECT_GT(axis("Vertical"), 0.0f);
}

// The panel lies over the flight controls, so the pilot has to close it with its own button first.
// It waits with the stick at rest until the panel is gone, even though the steep climb calls for
// full stick down.
TEST_F(FlightAutopilotTest, ClosesTheFlightInfoPanelBeforeItFlies) {
    platform::GameObject* flyCanvas = flight->fly_canvas.get();
    auto* controls = flyCanvas->addComponent<UIGameController>();
    platform::GameObject* info = element("FlyInfo", flyCanvas, {0, 0}, {1, 1}, {0, 0});
    // Covers the whole 1920 by 1080 screen and is drawn over the throttle and the land button,
    // which were added earlier. Ok is added after it and therefore stays on top, where it can be
    // tapped.
    image("Backdrop", info, {1920, 1080});
    platform::Button* ok = button("Ok", info, {200, 100}, {0, -200});
    int oks = 0;
    ok->onClick.addListener([&](const platform::Value&) {
        ++oks;
        // Closing the panel is the button's doing, as it would be in the game; if it stayed open,
        // the pilot would keep waiting.
        info->setActive(false);
    });
    controls->InfoPanel = info;
    pilot = std::make_unique<autopilot::Autopilot>(*world, *ui);
    // The pilot starts while the truck is still on the ground, so the flight and the panel come up
    // as changes during its run.
    frames(2);
    takeOffBy({0, 20, 40}, 70);
    info->setActive(true);
    frames(2);
    EXPECT_EQ(pilot->activity(), autopilot::Activity::Waiting);
    EXPECT_EQ(axis("Vertical"), 0.0f);
    // The tap needs a press and a release in separate frames. Exactly one click must come of it,
    // and two frames later the stick is worked again.
    frames(3);
    EXPECT_EQ(oks, 1);
    frames(2);
    EXPECT_EQ(pilot->activity(), autopilot::Activity::Flying);
    EXPECT_EQ(axis("Vertical"), 1.0f);
}

}  // namespace
