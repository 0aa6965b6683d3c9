// The autopilot on a small level: a level controller with a truck, a guidance arrow pointing at
// a target, the driving controls and a hold indicator. It acts through the virtual axes and
// buttons only; these tests read those.

#include "app/autopilot/autopilot.h"

#include <gtest/gtest.h>

#include "app/autopilot/panel_tapper.h"
#include "app/game/game_types.h"
#include "level/level_manger.h"
#include "level/level_properties.h"
#include "level/look_at_target_controller.h"
#include "platform/core/transform.h"
#include "platform/store/store.h"
#include "ui_test_support.h"

namespace {

using autopilot::Activity;
using autopilot::Autopilot;

class AutopilotTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        registerGameTypes();
        // The store is replaced before Mode is written, so the setting goes into memory and each
        // test starts with a fresh one.
        platform::setStore(platform::Store::inMemory());
        platform::store().setString("Mode", "challange");
        controller = world->createObject("Level")->addComponent<LevelManger>();
        truck = world->createObject("Truck");
        controller->selectPlayer = truck;
        target = world->createObject("Checkpoint1");
        platform::GameObject* arrow = world->createObject("Arrow");
        // The pilot's heading comes from this Target; the tests steer it by moving the target
        // object, without touching the arrow again.
        arrow->addComponent<LookAtTargetController>()->Target = &target->transform();
        controller->ArrowSelectedPlayer = arrow;
        controller->driveCanvas = world->createObject("DriveCanvas");
        platform::GameObject* c = &canvas()->gameObject();
        filler = image("AttachFiller", c, {100, 100});
        // An empty indicator means that no hold is in progress; a test raises it to start one.
        filler->fillAmount = 0;
        controller->attachFiller = filler;
    }
    void TearDown() override {
        // The pilot was built on the world and the ui, so it has to go before the base class takes
        // those down.
        pilot.reset();
        UiTest::TearDown();
    }
    // Called by the tests after they have placed their objects, so the pilot's first look already
    // finds the finished level. Without a limit it is given no time at which to give up.
    void start(std::optional<double> limit = std::nullopt) {
        pilot = std::make_unique<Autopilot>(*world, *ui, limit);
    }
    float axis(const char* name) const { return virtualInput->axis(name); }

    LevelManger* controller = nullptr;
    platform::GameObject* truck = nullptr;
    platform::GameObject* target = nullptr;
    platform::Image* filler = nullptr;
    std::unique_ptr<Autopilot> pilot;
};

TEST_F(AutopilotTest, SteersTowardsWhereTheArrowPoints) {
    // Equal distances to the side and ahead put the target 45 degrees to the right, enough for
    // nearly full lock. Mirroring x below must swing the stick to the other side within two
    // frames.
    target->transform().setPosition({30, 0, 30});
    start();
    frames(3);
    EXPECT_EQ(pilot->activity(), Activity::Driving);
    EXPECT_GT(axis("Horizontal"), 0.9f);
    EXPECT_GT(axis("Vertical"), 0.0f);
    target->transform().setPosition({-30, 0, 30});
    frames(2);
    EXPECT_LT(axis("Horizontal"), -0.9f);
}

TEST_F(AutopilotTest, BacksOutWhenThePedalIsDownAndTheTruckGoesNowhere) {
    // The truck here has no wheels: it never moves, however hard it is pushed.
    target->transform().setPosition({20, 0, 60});
    start();
    // The checks follow one attempt through time: still pushing forwards after 1 s, in reverse
    // after 2 s and forwards again after 4 s. Changing the pilot's stuck or reversing times can
    // move these moments.
    seconds(1.0);
    EXPECT_EQ(pilot->activity(), Activity::Driving);
    EXPECT_GT(axis("Vertical"), 0.0f);
    seconds(1.0);
    EXPECT_EQ(pilot->activity(), Activity::Reversing);
    EXPECT_EQ(axis("Vertical"), -1.0f);
    // The tail swings away from the target so that the nose comes round to it.
    EXPECT_LT(axis("Horizontal"), 0.0f);
    // Then it tries forwards again.
    seconds(2.0);
    EXPECT_GT(axis("Vertical"), 0.0f);
}

TEST_F(AutopilotTest, HoldsStillWhileAHoldIndicatorFills) {
    target->transform().setPosition({0, 0, 60});
    start();
    frames(2);
    EXPECT_FALSE(virtualInput->buttonHeld("Handbrake"));
    // A partly filled indicator is the sign to hold: the pedal goes to zero and the handbrake is
    // held down, where it was free two frames before.
    filler->fillAmount = 0.3f;
    frames(2);
    EXPECT_EQ(pilot->activity(), Activity::Holding);
    EXPECT_TRUE(virtualInput->buttonHeld("Handbrake"));
    EXPECT_EQ(axis("Vertical"), 0.0f);
    // Full, the zone is gone and the indicator hidden: on it goes.
    filler->fillAmount = 0;
    filler->gameObject().setActive(false);
    frames(2);
    EXPECT_EQ(pilot->activity(), Activity::Driving);
    EXPECT_FALSE(virtualInput->buttonHeld("Handbrake"));
}

