// The video-reward store: what the opening shows, how a paid video advances its offer and pays
// at the target, the offer numbering shared by buttons, keys and lists, and videos that pay with
// no open store.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_network_zel.h"
#include "ads/ads_ids_zel.h"
#include "ads/data.h"
#include "ads/rewarded_ads_controller.h"
#include "menu/store_script.h"
#include "platform/input/input.h"
#include "platform/packages/adsdk/ad_network_service.h"
#include "platform/store/store.h"
#include "platform/ui/ui_system.h"
#include "progress/prefs_manager.h"
#include "tests/menu/menu_parts_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::GameObject;

class VideoStoreTest : public menutest::MenuPartsFixture {
protected:
    void SetUp() override { Data::AdType = 0; }

    // The store panel, closed, with two offers: 3 videos for 700 coins, 5 for 1500.
    StoreScript* makeStore() {
        panel = world->createObject("Store");
        panel->setActive(false);
        store = panel->addComponent<StoreScript>();
        store->numberOfvideo = {3, 5};
        store->reward = {700, 1500};
        for (int k = 0; k < 2; ++k) {
            store->watchvideoCount.push_back(text(panel, "Progress" + std::to_string(k)));
            store->rewardText.push_back(text(panel, "Prize" + std::to_string(k)));
        }
        store->money = text(panel, "Money");
        store->cashtext = text(panel, "Cash");
        return store;
    }
    void open() {
        panel->setActive(true);
        frame();
    }
    // A paid video of the store's request code, as the ad service reports it.
    static void videoPaid() {
        Data::AdType = 6;
        Data::RewardedAdWatched();
    }
    std::string progress(size_t offer) const { return store->watchvideoCount[offer]->text; }
    static int counter(int no) { return platform::store().getInt("GetWatchVideo" + std::to_string(no), -1); }

    GameObject* panel = nullptr;
    StoreScript* store = nullptr;
};

TEST_F(VideoStoreTest, OpeningShowsEachOffersStoredProgressPrizeAndTheBalance) {
    PrefsManager::SetCoinsValue(450);
    platform::store().setInt("GetWatchVideo2", 4);
    platform::store().setInt("GetWatchVideo0", 2);  // no offer has number 0
    makeStore();
    open();
    EXPECT_EQ(StoreScript::instance.get(), store);
    EXPECT_EQ(progress(0), "0 / 3");
    EXPECT_EQ(progress(1), "4 / 5");
    EXPECT_EQ(store->rewardText[0]->text, "700");
    EXPECT_EQ(store->rewardText[1]->text, "1500");
    EXPECT_EQ(store->money->text, "450");
    PrefsManager::SetCoinsValue(900);
    frame();
    EXPECT_EQ(store->money->text, "900") << "the balance is shown every frame";
}

TEST_F(VideoStoreTest, AnOfferOfThreeVideosPaysAtTheThirdAndStartsAgain) {
    PrefsManager::SetCoinsValue(100);
    makeStore();
    open();
    {
        testsupport::LogCapture errors;  // no video controller in this world
        store->ShowRewardedAd(1);
    }
    EXPECT_EQ(store->CurrentVideoNo, 1);
    EXPECT_EQ(Data::AdType, 6);

    videoPaid();
    videoPaid();
    EXPECT_EQ(progress(0), "2 / 3");
    EXPECT_EQ(counter(1), 2);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100);

    videoPaid();
    EXPECT_EQ(progress(0), "0 / 3");
    EXPECT_EQ(counter(1), 0);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 800);
    EXPECT_EQ(store->money->text, "800");
    EXPECT_EQ(store->cashtext->text, "800");
    EXPECT_EQ(progress(1), "0 / 5") << "the other offer is untouched";
    EXPECT_EQ(counter(2), -1);

    // The counter survives the panel: the next visit's store goes on from it.
    videoPaid();
    resetScene();
    makeStore();
    open();
    EXPECT_EQ(progress(0), "1 / 3");
}

TEST_F(VideoStoreTest, AStoredCountAlreadyAtOrPastALoweredTargetPaysAtTheNextVideo) {
    platform::store().setInt("GetWatchVideo1", 4);
    makeStore();
    open();
    EXPECT_EQ(progress(0), "4 / 3");
    store->CurrentVideoNo = 1;
    videoPaid();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 700);
    EXPECT_EQ(progress(0), "0 / 3");
}

TEST_F(VideoStoreTest, AVideoPaidWithNoOpenStoreCountsNothing) {
    makeStore();
    open();
    store->CurrentVideoNo = 1;

    testsupport::LogCapture errors;
    panel->setActive(false);  // closed while the video played
    videoPaid();
    EXPECT_EQ(counter(1), -1);
    EXPECT_TRUE(errors.contains("closed")) << errors.text();

    world->destroy(panel);  // the menu left
    frame();
    EXPECT_FALSE(StoreScript::instance);
    videoPaid();
    EXPECT_EQ(counter(1), -1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_TRUE(errors.contains("no StoreScript")) << errors.text();
}

TEST_F(VideoStoreTest, AButtonForAnOfferThatIsNotThereAsksForNoVideo) {
    makeStore();
    open();
    testsupport::LogCapture errors;
    for (int no : {0, 3}) {
        store->ShowRewardedAd(no);
        EXPECT_EQ(Data::AdType, 0) << "offer " << no;
        EXPECT_EQ(store->CurrentVideoNo, 0) << "offer " << no;
    }
    EXPECT_TRUE(errors.contains("no offer 0")) << errors.text();
    EXPECT_TRUE(errors.contains("no offer 3")) << errors.text();
}

// The offer button through the ad service: the video plays, pays and advances that same offer.
class VideoStoreAdsTest : public VideoStoreTest {
protected:
    void SetUp() override {
        VideoStoreTest::SetUp();
        platform::ads::AdSettings settings;
        settings.loadLatencySeconds = 0.5;
        settings.videoSeconds = 3;
        platform::ads::AdNetworkService::install(*world, settings, true);
        ui = std::make_unique<platform::UISystem>(*world, input);
        GameObject* ads = world->createDetached("AdService");
        ads->addComponent<AdsIds_Zel>()->networkRewarded = "rewarded-unit";
        ads->addComponent<AdNetwork_Zel>();
        GameObject* controller = world->createDetached("Rewarded");
        controller->addComponent<RewardedAdsController>();
        world->attachToScene(std::vector<GameObject*>{ads, controller});
        world->flushStarts();
    }
    void TearDown() override {
        VideoStoreTest::TearDown();
        ui.reset();
    }
    platform::Input input{*world};
    std::unique_ptr<platform::UISystem> ui;
};

TEST_F(VideoStoreAdsTest, TheSecondOffersButtonAdvancesTheSecondOffer) {
    makeStore();
    open();
    seconds(0.6);  // the video has loaded
    store->ShowRewardedAd(2);
    seconds(5);  // watched to its end, closed, paid
    EXPECT_EQ(counter(2), 1);
    EXPECT_EQ(progress(1), "1 / 5");
    EXPECT_EQ(counter(1), -1);
    EXPECT_EQ(progress(0), "0 / 3");
}

}  // namespace
