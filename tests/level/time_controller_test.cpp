// The level countdown: its labels, the free-drive run out to the time-up message, the mission
// warning in the last 15 s, the time rewards and the restart with 10 s.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "hud/ui_manager_object.h"
#include "level/time_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"

namespace {

using platform::Color;
using platform::GameObject;

// ---------------------------------------------------------------- the labels

struct Label {
    // Seconds, passed straight to the label function under test. Both label suites share this
    // type.
    float time;
    const char* text;
};
// GoogleTest finds this by overload and prints the expected text for a failing case instead of the
// raw bytes of the struct.
void PrintTo(const Label& l, std::ostream* os) { *os << l.text; }

// Builds the test name from the digits alone, because GoogleTest accepts no colons or spaces
// there: "02:05" gives Shows0205. Names must also be unique within a suite, and 0 and -0.4 both
// read "00:00", so a negative time gets a suffix.
std::string labelName(const Label& l) {
    std::string name = "Shows";
    for (const char* c = l.text; *c; ++c)
        if (*c >= '0' && *c <= '9') name += *c;
    return name + (l.time < 0 ? "FromNegative" : "");
}

class CountdownLabelTest : public testing::TestWithParam<Label> {};

TEST_P(CountdownLabelTest, MinutesAfterALeadingZeroAndTwoDigitSeconds) {
    EXPECT_EQ(TimeController::countdownLabel(GetParam().time), GetParam().text);
}

// Fractions are dropped, not rounded: 125.7 is 2 min 5 s and 59.99 stays at 59. The zero is put in
// front of the minutes whatever their length, so 600 s reads "010:00". A time just below zero must
// still read "00:00", without a sign.
INSTANTIATE_TEST_SUITE_P(Remaining, CountdownLabelTest,
                         testing::Values(Label{125.7f, "02:05"}, Label{90, "01:30"}, Label{59.99f, "00:59"},
                                         Label{9.5f, "00:09"}, Label{0, "00:00"}, Label{-0.4f, "00:00"},
                                         Label{600, "010:00"}),
                         [](const testing::TestParamInfo<Label>& info) { return labelName(info.param); });

class ElapsedLabelTest : public testing::TestWithParam<Label> {};

TEST_P(ElapsedLabelTest, ALeadingZeroOnlyFromTheFirstWholeMinute) {
    EXPECT_EQ(TimeController::elapsedLabel(GetParam().time), GetParam().text);
}

// Below 60 s the minutes are a bare 0, so 59.9 gives "0 : 59", while 60 already gives "01 : 00".
// As in the countdown, ten minutes keep the extra zero.
INSTANTIATE_TEST_SUITE_P(Elapsed, ElapsedLabelTest,
                         testing::Values(Label{65, "01 : 05"}, Label{42, "0 : 42"}, Label{0, "0 : 00"},
                                         Label{59.9f, "0 : 59"}, Label{60, "01 : 00"}, Label{600.5f, "010 : 00"}),
                         [](const testing::TestParamInfo<Label>& info) { return labelName(info.param); });

// ---------------------------------------------------------------- running

class TimeControllerTest : public testsupport::GameWorldFixture {
protected:
    // These statics outlive a single test, so each test starts by resetting what the one before
    // may have left.
    TimeControllerTest() {
        UIManagerObject::instance = nullptr;
        TimeController::isTimeOver = false;
        TimeController::isGamePaused = false;
    }
    void TearDown() override {
        // Cleared before the base fixture tears down, so the static does not keep pointing at this
        // test's panel object.
        UIManagerObject::instance = nullptr;
        GameWorldFixture::TearDown();
    }

    platform::Text* label(const char* name, bool active = true) {
        GameObject* o = world->createObject(name);
        o->setActive(active);
        return o->addComponent<platform::Text>();
    }

    // A countdown on its own object with its three labels, in `mode`, starting from `sceneTime`.
    TimeController* make(const std::string& mode, float sceneTime, int freeRun = 90) {
        // The mode and the UI instance are in place before the controller enters the scene, so its
        // start-up code can already rely on them.
        PrefsManager::SetGameMode(mode);
        GameObject* panels = world->createDetached("Panels");
        panels->setActive(false);
        world->attachToScene(panels);
        ui = panels->addComponent<UIManagerObject>();
        UIManagerObject::instance = ui;

        // Created detached so that every field is filled in before attachToScene; the labels and
        // times must not arrive after the controller has started.
        GameObject* o = world->createDetached("Level");
        auto* t = o->addComponent<TimeController>();
        t->timecounterText = label("Countdown");
        t->timecounterText->color = Color::black();
        warning = t->timecounterText->gameObject().addComponent<platform::Animator>();
        // Off from the start, so finding it enabled later proves that the controller switched it
        // on.
        warning->setEnabled(false);
        t->TimeUptext = label("TimeUp", false);
        t->timeOnLevelComplete = label("Elapsed");
        t->timeToCompleteLevel = sceneTime;
        t->timeForFreeCoin = freeRun;
        world->attachToScene(o);
        return t;
    }

