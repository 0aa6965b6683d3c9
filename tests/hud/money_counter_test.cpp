// The coin counters: the complete panel pays at once and counts up, the fail panel counts and
// pays nothing, the single-amount counter counts a claim; the double reward pays the reward again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/data.h"
#include "hud/money_counter_add.h"
#include "hud/money_counter_auto.h"
#include "hud/money_counter_fail.h"
#include "progress/prefs_manager.h"
#include "tests/hud/hud_results_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;

// Tests open the panel, let the counter run on world time and read its progress from the texts and
// from the number of "coin" sounds played.
class MoneyCounterTest : public hudtest::HudFixture {
protected:
    // The counter's own panel (inactive until a test opens it) with its texts, sound and buttons.
    template <class Counter>
    Counter* makePanel(int texts) {
        panel = world->createObject("Panel");
        // Kept inactive while the fields are filled in: the counter starts on activation and needs
        // its sound, rate and texts by then.
        panel->setActive(false);
        auto* counter = panel->addComponent<Counter>();
        counter->coinsSource = quietSource(panel);
        counter->coinsCountSound = clip("coin");
        counter->rate = 0.1f;
        // The same text goes into the counter's list and into shown at the same index, so shown[i]
        // is where entry i of the count appears. The "-" marks a text that the counter has not
        // written yet.
        for (int k = 0; k < texts; ++k) {
            platform::Text* t = text(panel, "Amount" + std::to_string(k));
            t->text = "-";
            counter->rewradMoneyText.push_back(t);
            shown.push_back(t);
        }
        return counter;
    }

    // Runs the count to its end, noting every text at each coin sound: steps[i] lists what
    // text i showed at the sounds of its own entry.
    std::vector<std::vector<std::string>> countSteps(const std::vector<int>& stepsPerEntry, std::vector<int>& list) {
        std::vector<std::vector<std::string>> steps(shown.size());
        // Starting from the sounds already played keeps those of an earlier count out of the
        // steps.
        int heard = oneShots("coin");
        size_t entry = 0;
        int inEntry = 0;
        runUntil([&] {
            // Assigns new sounds to entries by number: with {3, 30, 30}, sounds 1 to 3 belong to
            // text 0, 4 to 33 to text 1 and 34 to 63 to text 2. The text is read when the sound is
            // noticed, so a step's text must be written by then. Sounds past the last entry are
            // dropped.
            for (int now = oneShots("coin"); heard < now; ++heard) {
                while (entry < stepsPerEntry.size() && inEntry == stepsPerEntry[entry]) ++entry, inEntry = 0;
                if (entry >= shown.size()) break;
                steps[entry].push_back(shown[entry]->text);
                ++inEntry;
            }
            // The list is the counter's own, taken by reference; the counter empties it when the
            // count is over, which ends the run.
            return list.empty();
        });
        return steps;
    }

    // Starts at k = 1 because a sound is noted after its step was added: counted(0, 16, 30) runs
    // from "16" to "480".
    static std::vector<std::string> counted(int from, int step, int count) {
        std::vector<std::string> out;
        for (int k = 1; k <= count; ++k) out.push_back(std::to_string(from + step * k));
        return out;
    }

    GameObject* panel = nullptr;
    // makePanel appends here, so a test that builds several panels must clear it together with
    // resetScene, or index 0 would still mean the first panel's text.
    std::vector<platform::Text*> shown;
};