TEST_F(AutopilotTest, StopsAtAHoldZoneOnTheWayToTheTarget) {
    target->transform().setPosition({0, 0, 80});
    // Zones are looked for in the level's own group.
    platform::GameObject* group = world->createObject("Level01");
    // The group is made the current level before the zone is hung under it; a zone elsewhere in
    // the world would not belong to this level's search.
    controller->CurrentLevelProperties = group->addComponent<LevelProperties>();
    platform::GameObject* zone = world->createObject("Zone");
    zone->transform().setParent(&group->transform());
    zone->setTag("Attach");
    // Half a metre from the truck at the origin, with the target 80 m further on the same line, so
    // the zone has to win over the target and already counts as reached.
    zone->transform().setPosition({0, 0, 0.5f});
    start();
    frames(2);
    EXPECT_EQ(pilot->activity(), Activity::Approaching);
    // Standing on it: the handbrake, no pedal.
    EXPECT_TRUE(virtualInput->buttonHeld("Handbrake"));
    EXPECT_EQ(axis("Vertical"), 0.0f);
}

TEST_F(AutopilotTest, WaitsWhileTheDrivingControlsAreAway) {
    target->transform().setPosition({0, 0, 60});
    // Hiding the canvas is the only thing that stops the pilot here: the target and the truck stay
    // as they are, and showing it again is enough to set it driving.
    controller->driveCanvas->setActive(false);
    start();
    frames(2);
    EXPECT_EQ(pilot->activity(), Activity::Waiting);
    EXPECT_EQ(axis("Vertical"), 0.0f);
    controller->driveCanvas->setActive(true);
    frames(2);
    EXPECT_EQ(pilot->activity(), Activity::Driving);
}

TEST_F(AutopilotTest, GivesUpAtItsLimitAndSaysWhereItStood) {
    target->transform().setPosition({0, 0, 60});
    truck->transform().setPosition({12.34f, 4, -88.06f});
    // With a limit of 2 s the outcome is still open after 1.5 s and must be settled by 2.5 s,
    // which leaves half a second of slack on either side.
    start(2.0);
    seconds(1.5);
    EXPECT_FALSE(pilot->outcome().done());
    seconds(1.0);
    ASSERT_TRUE(pilot->outcome().gaveUp);
    EXPECT_FALSE(pilot->outcome().finished);
    // Let go of everything.
    frames(1);
    EXPECT_EQ(axis("Vertical"), 0.0f);
    const std::string line = autopilot::outcomeLine(7, 0, pilot->outcome());
    // rfind from position 0 succeeds only if the line starts with this text. The rest depends on
    // how the run went and is left open. Positions are rounded to one decimal: 12.34 becomes 12.3
    // and -88.06 becomes -88.1.
    EXPECT_EQ(line.rfind("autopilot: level 7 series 0 not finished: stuck at (12.3, 4.0, -88.1) heading to checkpoint ", 0),
              0u)
        << line;
}

// Times are rounded to one decimal, 41.26 to 41.3, and a whole 38 is still written as 38.0. The
// same Outcome is then turned into one that gave up: the line gains the place and the checkpoint
// and drops the coins, although o.coins is still set.
TEST(AutopilotLine, FinishedLineHasTheSweepsFormat) {
    autopilot::Outcome o;
    o.finished = true;
    o.gameTime = 41.26;
    o.referenceTime = 38;
    o.coins = "120";
    o.attempts = 1;
    EXPECT_EQ(autopilot::outcomeLine(7, 0, o),
              "autopilot: level 7 series 0 finished: game time 41.3 s, reference 38.0 s, coins 120, attempts 1");
    o.finished = false;
    o.gaveUp = true;
    o.stuckAt = {12.3f, 4.0f, -88.1f};
    o.checkpointNumber = 3;
    o.checkpointName = "Checkpoint3";
    o.gameTime = 76;
    o.attempts = 2;
    EXPECT_EQ(autopilot::outcomeLine(7, 0, o),
              "autopilot: level 7 series 0 not finished: stuck at (12.3, 4.0, -88.1) heading to checkpoint 3 "
              "(Checkpoint3), game time 76.0 s, reference 38.0 s, attempts 2");
}

class PanelTapperTest : public uitest::UiTest {};

TEST_F(PanelTapperTest, TapsOnlyTheTopmostButtonDownOneFrameUpTheNext) {
    platform::GameObject* c = &canvas()->gameObject();
    platform::Button* ok = button("Ok", c, {200, 100}, {0, 0});
    platform::Button* covered = button("Covered", c, {200, 100}, {400, 0});
    // At the same position and larger than the button, 300 by 200 against 200 by 100, it leaves no
    // part of the button free to tap.
    image("Banner", c, {300, 200}, {400, 0});  // drawn after the button: on top of it
    int clicks = 0;
    ok->onClick.addListener([&](const platform::Value&) { ++clicks; });
    // Counting by 100 tells a click on the covered button apart from one on Ok in the same
    // counter.
    covered->onClick.addListener([&](const platform::Value&) { clicks += 100; });
    frame();

    autopilot::PanelTapper tapper;
    // A refusal does not occupy the tapper: the next tap, on Ok, starts at once. It is the tap
    // under way that makes the third call Busy.
    EXPECT_EQ(tapper.tap(*ui, *covered), autopilot::PanelTapper::Result::Covered);
    EXPECT_NE(tapper.lastRefusal().find("Banner"), std::string::npos) << tapper.lastRefusal();
    EXPECT_EQ(tapper.tap(*ui, *ok), autopilot::PanelTapper::Result::Tapped);
    EXPECT_EQ(tapper.tap(*ui, *ok), autopilot::PanelTapper::Result::Busy);
    frame();
    EXPECT_TRUE(ok->isPressed());
    EXPECT_EQ(clicks, 0);
    // The first frame has only delivered the press, so nothing is clicked yet. update lets go of
    // the button, and the following frame turns that into the click.
    tapper.update(*ui);
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(tapper.busy());
}

}  // namespace
