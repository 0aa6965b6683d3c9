// The daily-reward window: a claimed prize presented (vehicle pictures, the coin count-up, the
// double-prize button and the effect after it), the double-prize video paying once and closing
// the window, and the close buttons.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/data.h"
#include "hud/money_counter_auto.h"
#include "menu/daily_rewards_interface.h"
#include "menu/sound_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/packages/daily/daily_rewards.h"
#include "platform/store/store.h"
#include "platform/ui/sprite.h"
#include "progress/prefs_manager.h"
#include "tests/support/audible_world_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::DailyRewards;
using platform::GameObject;

constexpr int64_t kDay = 24 * 3600;
constexpr int kPrizes[] = {1000, 2000, 1, 10000, 0, 25000, 1};

class DailyWindowTest : public testsupport::AudibleWorldFixture {
protected:

    void SetUp() override {
        makeSounds();
        // The calendar and the window's component stay on an object that is always active; the
        // window itself is a child they open and close.
        root = world->createObject("Daily");
        root->setActive(false);
        calendar = root->addComponent<DailyRewards>();
        for (int day = 1; day <= 7; ++day) {
            platform::DailyReward prize;
            prize.reward = kPrizes[day - 1];
            prize.unit = prize.reward < 2 ? "Truck" : "coins";
            prize.successMessage = "You won the prize of day " + std::to_string(day);
            sprites.push_back(std::make_unique<platform::Sprite>());
            prize.sprite = sprites.back().get();
            calendar->rewards.push_back(prize);
        }
        calendar->setClock([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now)); });

        window = root->addComponent<DailyRewardsInterface>();
        GameObject* panel = child(root, "Window");
        window->dailyRewardPanel = panel;
        window->panelDebug = child(panel, "Debug");
        window->buttonCloseGo = child(panel, "CloseGo");

        GameObject* days = child(panel, "Days");
        window->paneldailyReward = days;
        GameObject* tile = child(days, "Tile", false);
        tile->addComponent<platform::DailyRewardTile>();
        window->dailyRewardTile = tile;
        window->dailyRewardsGroup = child(days, "Grid")->addComponent<platform::GridLayoutGroup>();
        window->buttonClaimGo = child(days, "Claim");
        window->buttonClaim = window->buttonClaimGo->addComponent<platform::Button>();
        window->buttonClose = child(days, "Close")->addComponent<platform::Button>();
        window->textTimeDue = child(days, "TimeDue")->addComponent<platform::Text>();

        GameObject* reward = child(panel, "Reward", false);
        window->panelReward = reward;
        window->imageReward = child(reward, "Picture")->addComponent<platform::Image>();
        window->textReward = child(reward, "VehicleText")->addComponent<platform::Text>();
        window->Statments = child(reward, "CoinText")->addComponent<platform::Text>();
        GameObject* coins = child(reward, "Coins", false);
        window->AllRewardParent = coins;
        effect = child(coins, "Effect", false);
        counter = coins->addComponent<MoneyCounterAuto>();
        counter->rate = 0.05f;
        counter->numOfiteration = 4;
        window->rewardCounter = child(coins, "Counter")->addComponent<platform::Text>();
        counter->rewradMoneyText.push_back(window->rewardCounter);
        window->Jeep1 = child(reward, "Jeep1", false);
        window->jeep2 = child(reward, "Jeep2", false);
        window->jeep3 = child(reward, "Jeep3", false);
        window->Reward2x = child(reward, "Double", false);
        window->buttonCloseReward = child(reward, "CloseReward")->addComponent<platform::Button>();
    }

    void makeSounds() {
        GameObject* o = world->createObject("Sounds");
        o->setActive(false);
        o->addComponent<platform::AudioSource>()->playOnAwake = false;
        auto* sounds = o->addComponent<SoundManager>();
        GameObject* fx = child(o, "Effects");
        fx->addComponent<platform::AudioSource>()->playOnAwake = false;
        sounds->resource = fx;
        clickClip = std::make_unique<platform::AudioClip>("click", platform::ClipSamples{8000, 1, std::vector<float>(800, 0.1f)});
        sounds->click = clickClip.get();
        o->setActive(true);
    }


    // The store says `day` is claimable now.
    void offerDay(int day) {
        platform::store().setInt(DailyRewards::kLastClaimDayKey, day - 1);
        platform::store().setString(DailyRewards::kLastClaimTimeKey, std::to_string(now - kDay));
    }
    void open() {
        root->setActive(true);
        frame();
    }
    // The window back up on its days, refreshed by a frame.
    void reopen() {
        window->dailyRewardPanel->setActive(true);
        window->paneldailyReward->setActive(true);
        frame();
    }
    int clicks() const { return plays("click"); }
    static bool shown(const platform::Ref<GameObject>& o) { return o && o->activeSelf(); }
    static void payDoubleVideo() {
        Data::AdType = 8;
        Data::RewardedAdWatched();
    }

    int64_t now = 1'900'000'000;
    std::unique_ptr<platform::AudioClip> clickClip;
    std::vector<std::unique_ptr<platform::Sprite>> sprites;
    GameObject* root = nullptr;
    GameObject* effect = nullptr;
    DailyRewards* calendar = nullptr;
    DailyRewardsInterface* window = nullptr;
    MoneyCounterAuto* counter = nullptr;
};