TEST_F(MoneyCounterTest, CompletePanelPaysAtOnceThenCountsEachAmountAndFreezesTheLevel) {
    PrefsManager::SetCoinsValue(1000);
    makeLevel(150, 500);
    auto* counter = makePanel<MoneyCounterAdd>(3);
    counter->startsObj = child(panel, "Stars", false);
    counter->AllButton = child(panel, "Buttons", false);
    // Opening must set the scale back to 1 by itself, since the delays and steps run on scaled
    // time.
    world->setTimeScale(0);

    panel->setActive(true);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1650) << "paid before anything is counted";
    // The third entry is the balance after paying: 1000 + 150 + 500 = 1650.
    EXPECT_EQ(counter->addCointList, (std::vector<int>{150, 500, 1650}));
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);

    // The two checks bracket the stars' appearance at half a second: still hidden at 0.45 s, shown
    // at 0.55 s.
    seconds(0.45);
    EXPECT_FALSE(counter->startsObj->activeSelf());
    seconds(0.1);
    EXPECT_TRUE(counter->startsObj->activeSelf());
    // Brings the total to 2.95 s, just short of the start of the count.
    seconds(2.4);
    EXPECT_EQ(shown[0]->text, "-") << "counting starts three seconds after the panel opens";
    EXPECT_EQ(oneShots("coin"), 0);

    // The first amount takes 3 steps, the others 30. Steps are whole coins: 150 / 3 = 50, 500 / 30
    // = 16 and 1650 / 30 = 55. The second amount reaches 480 at its last sound, and the full 500
    // is written afterwards.
    const auto steps = countSteps({3, 30, 30}, counter->addCointList);
    EXPECT_EQ(steps[0], (std::vector<std::string>{"50", "100", "150"}));
    EXPECT_EQ(steps[1], counted(0, 16, 30)) << "16 a step, the 20 left over at the end";
    EXPECT_EQ(steps[2], counted(0, 55, 30));
    EXPECT_EQ(oneShots("coin"), 63);
    EXPECT_GE(stops(), 3) << "the sound stops after each amount";

    EXPECT_EQ(shown[0]->text, "150");
    EXPECT_EQ(shown[1]->text, "500");
    EXPECT_EQ(shown[2]->text, "1650");
    EXPECT_TRUE(counter->AllButton->activeSelf());
    // The count set the scale to 1 for its own run and returns it to 0 when the buttons appear.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1650) << "counting pays nothing more";
}

TEST_F(MoneyCounterTest, StepsWaitOnScaledTime) {
    makeLevel(0, 300);
    auto* counter = makePanel<MoneyCounterAdd>(3);
    panel->setActive(true);
    // Just past the three-second delay, so exactly one step has sounded. The next is due 0.1 s
    // later, the rate set in makePanel.
    seconds(3.05);
    ASSERT_EQ(oneShots("coin"), 1);
    world->setTimeScale(0);
    seconds(2);
    EXPECT_EQ(oneShots("coin"), 1) << "a frozen game holds the count";
    world->setTimeScale(1);
    seconds(0.1);
    EXPECT_EQ(oneShots("coin"), 2);
    // The first amount is 0, so its steps add nothing and the running amount is still 0 after two
    // sounds.
    EXPECT_EQ(counter->tempMoney, 0);
}

TEST_F(MoneyCounterTest, OpeningTheCompletePanelAgainPaysAgain) {
    makeLevel(20, 100);
    makePanel<MoneyCounterAdd>(3);
    panel->setActive(true);
    frame();
    panel->setActive(false);
    panel->setActive(true);
    // The balance starts at 0 and both openings pay 20 + 100.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 240);
}

TEST_F(MoneyCounterTest, DoubleRewardPaysTheRewardOnceMoreAfterOrDuringTheCount) {
    struct Case {
        const char* when;
        double at;  // seconds after the panel opens
    };
    // The 63 steps of 0.1 s begin at 3 s, so 20 s lies well past the end, while 3.2 s falls in the
    // first amount.
    for (const Case c : {Case{"after the count", 20.0}, Case{"during the count", 3.2}}) {
        SCOPED_TRACE(c.when);
        // Clears what the previous case stored, so both start from the same balance.
        platform::store().deleteAll();
        PrefsManager::SetCoinsValue(1000);
        makeLevel(150, 500);
        auto* counter = makePanel<MoneyCounterAdd>(3);
        counter->DoubleRewardBtn = child(panel, "Double");
        panel->setActive(true);
        seconds(c.at);
        counter->DoubleReward();
        // Opening pays 150 + 500, giving 1650; doubling adds the 500 once more but not the 150.
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 2150);
        EXPECT_FALSE(counter->DoubleRewardBtn->activeSelf());
        // Finishes the count in the second case; in the first the list is already empty.
        runUntil([&] { return counter->addCointList.empty(); });
        seconds(0.5);
        if (c.at > 10) {
            EXPECT_EQ(shown[1]->text, "1000") << "twice the reward";
        } else {
            EXPECT_EQ(shown[1]->text, "500") << "the count's own end shows the single reward";
        }
        // The total follows the new balance in both cases, even when the doubling came after the
        // total had been put in the list.
        EXPECT_EQ(shown[2]->text, "2150");
        resetScene();
        shown.clear();
        // A finished count leaves the time scale at 0, which must not carry over into the next
        // case.
        world->setTimeScale(1);
    }
}

