// The route events: the hold-to-continue zones, the landslide warning, the falling rocks, the
// photo moment and the opponent's finish and nitrous pickups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/ui_manager_object.h"
#include "level/arrow_thief_pointer.h"
#include "level/continue.h"
#include "level/waypoint_reached.h"
#include "platform/physics/nav_agent.h"
#include "platform/ui/text.h"
#include "level/counter_up.h"
#include "level/land_sliding_warning.h"
#include "level/level_manger.h"
#include "level/opponent_trigger.h"
#include "level/screen_shot_taker.h"
#include "level/trigger_rock.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/picture_requests.h"
#include "platform/ui/graphic.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;

// Fixture for calling the zones' trigger handlers directly, with no overlap simulated. Each test
// gets physics on its world and one truck tagged Player, whose collider is passed in as the
// visitor.
class RouteEventsTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        platform::PhysicsWorld::install(*world);
        GameObject* truck = world->createObject("Truck");
        truck->setTag("Player");
        // The world has no ground, so with gravity on the truck would fall while the tests run
        // frames.
        truck->addComponent<platform::Rigidbody>()->useGravity = false;
        // The tag sits on the same object as this collider, so a handler can read it from the
        // collider it receives.
        player = truck->addComponent<platform::BoxCollider>();
    }
    void TearDown() override {
        // The photo moment's picture requests are the process's, not the world's.
        platform::PictureRequests::take();
        GameWorldFixture::TearDown();
    }
    // Makes a new object on every call, carrying the tag and its collider together. Tests use it
    // for visitors other than the player, for pickups and for finish lines.
    platform::Collider* tagged(const char* name, const char* tag) {
        GameObject* o = world->createObject(name);
        o->setTag(tag);
        return o->addComponent<platform::BoxCollider>();
    }
    platform::Collider* player = nullptr;
};

// The fill grows by frame time x 0.3 for each stay while the player is inside. 0.8 of the bar
// therefore takes about 2.67 s and a full bar about 3.33 s.
TEST_F(RouteEventsTest, HoldingInThePickUpZoneFillsAndLeavingRestartsFromZero) {
    testsupport::LogCapture logs;
    GameObject* zone = world->createObject("PickUp");
    // Must be the zone's first child, because the checks below read the marker through
    // children().front().
    world->createDetached("Marker", &zone->transform());
    auto* pick = zone->addComponent<Continue>();
    GameObject* bar = world->createObject("Bar");
    pick->continueImage = bar->addComponent<platform::Image>();
    pick->controller = world->createObject("DropOff");
    // Starts hidden, so finding it active at the end proves that the full bar switched it on.
    pick->controller->setActive(false);
    pick->pessanger = world->createObject("Passenger");
    frame();
    EXPECT_FALSE(bar->activeSelf());

    pick->onTriggerEnter(*player);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FALSE(zone->transform().children().front()->gameObject().activeSelf()) << "marker hidden inside";
    int steps = 0;
    // The frame runs before the stay, so the handler adds the time of the frame just run. The cap
    // of 10000 makes a bar that never fills fail instead of hanging.
    while (pick->continueImage->fillAmount < 0.8f && steps < 10000) {
        frame();
        pick->onTriggerStay(*player);
        ++steps;
    }
    // Multiplying one deltaTime by the step count works because the frames are equally long. The
    // 1e-3 tolerance absorbs the rounding of many small additions.
    const float expected = static_cast<float>(steps) * platform::Time::deltaTime() * 0.3f;
    EXPECT_NEAR(pick->continueImage->fillAmount, expected, 1e-3f) << "frame time x 0.3 per step";
    pick->onTriggerExit(*player);
    EXPECT_EQ(pick->continueImage->fillAmount, 0.0f);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(zone->transform().children().front()->gameObject().activeSelf());
    // A stay without an enter before it, as could arrive late, must leave the bar at 0.
    pick->onTriggerStay(*player);
    EXPECT_EQ(pick->continueImage->fillAmount, 0.0f) << "outside, no fill";

    pick->onTriggerEnter(*player);
    EXPECT_EQ(pick->continueImage->fillAmount, 0.0f) << "re-entering starts from 0";
    int again = 0;
    // Completion switches the zone itself off, which is the signal this loop waits for.
    while (zone->activeSelf() && again < 10000) {
        frame();
        pick->onTriggerStay(*player);
        ++again;
    }
    EXPECT_GT(again, steps) << "a full bar takes longer than 0.8 of one";
    EXPECT_TRUE(pick->controller->activeSelf());
    EXPECT_FALSE(pick->pessanger->activeSelf());
    EXPECT_FALSE(bar->activeSelf());
}