TEST_F(DailyWindowTest, FirstStartHidesTheDebugPanelAndShowsTheDays) {
    offerDay(3);
    open();
    EXPECT_FALSE(shown(window->panelDebug));
    EXPECT_FALSE(shown(window->buttonCloseGo));
    ASSERT_EQ(window->dailyRewardsUI.size(), 7u);
    using S = platform::DailyRewardState;
    EXPECT_EQ(window->dailyRewardsUI[1]->state, S::Claimed);
    EXPECT_EQ(window->dailyRewardsUI[2]->state, S::Available);
    EXPECT_EQ(window->dailyRewardsUI[3]->state, S::Unavailable);
    EXPECT_TRUE(window->readyToClaim);
    EXPECT_TRUE(shown(window->buttonClaimGo));
    EXPECT_EQ(window->textTimeDue->text, "You can claim your reward!");

    window->buttonClaim->click();
    EXPECT_FALSE(window->readyToClaim);
    EXPECT_FALSE(shown(window->buttonClaimGo));
    EXPECT_EQ(window->dailyRewardsUI[2]->state, S::Claimed);
    now += kDay - 65;
    frame();
    EXPECT_EQ(window->textTimeDue->text, "Next reward in 00:01:05");
    now += 65;
    frame();
    EXPECT_TRUE(window->readyToClaim) << "a prize that opens while the window is up shows";
    EXPECT_TRUE(shown(window->buttonClaimGo));
    EXPECT_EQ(window->dailyRewardsUI[3]->state, S::Available);
}

TEST_F(DailyWindowTest, VehicleDaysShowTheirPictureAndNoDoubleButton) {
    struct Case {
        int day;
        const char* picture;
    };
    const Case cases[] = {{3, "Jeep1"}, {5, "Jeep2"}, {7, "Jeep3"}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // The window as a coin prize left it.
        window->AllRewardParent->setActive(true);
        window->Reward2x->setActive(true);
        window->textReward->gameObject().setActive(false);
        offerDay(c.day);
        reopen();

        window->buttonClaim->click();
        EXPECT_TRUE(shown(window->panelReward));
        EXPECT_FALSE(shown(window->paneldailyReward));
        EXPECT_EQ(window->imageReward->sprite.get(), sprites[c.day - 1].get());
        EXPECT_TRUE(window->textReward->gameObject().activeSelf());
        EXPECT_EQ(window->textReward->text, "You won the prize of day " + std::to_string(c.day));
        EXPECT_FALSE(shown(window->AllRewardParent));
        EXPECT_FALSE(shown(window->Reward2x));
        for (GameObject* picture : {window->Jeep1.get(), window->jeep2.get(), window->jeep3.get()})
            EXPECT_EQ(picture->activeSelf(), picture->name() == c.picture) << picture->name();
        window->Jeep1->setActive(false);
        window->jeep2->setActive(false);
        window->jeep3->setActive(false);
    }
    // A vehicle prize on another day shows no picture.
    calendar->rewards[0].reward = 1;
    offerDay(1);
    reopen();
    window->buttonClaim->click();
    ASSERT_TRUE(shown(window->panelReward));
    EXPECT_FALSE(shown(window->Jeep1) || shown(window->jeep2) || shown(window->jeep3));
}