TEST_F(MoneyCounterTest, RewardVideoPaysIntoTheOpenCompletePanelOnly) {
    makeLevel(0, 400);
    auto* counter = makePanel<MoneyCounterAdd>(3);
    // Selects the complete panel's reward for the next watched video. It is static, so the test
    // puts it back to 0 at the end.
    Data::AdType = 4;
    {
        testsupport::LogCapture errors;
        // The counter exists, but its panel is still inactive, so there is nothing to pay into and
        // one error is logged.
        Data::RewardedAdWatched();
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 0) << "no complete panel open";
        EXPECT_EQ(errors.size(), 1u) << errors.text();
    }
    panel->setActive(true);
    Data::RewardedAdWatched();
    // Opening pays 400 and the video pays the same reward again; the level's other amount is 0.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 800);
    EXPECT_EQ(counter->reward, 400);
    Data::AdType = 0;
}

TEST_F(MoneyCounterTest, FailPanelCountsTheAttemptAndTheTotalWithoutPaying) {
    PrefsManager::SetCoinsValue(20);
    // The last two arguments are the minutes and seconds shown in the third text. The 500 must not
    // turn up anywhere: the fail panel lists the 10 of this attempt and the unchanged balance of
    // 20.
    makeLevel(10, 500, 12, 34);
    auto* counter = makePanel<MoneyCounterFail>(3);
    counter->AllButton = child(panel, "Buttons", false);
    world->setTimeScale(0);
    panel->setActive(true);
    EXPECT_EQ(shown[2]->text, "00:12:34");
    EXPECT_EQ(counter->addCointList, (std::vector<int>{10, 20}));
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    seconds(0.95);
    EXPECT_EQ(oneShots("coin"), 0) << "counting starts a second after the panel opens";

    const auto steps = countSteps({3, 30}, counter->addCointList);
    // Whole-coin division again: 10 / 3 = 3 and 20 / 30 = 0. The second text therefore reads "0"
    // through all 30 sounds and jumps to 20 at the end.
    EXPECT_EQ(steps[0], (std::vector<std::string>{"3", "6", "9"})) << "10 in 3 steps, 1 left for the end";
    EXPECT_EQ(steps[1], std::vector<std::string>(30, "0")) << "20 is less than a coin a step";
    EXPECT_EQ(shown[0]->text, "10");
    EXPECT_EQ(shown[1]->text, "20");
    EXPECT_TRUE(counter->AllButton->activeSelf());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1) << "the fail panel leaves the time scale";
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 20) << "a failed attempt pays nothing";
}

TEST_F(MoneyCounterTest, SingleAmountCountsInTheScenesSteps) {
    struct Case {
        int value;
        int steps;
        std::vector<std::string> atSounds;
    };
    // The cases cover a remainder, a zero amount, fewer coins than steps, an even division and
    // zero steps, where there is nothing to divide by.
    const Case cases[] = {
        {10, 3, {"3", "6", "9"}},
        {0, 3, {"0", "0", "0"}},
        {2, 3, {"0", "0", "0"}},
        {1000, 4, {"250", "500", "750", "1000"}},
        {7, 0, {}},  // no steps: the amount shows at once, silently
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto* counter = makePanel<MoneyCounterAuto>(1);
        counter->numOfiteration = c.steps;
        panel->setActive(true);
        // Frozen after the panel opened, so the 1 checked below must come from UpdateScore itself.
        world->setTimeScale(0);
        counter->UpdateScore(c.value);
        EXPECT_EQ(shown[0]->text, "0");
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
        const auto steps = countSteps({c.steps}, counter->addCointList);
        EXPECT_EQ(steps[0], c.atSounds);
        EXPECT_EQ(shown[0]->text, std::to_string(c.value));
        EXPECT_EQ(counter->numOfiteration, c.steps) << "the scene's steps are kept";
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 0) << "the caller pays";
        resetScene();
        shown.clear();
        // Drops the recorded sounds so that each case begins with an empty recording.
        recording->clearEvents();
    }
}

// makeLevel is left out here, so the counter finds no level to take amounts from.
TEST_F(MoneyCounterTest, CompletePanelWithoutALevelControllerSaysSoAndPaysNothing) {
    PrefsManager::SetCoinsValue(70);
    auto* counter = makePanel<MoneyCounterAdd>(3);
    testsupport::LogCapture errors;
    panel->setActive(true);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 70);
    EXPECT_TRUE(errors.hasLine({"MoneyCounterAdd", "no level controller"})) << errors.text();
    // The count still has to run to its end, and the total it shows is the untouched balance. The
    // assert stops the test if it never gets there, as the text below would then mean nothing.
    ASSERT_TRUE(runUntil([&] { return counter->addCointList.empty(); }));
    EXPECT_EQ(shown[2]->text, "70");
}

}  // namespace