TEST_F(RouteEventsTest, TheLandslideWarningComesOnceAndOnlyForThePlayer) {
    // The holder is switched off before it joins the scene and gets its component, so the panels
    // never start up and the test only has to fill the fields it reads.
    GameObject* panels = world->createDetached("Panels");
    panels->setActive(false);  // fields only
    world->attachToScene(panels);
    UIManagerObject::instance = panels->addComponent<UIManagerObject>();
    UIManagerObject::instance->dialogText = world->createObject("DialogText")->addComponent<platform::Text>();
    UIManagerObject::instance->DialogShow = world->createObject("Dialog");
    UIManagerObject::instance->DialogShow->setActive(false);
    auto* warning = world->createObject("Warn")->addComponent<LandSlidingWarning>();
    // Another visitor must leave isOnce false. If it used up the single warning, the player would
    // arrive to none.
    warning->onTriggerEnter(*tagged("Cow", "Untagged"));
    EXPECT_FALSE(warning->isOnce);
    EXPECT_FALSE(UIManagerObject::instance->DialogShow->activeSelf());
    warning->onTriggerEnter(*player);
    EXPECT_TRUE(warning->isOnce);
    EXPECT_TRUE(UIManagerObject::instance->DialogShow->activeSelf());
    EXPECT_EQ(UIManagerObject::instance->dialogText->text, "Landsliding Area ahead \n Drive Carefully ! ");
    // The dialog is still showing, so its active state could not reveal a second warning. Blanking
    // the text makes a repeated write visible.
    UIManagerObject::instance->dialogText->text = "";
    warning->onTriggerEnter(*player);
    EXPECT_EQ(UIManagerObject::instance->dialogText->text, "") << "once per zone";
    // The static pointer outlives this test's world, so it is cleared before the next test can
    // read it.
    UIManagerObject::instance = nullptr;
}

TEST_F(RouteEventsTest, RocksFallAndAreRemovedFifteenSecondsLater) {
    GameObject* zone = world->createObject("RockZone");
    zone->addComponent<platform::BoxCollider>()->isTrigger = true;
    auto* rocks = zone->addComponent<TriggerRock>();
    rocks->stones = world->createObject("Stones");
    std::vector<platform::Rigidbody*> bodies;
    // The bodies start kinematic, which holds the rocks in place until the trigger releases them.
    for (int k = 0; k < 3; ++k) {
        GameObject* rock = world->createDetached("Rock" + std::to_string(k), &rocks->stones->transform());
        bodies.push_back(rock->addComponent<platform::Rigidbody>());
        bodies.back()->isKinematic = true;
    }
    // The rocks were built detached under their parent, and this call on the parent brings them
    // into the scene with their bodies already set up.
    world->attachToScene(rocks->stones.get());
    rocks->stones->setActive(false);
    frame();
    rocks->onTriggerEnter(*player);
    EXPECT_TRUE(rocks->stones->activeSelf());
    for (auto* b : bodies) EXPECT_FALSE(b->isKinematic);
    frame();
    // The zone loses its collider, so physics has nothing left to report a second entry with. The
    // check comes one frame after the trigger.
    EXPECT_EQ(zone->getComponent<platform::BoxCollider>(), nullptr) << "fires once";
    // Together with the frame above this is still short of 15 s. The 0.4 s that follow carry the
    // total past it, and only the children go, not their parent.
    seconds(14.8);
    EXPECT_EQ(rocks->stones->transform().children().size(), 3u);
    seconds(0.4);
    EXPECT_EQ(rocks->stones->transform().children().size(), 0u);
}

// seconds() counts real time while the effect lasts 0.4 s of game time. At a scale of 0.15 that is
// about 2.67 s of real time.
TEST_F(RouteEventsTest, ThePhotoMomentSlowsTimeForFourTenthsOfGameTime) {
    GameObject* zone = world->createObject("Photo");
    zone->addComponent<platform::BoxCollider>()->isTrigger = true;
    auto* photo = zone->addComponent<ScreenShotTaker>();
    photo->camera = world->createObject("PhotoCam");
    photo->camera->setActive(false);
    frame();
    photo->onTriggerEnter(*player);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.15f);
    EXPECT_TRUE(photo->camera->activeSelf());
    seconds(2.5);  // real time: 0.375 s of game time
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.15f);
    // 2.8 s of real time at 0.15 make 0.42 s of game time, just past the 0.4 s limit.
    seconds(0.3);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    EXPECT_FALSE(photo->camera->activeSelf());
}