TEST_F(DailyWindowTest, ACoinPrizeCountsUpOffersTheDoubleAndCelebratesHalfASecondLater) {
    for (auto* o : {&window->Jeep1, &window->jeep2, &window->jeep3}) (*o)->setActive(true);
    offerDay(2);
    open();
    window->buttonClaim->click();

    EXPECT_TRUE(shown(window->panelReward));
    EXPECT_FALSE(shown(window->paneldailyReward));
    EXPECT_FALSE(window->textReward->gameObject().activeSelf());
    EXPECT_TRUE(shown(window->AllRewardParent));
    EXPECT_EQ(window->Statments->text, "You won the prize of day 2");
    EXPECT_FALSE(shown(window->Jeep1) || shown(window->jeep2) || shown(window->jeep3));
    EXPECT_TRUE(shown(window->Reward2x));
    EXPECT_EQ(window->currentRewardPrice, 2000);
    EXPECT_EQ(counter->reward, 2000) << "the counter was started with the prize";

    seconds(0.45);
    EXPECT_FALSE(effect->activeSelf());
    seconds(0.1);
    EXPECT_TRUE(effect->activeSelf());
    seconds(1);
    EXPECT_EQ(window->rewardCounter->text, "2000");
}

TEST_F(DailyWindowTest, TheDoubleVideoPaysTheCoinPrizeOnceAndClosesTheWindow) {
    PrefsManager::SetCoinsValue(500);
    offerDay(1);
    open();
    window->buttonClaim->click();
    ASSERT_EQ(window->currentRewardPrice, 1000);

    payDoubleVideo();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1500);
    EXPECT_FALSE(shown(window->dailyRewardPanel));
    payDoubleVideo();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1500) << "a second report for the same prize pays nothing";

    // The next coin prize may be doubled again.
    now += kDay;
    reopen();
    window->buttonClaim->click();
    ASSERT_EQ(window->currentRewardPrice, 2000);
    payDoubleVideo();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 3500);
}

TEST_F(DailyWindowTest, ClosingThePopUpClosesTheWindowUnlessKeptOpen) {
    for (bool keepOpen : {false, true}) {
        SCOPED_TRACE(keepOpen);
        calendar->keepOpen = keepOpen;
        offerDay(4);
        if (!root->activeSelf()) open();
        reopen();
        window->buttonClaim->click();
        ASSERT_TRUE(shown(window->panelReward));
        const int before = clicks();

        window->buttonCloseReward->click();
        frame();
        EXPECT_FALSE(shown(window->panelReward));
        EXPECT_EQ(shown(window->dailyRewardPanel), keepOpen);
        EXPECT_EQ(shown(window->paneldailyReward), keepOpen) << "a window kept open shows its days";
        EXPECT_EQ(clicks(), before + 1);
    }
    window->buttonClose->click();
    frame();
    EXPECT_FALSE(shown(window->dailyRewardPanel));
}

TEST_F(DailyWindowTest, AWindowWithoutItsPartsSaysWhatIsMissingAndDoesNotFail) {
    world->destroy(root);
    world->flushDestroyed();
    testsupport::LogCapture errors;
    GameObject* bare = world->createObject("Bare");
    auto* empty = bare->addComponent<DailyRewardsInterface>();
    frame();
    empty->OnClaimPrize(2);
    empty->Close2xReward();
    empty->OnEffect();
    EXPECT_TRUE(errors.hasLine({"/Bare", "buttonClaim is not set"})) << errors.text();
    EXPECT_TRUE(errors.hasLine({"/Bare", "no DailyRewards calendar"})) << errors.text();
    EXPECT_TRUE(errors.hasLine({"/Bare", "no prize for day 2"})) << errors.text();
    EXPECT_TRUE(errors.hasLine({"/Bare", "AllRewardParent has no child"})) << errors.text();
}

}  // namespace