    static bool red(const TimeController& t) { return t.timecounterText->color == Color::red(); }
    static bool timeUpShown(const TimeController& t) { return t.TimeUptext->gameObject().activeSelf(); }

    UIManagerObject* ui = nullptr;
    platform::Animator* warning = nullptr;
};

TEST_F(TimeControllerTest, FreeRunCountsDownFromItsLengthToTheTimeUpMessage) {
    // The scene time of 5 differs from the free run's 90 on purpose, so the first label tells
    // which one was used.
    TimeController* t = make("free", 5);
    frame();
    EXPECT_EQ(t->timecounterText->text, "01:30") << "the free run's length, not the scene's time";
    // About 0.2 s are left: the countdown already reads "00:00" because fractions are dropped, yet
    // the run is not over. The same truncation shows 89.8 s used as "01 : 29".
    seconds(89.8);
    EXPECT_FALSE(timeUpShown(*t));
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_EQ(t->timecounterText->text, "00:00");
    EXPECT_EQ(t->timeOnLevelComplete->text, "01 : 29");
    EXPECT_FALSE(red(*t)) << "no warning in free drive";
    EXPECT_FALSE(warning->enabled());

    seconds(0.3);
    ASSERT_TRUE(timeUpShown(*t));
    EXPECT_EQ(t->TimeUptext->text, "Time's Up You Are Late ");
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_EQ(t->timecounterText->text, "00:00");
    EXPECT_FALSE(red(*t));

    // The last frame overshoots, so the remaining time ends slightly below zero and the used time
    // slightly above 90. Both must then stay exactly as they are, hence the exact comparisons.
    const float left = t->timeToCompleteLevel;
    const float used = t->totalTime;
    EXPECT_LT(left, 0);
    seconds(3);
    EXPECT_EQ(t->timeToCompleteLevel, left) << "a spent countdown stands still";
    EXPECT_EQ(t->totalTime, used);
    EXPECT_NEAR(t->totalTime, 90, 0.05);
}

TEST_F(TimeControllerTest, MissionKeepsTheScenesTimeAndStartClearsTheFlags) {
    // Raised by hand after the fixture cleared them, so only the controller's own start can lower
    // them again.
    TimeController::isTimeOver = true;
    TimeController::isGamePaused = true;
    TimeController* t = make("challange", 40);
    frame();
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(TimeController::isGamePaused);
    // The label is written before the frame's time is taken off: it still reads 40 although the
    // field already holds 40 - kFrame, which would read 39.
    EXPECT_EQ(t->timecounterText->text, "00:40");
    EXPECT_NEAR(t->timeToCompleteLevel, 40 - kFrame, 1e-4);
}

TEST_F(TimeControllerTest, ElapsedTimeFieldsFollowTheTimeUsed) {
    TimeController* t = make("challange", 300);
    // 65.1 s used are 1 min 5 s, and the 234.9 s left are 3 min 54 s. valueShow holds the seconds
    // padded to two digits.
    seconds(65.1);
    EXPECT_EQ(t->showseconds, 5);
    EXPECT_EQ(t->showmint, 1);
    EXPECT_EQ(t->valueShow, "05");
    EXPECT_EQ(t->timeOnLevelComplete->text, "01 : 05");
    EXPECT_EQ(t->timecounterText->text, "03:54");
}

TEST_F(TimeControllerTest, MissionWarnsRedAndAnimatedAtFifteenSeconds) {
    TimeController* t = make("challange", 20);
    // 15.1 s remain here, just above the limit; the next 0.2 s take it to 14.9.
    seconds(4.9);
    EXPECT_FALSE(red(*t));
    EXPECT_FALSE(warning->enabled());
    seconds(0.2);
    EXPECT_TRUE(red(*t));
    EXPECT_TRUE(warning->enabled());
    EXPECT_TRUE(t->isplayerwarning);
    EXPECT_FALSE(timeUpShown(*t));
}

struct Reward {
    const char* name;
    // A member pointer lets both rewards run through the same test body.
    void (TimeController::*op)();
    float seconds;
};
void PrintTo(const Reward& r, std::ostream* os) { *os << r.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class TimeRewardTest : public TimeControllerTest, public testing::WithParamInterface<Reward> {};

TEST_P(TimeRewardTest, AddsTimeTurnsTheLabelBlackAndEndsTheWarnings) {
    const Reward r = GetParam();
    TimeController* t = make("challange", 20);
    // Leaves 14 s, so the warning is already showing when the reward arrives.
    seconds(6);
    ASSERT_TRUE(red(*t));
    const float before = t->timeToCompleteLevel;
    (t->*r.op)();
    EXPECT_FLOAT_EQ(t->timeToCompleteLevel, before + r.seconds);
    EXPECT_EQ(t->timecounterText->color, Color::black());
    EXPECT_FALSE(t->isplayerwarning);
    EXPECT_TRUE(t->isrewardAlready);
    EXPECT_TRUE(warning->enabled()) << "the reward leaves the warning animator on";
    // Uses up the reward and 5 s more, which brings the 14 s down to about 9: inside the warning
    // range but not yet run out.
    seconds(r.seconds + 5);
    EXPECT_LT(t->timeToCompleteLevel, 10);
    EXPECT_FALSE(red(*t)) << "no second warning after a reward";
    EXPECT_FALSE(t->isplayerwarning);
}

INSTANTIATE_TEST_SUITE_P(Rewards, TimeRewardTest,
                         testing::Values(Reward{"TwoMinutes", &TimeController::TimeReward, 120},
                                         Reward{"OneMinute", &TimeController::TimeReward60Sec, 60}),
                         [](const testing::TestParamInfo<Reward>& info) { return info.param.name; });

TEST_F(TimeControllerTest, AWarningUnderAPanelIsShownEachFrameAndLatchesOnceThePanelCloses) {
    TimeController* t = make("challange", 16);
    ui->isAnyPanel = true;
    seconds(2);
    EXPECT_TRUE(red(*t));
    EXPECT_FALSE(t->isplayerwarning);
    // Blackened by hand, so a red label after the next frame can only come from the controller
    // writing it again.
    t->timecounterText->color = Color::black();
    frame();
    EXPECT_TRUE(red(*t)) << "shown again while it cannot latch";
    ui->isAnyPanel = false;
    frame();
    EXPECT_TRUE(t->isplayerwarning);
    t->timecounterText->color = Color::black();
    frame();
    EXPECT_FALSE(red(*t)) << "latched: not applied again";
}

TEST_F(TimeControllerTest, PauseFlagAndTimeScaleZeroHoldTheCountdown) {
    TimeController* t = make("challange", 50);
    seconds(1);
    const float left = t->timeToCompleteLevel;
    TimeController::isGamePaused = true;
    seconds(2);
    EXPECT_EQ(t->timeToCompleteLevel, left);
    TimeController::isGamePaused = false;
    // The second way to hold the countdown: the pause flag is down again, and only the scaled time
    // stands still.
    world->setTimeScale(0);
    seconds(2);
    EXPECT_EQ(t->timeToCompleteLevel, left);
    world->setTimeScale(1);
    seconds(1);
    EXPECT_NEAR(t->timeToCompleteLevel, left - 1, 1e-3);
    // Only the two running seconds count as used; the four held ones do not.
    EXPECT_NEAR(t->totalTime, 2, 1e-3);
}

TEST_F(TimeControllerTest, RestartWithTenSecondsRunsOutAgainButARewardDoesNotClearTheTimeUp) {
    TimeController* t = make("challange", 1);
    seconds(1.5);
    ASSERT_TRUE(TimeController::isTimeOver);
    ASSERT_TRUE(timeUpShown(*t));

    // Hidden by hand, so that a second showing would be noticed.
    t->TimeUptext->gameObject().setActive(false);
    t->TimeReward60Sec();
    // The reward lifts the time from just below 0 to nearly 60, and the countdown runs again even
    // though isTimeOver stays set. 61 s take it below zero a second time.
    seconds(61);
    EXPECT_LT(t->timeToCompleteLevel, 0);
    EXPECT_TRUE(TimeController::isTimeOver);
    EXPECT_FALSE(timeUpShown(*t)) << "the time-up already happened";

    // Sets the time to 10 instead of adding to the negative rest, and makes the time-up message
    // possible again, which the reward did not.
    t->starton_failtime();
    EXPECT_FLOAT_EQ(t->timeToCompleteLevel, 10);
    EXPECT_FALSE(TimeController::isTimeOver);
    seconds(9.8);
    EXPECT_FALSE(timeUpShown(*t));
    seconds(0.4);
    EXPECT_TRUE(timeUpShown(*t));
    EXPECT_TRUE(TimeController::isTimeOver);
}

}  // namespace