TEST_F(RouteEventsTest, ThePhotoMomentAsksForThePictureOfItsFrameOnce) {
    // The request list is shared by the whole process, so it is emptied first to keep requests
    // from earlier tests out of the counts.
    platform::PictureRequests::take();
    GameObject* zone = world->createObject("Photo");
    zone->addComponent<platform::BoxCollider>()->isTrigger = true;
    // No camera is assigned here, so the picture request has to work without one.
    auto* photo = zone->addComponent<ScreenShotTaker>();
    frame();
    photo->onTriggerEnter(*tagged("Rival", "Enemy"));
    EXPECT_TRUE(platform::PictureRequests::pending().empty()) << "only the player is photographed";
    photo->onTriggerEnter(*player);
    // take() also empties the list, so the pending() check below sees only requests made after
    // this one.
    EXPECT_EQ(platform::PictureRequests::take(), std::vector<std::string>{"photo"});
    // Longer than the roughly 2.67 s of slow motion, so the effect's end falls inside this wait.
    seconds(3);
    EXPECT_TRUE(platform::PictureRequests::pending().empty()) << "the shutter closing takes no second picture";
}

TEST_F(RouteEventsTest, TheOpponentsFinishStopsTheClockOnceAndPickupsLightItsBoost) {
    GameObject* level = world->createDetached("Level");
    level->setActive(false);
    world->attachToScene(level);
    LevelManger::instance = level->addComponent<LevelManger>();
    LevelManger::instance->counterUp = world->createObject("Clock")->addComponent<CounterUp>();
    GameObject* rival = world->createObject("Rival");
    auto* car = rival->addComponent<platform::VehicleController>();
    auto* opponent = rival->addComponent<OpponentTrigger>();
    opponent->blueNos = world->createObject("Blue");
    opponent->yellowNos = world->createObject("Yellow");
    // Both boosts start dark, so the checks can tell that the blueNos tag lights the blue one and
    // leaves the yellow one alone.
    opponent->blueNos->setActive(false);
    opponent->yellowNos->setActive(false);

    platform::Collider* pickup = tagged("BluePickup", "blueNos");
    opponent->onTriggerEnter(*pickup);
    EXPECT_FALSE(pickup->gameObject().activeSelf());
    EXPECT_TRUE(opponent->blueNos->activeSelf());
    EXPECT_FALSE(opponent->yellowNos->activeSelf());

    opponent->onTriggerEnter(*tagged("Line", "Finish"));
    // Crossing the line does two things: it stops the level's clock and disables the rival's own
    // vehicle controller.
    EXPECT_TRUE(LevelManger::instance->counterUp->stopTimer);
    EXPECT_FALSE(car->enabled());
    // Reset by hand so that a second finish writing the flag again would show.
    LevelManger::instance->counterUp->stopTimer = false;
    opponent->onTriggerEnter(*tagged("Line2", "Finish"));
    EXPECT_FALSE(LevelManger::instance->counterUp->stopTimer) << "only the first finish counts";
    LevelManger::instance = nullptr;
}

TEST_F(RouteEventsTest, TheThiefPointerTurnsToTheEnemyAndAWaypointSendsItOn) {
    GameObject* thief = world->createObject("Thief");
    thief->setTag("Enemy");
    thief->transform().setPosition({10, 0, 0});
    auto* agent = thief->addComponent<platform::NavAgent>();
    auto* enemyCollider = thief->addComponent<platform::BoxCollider>();
    // The pointer is given no target. It has to find the thief by itself within the 0.1 s below.
    auto* pointer = world->createObject("Pointer")->addComponent<ArrowThiefPointer>();
    auto* waypoint = world->createObject("Waypoint")->addComponent<WaypointReached>();
    waypoint->nextDestination = world->createObject("Next");
    waypoint->nextDestination->transform().setPosition({0, 0, 40});
    seconds(0.1);
    EXPECT_EQ(pointer->enemy.get(), thief);
    // Rotating the local forward axis +Z gives the direction faced. With the pointer at the origin
    // and the thief at x = 10, that should be (1, 0, 0).
    const platform::Vec3 facing = pointer->transform().rotation() * platform::Vec3{0, 0, 1};
    EXPECT_NEAR(facing.x, 1.0f, 1e-3f) << "looks along +X at the thief";
    waypoint->onTriggerEnter(*player);
    EXPECT_NE(agent->destination.z, 40.0f) << "the player passing is no waypoint";
    waypoint->onTriggerEnter(*enemyCollider);
    EXPECT_FLOAT_EQ(agent->destination.z, 40.0f);
    // The thief stands at x = 10 and the next point at x = 0, so this tells the new destination
    // from the thief's own position.
    EXPECT_FLOAT_EQ(agent->destination.x, 0.0f);
}

}  // namespace
