// The continue countdown: five seconds shown as 5..1 with halves going to the even number,
// then the missed offer and, a second later, the panel's other content with the game frozen.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hud/fail_continue_timer.h"
#include "platform/ui/graphic.h"
#include "tests/hud/hud_results_fixture.h"

namespace {

using platform::GameObject;

// Checks the rounding helper on its own, then steps a built panel through the countdown frame by
// frame. makePanel leaves the panel inactive with its references wired, and each test activates
// it, because the timer starts its work on being shown. The outcome is read from the timer's
// public fields and the active flags of its pieces. The countdown uses scaled time and sets the
// scale to 0 at the end, so a test that goes on after that has to restore it.
TEST(FailContinueTimerRounding, HalvesGoToTheEvenNeighbour) {
    // A plain half-up rounding would give 5 for 4.5, 3 for 2.5 and 1 for 0.5, where the table
    // wants 4, 2 and 0.
    const struct {
        float in;
        int out;
    } cases[] = {{5.0f, 5}, {4.51f, 5}, {4.5f, 4}, {4.49f, 4}, {3.5f, 4}, {2.5f, 2}, {1.5f, 2},
                 {1.49f, 1}, {0.51f, 1}, {0.5f, 0}, {0.0f, 0}, {-0.3f, 0}, {-0.5f, 0}, {-1.5f, -2}};
    for (const auto& c : cases) EXPECT_EQ(FailContinueTimer::roundHalfEven(c.in), c.out) << c.in;
}

class FailContinueTimerTest : public hudtest::HudFixture {
protected:
    FailContinueTimer* makePanel() {
        panel = world->createObject("FailPanel");
        panel->setActive(false);
        auto* timer = panel->addComponent<FailContinueTimer>();
        timer->Button = child(panel, "Continue");
        timer->MainImage = child(panel, "Picture");
        timer->Native = child(panel, "Native");
        timer->buttons = child(panel, "Buttons");
        timer->FillerBar = child(panel, "Bar")->addComponent<platform::Image>();
        timer->CounterText = text(panel, "Count");
        timer->Missedtext = text(panel, "Missed", false);
        return timer;
    }
    GameObject* panel = nullptr;
};

TEST_F(FailContinueTimerTest, CountsFiveToOneChangingAtTheHalvesThenMissesTheOffer) {
    FailContinueTimer* timer = makePanel();
    panel->setActive(true);
    EXPECT_FALSE(timer->Native->activeSelf());
    EXPECT_FALSE(timer->buttons->activeSelf());

    std::vector<std::string> numbers;
    std::vector<float> leftAtChange;
    double endedAt = -1;
    for (int k = 0; k < 600 && !timer->isEnd; ++k) {
        // Taken before the frame, because the frame lowers the time and rewrites the text
        // together.
        const float before = timer->timeforcontinue;
        frame();
        if (!timer->isEnd && (numbers.empty() || numbers.back() != timer->CounterText->text)) {
            numbers.push_back(timer->CounterText->text);
            leftAtChange.push_back(before);
        }
        if (timer->isEnd) endedAt = (k + 1) * frameTime;
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    ASSERT_EQ(leftAtChange.size(), 5u);
    // Entry 0 is the first number shown, not a change. At k = 1 the half is 4.5, where 5 turns to
    // 4; at k = 4 it is 1.5, where 2 turns to 1.
    for (size_t k = 1; k < leftAtChange.size(); ++k) {
        const float half = 5.5f - static_cast<float>(k);
        // The frame that changes the number starts at or above the half and ends at or below it.
        EXPECT_GE(leftAtChange[k] + 1e-4f, half) << "number " << numbers[k];
        EXPECT_LT(leftAtChange[k] - frameTime, half + 1e-4f) << "number " << numbers[k];
    }
    // The offer ends when the number would become 0, with 0.5 left: 5 - 0.5 = 4.5 seconds, and 0.5
    // / 5 is the tenth the bar keeps.
    EXPECT_NEAR(endedAt, 4.5, 2 * frameTime);
    EXPECT_NEAR(timer->FillerBar->fillAmount, 0.1f, 0.01f) << "the bar stops at about a tenth";
    EXPECT_TRUE(timer->Missedtext->gameObject().activeSelf());
    EXPECT_FALSE(timer->FillerBar->gameObject().activeSelf());
    EXPECT_FALSE(timer->CounterText->gameObject().activeSelf());
    EXPECT_FALSE(timer->Button->activeSelf());
    EXPECT_TRUE(timer->MainImage->activeSelf());

    // 0.95 and then 0.1 seconds more bracket the one-second wait before the swap.
    seconds(0.95);
    EXPECT_TRUE(timer->MainImage->activeSelf());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    seconds(0.1);
    EXPECT_FALSE(timer->MainImage->activeSelf());
    EXPECT_TRUE(timer->Native->activeSelf());
    EXPECT_TRUE(timer->buttons->activeSelf());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
}

TEST_F(FailContinueTimerTest, AFrozenGameHoldsTheCountdown) {
    FailContinueTimer* timer = makePanel();
    panel->setActive(true);
    seconds(1);
    const float left = timer->timeforcontinue;
    world->setTimeScale(0);
    seconds(30);
    EXPECT_FLOAT_EQ(timer->timeforcontinue, left);
    EXPECT_FALSE(timer->isEnd);
}

TEST_F(FailContinueTimerTest, AnEndedOfferStaysEndedWhenShownAgain) {
    FailContinueTimer* timer = makePanel();
    panel->setActive(true);
    seconds(6);
    ASSERT_TRUE(timer->isEnd);
    // The ended offer froze the game; without this a second countdown could not move and the check
    // after three seconds would prove nothing.
    world->setTimeScale(1);
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_FLOAT_EQ(timer->FillerBar->fillAmount, 1);
    EXPECT_FLOAT_EQ(timer->timeforcontinue, 5);
    EXPECT_FALSE(timer->Native->activeSelf());
    EXPECT_FALSE(timer->buttons->activeSelf());
    seconds(3);
    EXPECT_FLOAT_EQ(timer->timeforcontinue, 5) << "no second countdown";
    EXPECT_TRUE(timer->isEnd);
}

}  // namespace
