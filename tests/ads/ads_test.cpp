// The game's advertising: the ad service's life cycle of banners, interstitials and rewarded
// videos, the reward router by request code, the rectangle-banner panels and the probe.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ads/ad_network_zel.h"
#include "ads/ads_ids_zel.h"
#include "ads/check_internet_ping_zel.h"
#include "ads/data.h"
#include "ads/rect_banner_manager.h"
#include "ads/rewarded_ad_button.h"
#include "ads/rewarded_ads_controller.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/packages/adsdk/ad_network_service.h"
#include "platform/store/store.h"
#include "platform/system/app_settings.h"
#include "platform/ui/toast.h"
#include "platform/ui/ui_system.h"
#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"

namespace {

using platform::GameObject;

// Sets up a headless ad service and a UI system but no ad objects. Tests call startServices
// themselves, so one can change the service's settings before the first ads are requested. The
// waits below are built on three times: 0.5 s to load, 3 s of video, and 1 s until a headless ad
// closes.
class AdsTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        platform::ads::AdSettings settings;
        settings.loadLatencySeconds = 0.5;
        settings.videoSeconds = 3;
        service = &platform::ads::AdNetworkService::install(*world, settings, true);
        ui = std::make_unique<platform::UISystem>(*world, input);
        // The request code is static and would otherwise carry over from the test before.
        Data::AdType = 0;
    }
    void TearDown() override {
        GameWorldFixture::TearDown();
        // The UI system stays alive through the base teardown and is released only after it.
        ui.reset();
    }
    // The start-up scene's ad objects: ids and service on one object, the controller, the router.
    void startServices() {
        // Both objects are built detached, so the unit ids are filled in before the components
        // join the scene. flushStarts then runs the starts, which request the ads, so the ad
        // pointers can be read as soon as this returns.
        GameObject* ads = world->createDetached("AdService");
        auto* ids = ads->addComponent<AdsIds_Zel>();
        ids->networkBanner = "banner-unit";
        ids->networkInterstitial = "interstitial-unit";
        ids->networkRewarded = "rewarded-unit";
        ids->networkRectBanner = "rect-unit";
        ads->addComponent<AdNetwork_Zel>();
        GameObject* controller = world->createDetached("Rewarded");
        controller->addComponent<RewardedAdsController>();
        world->attachToScene(std::vector<GameObject*>{ads, controller});
        world->flushStarts();
    }
    platform::Input input{*world};
    std::unique_ptr<platform::UISystem> ui;
    platform::ads::AdNetworkService* service = nullptr;
};

TEST_F(AdsTest, StartRequestsBannerInterstitialAndVideoWithTheSceneIds) {
    startServices();
    EXPECT_EQ(AdNetwork_Zel::bannerID, "banner-unit");
    ASSERT_TRUE(AdNetwork_Zel::bannerView && AdNetwork_Zel::interstitial &&
                AdNetwork_Zel::rewardedAd);
    EXPECT_FALSE(AdNetwork_Zel::interstitial->IsLoaded()) << "loads take their latency";
    // Just past the 0.5 s load latency; the other waits of 0.6 s have the same reason.
    seconds(0.6);
    EXPECT_TRUE(AdNetwork_Zel::bannerView->isShowing()) << "a banner shows itself when loaded";
    EXPECT_TRUE(AdNetwork_Zel::interstitial->IsLoaded());
    EXPECT_TRUE(AdNetwork_Zel::rewardedAd->IsLoaded());
}

TEST_F(AdsTest, ARequestedBannerReplacesTheOldOne) {
    startServices();
    seconds(0.6);
    platform::ads::BannerView* old = AdNetwork_Zel::bannerView.get();
    AdNetwork_Zel::RequestBanner();
    EXPECT_NE(AdNetwork_Zel::bannerView.get(), old);
    seconds(0.6);
    EXPECT_TRUE(AdNetwork_Zel::bannerView->isShowing());
    AdNetwork_Zel::HideBanner();
    seconds(0.1);
    EXPECT_FALSE(AdNetwork_Zel::bannerView->isShowing());
}

// The ads are static members shared by all ad services, so a second service could replace them
// when it starts or drop them when it is destroyed. Comparing the pointers taken beforehand shows
// that the same ad objects survive both steps.
TEST_F(AdsTest, ASecondAdServiceLeavesTheFirstOnesAdsAlone) {
    startServices();
    seconds(0.6);
    platform::ads::BannerView* banner = AdNetwork_Zel::bannerView.get();
    platform::ads::InterstitialAd* interstitial = AdNetwork_Zel::interstitial.get();
    platform::ads::RewardedAd* video = AdNetwork_Zel::rewardedAd.get();

    // A later scene brings its own ad service: it wakes and starts, then goes with its scene.
    GameObject* second = world->createDetached("AdService");
    second->addComponent<AdNetwork_Zel>();
    world->attachToScene(second);
    world->flushStarts();
    seconds(0.6);
    EXPECT_EQ(AdNetwork_Zel::bannerView.get(), banner);
    EXPECT_EQ(AdNetwork_Zel::interstitial.get(), interstitial);
    EXPECT_EQ(AdNetwork_Zel::rewardedAd.get(), video);
    EXPECT_EQ(std::count(world->keepAliveRoots().begin(), world->keepAliveRoots().end(), second), 0)
        << "the second one does not keep itself alive";
    world->destroy(second);
    seconds(0.1);
    ASSERT_EQ(AdNetwork_Zel::rewardedAd.get(), video) << "and takes nothing with it";

    // The first one's ads still work.
    EXPECT_TRUE(AdNetwork_Zel::bannerView->isShowing());
    ASSERT_TRUE(AdNetwork_Zel::interstitial->IsLoaded());
    AdNetwork_Zel::ShowInterstitial();
    EXPECT_TRUE(service->isFullScreenAdShowing());
    seconds(1.2);
    EXPECT_NE(AdNetwork_Zel::interstitial.get(), interstitial) << "a fresh one after the close";
    world->createObject("VideoButton")->addComponent<RewardedAdButton>()->RewardedAd(1);
    // 3 s of video and 1 s until the headless close, with 0.2 s to spare for the reward to arrive.
    seconds(4.2);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
}

TEST_F(AdsTest, InterstitialIsRequestedAgainAfterItClosesAndAfterAFailedShow) {
    startServices();
    seconds(0.6);
    platform::ads::InterstitialAd* first = AdNetwork_Zel::interstitial.get();
    AdNetwork_Zel::ShowInterstitial();
    seconds(1.2);  // headless: closes a second after it opens
    EXPECT_NE(AdNetwork_Zel::interstitial.get(), first) << "a fresh one after the close";
    platform::ads::InterstitialAd* second = AdNetwork_Zel::interstitial.get();
    // The first ad closed about 1 s into the 1.2 s wait, so its replacement has had only about 0.2
    // s of its 0.5 s load. This show therefore fails, which is the second way to a new request.
    AdNetwork_Zel::ShowInterstitial();  // still loading: asks for another
    EXPECT_NE(AdNetwork_Zel::interstitial.get(), second);
}

TEST_F(AdsTest, WithNoFillNothingShowsAndVideoButtonsDoNothing) {
    platform::ads::AdSettings none = service->settings();
    none.fillRatePercent = 0;
    // Must come before startServices, because the starts already request ads and those requests
    // have to meet the zero fill rate.
    service->setSettings(none);
    startServices();
    seconds(1);
    EXPECT_FALSE(AdNetwork_Zel::bannerView->isShowing());
    EXPECT_FALSE(AdNetwork_Zel::rewardedAd->IsLoaded());
    GameObject* button = world->createObject("VideoButton");
    button->addComponent<RewardedAdButton>()->RewardedAd(1);
    seconds(5);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_EQ(Data::AdType, 1) << "the request code is written all the same";
}

TEST_F(AdsTest, AWatchedVideoPaysByCodeAndThenAFreshVideoLoads) {
    startServices();
    seconds(0.6);
    platform::ads::RewardedAd* first = AdNetwork_Zel::rewardedAd.get();
    world->createObject("VideoButton")->addComponent<RewardedAdButton>()->RewardedAd(1);
    // Ends between two events: the video is over at 3 s, but the headless close comes only at
    // about 4 s. The next wait takes the total to 4.2 s, past the close.
    seconds(3.2);  // the whole video
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0) << "the video holds the game until it closes";
    seconds(1.0);  // closed a second after its end; paid as the game runs again
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000);
    EXPECT_EQ(platform::Toast::text(), "Reward hase added");
    EXPECT_NE(AdNetwork_Zel::rewardedAd.get(), first);
    seconds(0.6);
    EXPECT_TRUE(AdNetwork_Zel::rewardedAd->IsLoaded());
}

TEST_F(AdsTest, ClosingAVideoEarlyPaysNothing) {
    startServices();
    seconds(0.6);
    world->createObject("VideoButton")->addComponent<RewardedAdButton>()->RewardedAd(1);
    // Half of the 3 s video, so the close below comes before the reward is earned.
    seconds(1.5);
    EXPECT_TRUE(service->isFullScreenAdShowing());
    service->closeShowingAd();
    // Runs on to 4.5 s in total, past the point near 4 s where an uninterrupted video would have
    // closed and paid, so a late payment would be seen too.
    seconds(3);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
}

// Calls the router directly, with no ad services and no video, so each result depends on the
// request code alone. Codes 0, 3 and 7 must neither pay nor log an error.
TEST_F(AdsTest, RouterPaysCoinsAndLeavesRewardsWithoutATargetUnpaid) {
    // Codes 6 and 8 pay into menu panels that are not there, code 4 into a complete panel that
    // is not open and code 5 into a level controller that is not there: the router names the
    // missing one, once, and changes nothing.
    struct Case {
        int code;
        int coins;
        const char* unresolved;  // the name the error line gives; null: no error
    };
    const Case cases[] = {
        {1, 1000, nullptr},
        {4, 0, "MoneyCounterAdd"},
        {5, 0, "no level controller"},
        {6, 0, "StoreScript"},
        {8, 0, "DailyRewardsInterface"},
        {0, 0, nullptr},
        {3, 0, nullptr},
        {7, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Clears the saved coins, or the 1000 paid for code 1 would still be counted in the cases
        // after it.
        platform::store().deleteAll();
        // Made anew for each case, so the count of exactly one error line covers that code alone.
        testsupport::LogCapture errors;
        Data::AdType = c.code;
        Data::RewardedAdWatched();
        EXPECT_EQ(PrefsManager::GetCoinsValue(), c.coins) << "code " << c.code;
        if (!c.unresolved) {
            EXPECT_TRUE(errors.lines.empty()) << "code " << c.code << ": " << errors.text();
            continue;
        }
        ASSERT_EQ(errors.lines.size(), 1u) << "code " << c.code << ": " << errors.text();
        EXPECT_TRUE(errors.contains(c.unresolved)) << errors.text();
    }
}

// A plain panel shows the banner while it is active and hides it when switched off; with isReverse
// set, it does the opposite. The first half tests the plain panel, the second the reversed one.
TEST_F(AdsTest, RectangleBannerFollowsItsPanelEitherWay) {
    startServices();
    seconds(0.1);
    GameObject* shows = world->createDetached("Shows");
    shows->addComponent<RectBannerManager>();
    world->attachToScene(shows);
    ASSERT_TRUE(AdNetwork_Zel::rectBannerView);
    seconds(0.6);
    EXPECT_TRUE(AdNetwork_Zel::rectBannerView->isShowing());
    shows->setActive(false);
    seconds(0.05);
    EXPECT_FALSE(AdNetwork_Zel::rectBannerView->isShowing());

    GameObject* hides = world->createDetached("Hides");
    // The flag is set while the object is still detached, so it is already in place when the panel
    // joins the scene and first acts on the banner.
    hides->addComponent<RectBannerManager>()->isReverse = true;
    world->attachToScene(hides);
    seconds(0.05);
    EXPECT_FALSE(AdNetwork_Zel::rectBannerView->isShowing());
    // The reversed panel hides the banner as it appears and once more shortly after. This show
    // falls between the two, about 0.05 s in, and the check 0.1 s later finds the banner hidden
    // again.
    AdNetwork_Zel::RectbannerShow();  // something shows it again meanwhile ...
    seconds(0.1);
    EXPECT_FALSE(AdNetwork_Zel::rectBannerView->isShowing())
        << "... and the second hide catches it";
    hides->setActive(false);
    seconds(0.05);
    EXPECT_TRUE(AdNetwork_Zel::rectBannerView->isShowing());
}

// A probe that answers after a number of polls, or never.
class ScriptedProbe : public platform::net::PingProbe {
public:
    explicit ScriptedProbe(int pollsUntilAnswer) : left_(pollsUntilAnswer) {}
    platform::net::PingMethod method() const override { return platform::net::PingMethod::Tcp; }
    // Opens no connection and leaves the answer entirely to poll.
    Status start(const in_addr&, std::string&) override { return Status::Waiting; }
    Status poll(std::string&) override {
        // A negative count is left untouched, so the probe waits for ever and only the caller's
        // time-out can end the check.
        if (left_ < 0) return Status::Waiting;
        // Counts down before comparing: from 5 the polls leave 4, 3, 2, 1 and 0, so the fifth one
        // answers. A start of 1 or 0 answers on the first poll.
        return --left_ <= 0 ? Status::Answered : Status::Waiting;
    }

private:
    int left_;
};

class ProbeTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        platform::AppSettings settings;
        // The loopback address lets the unscripted check run without an outside network.
        settings.probeAddress = "127.0.0.1";
        platform::setAppSettings(settings);
        probe = world->createObject("Probe")->addComponent<CheckInternetPing_Zel>();
    }
    void TearDown() override {
        // The ping maker and the app settings outlive the fixture, so both are put back here;
        // otherwise later tests would get scripted pings and this address.
        CheckInternetPing_Zel::pingMaker = nullptr;
        platform::setAppSettings({});
        AdsTest::TearDown();
    }
    void scriptPings(int pollsUntilAnswer) {
        CheckInternetPing_Zel::pingMaker = [pollsUntilAnswer](const std::string& address,
                                                              platform::net::PingOptions o) {
            // Each ping gets a probe of its own, so pings that run side by side do not use up each
            // other's polls.
            return std::make_unique<platform::net::Ping>(
                address, o, std::make_unique<ScriptedProbe>(pollsUntilAnswer));
        };
    }
    CheckInternetPing_Zel* probe = nullptr;
    std::vector<bool> answers;
    CheckInternetPing_Zel::Callback record = [this](bool connected, const platform::net::Ping&) {
        answers.push_back(connected);
    };
};

// Does not call scriptPings, so the check goes through the real ping code to the loopback address.
TEST_F(ProbeTest, LoopbackAnswersOncePerCheck) {
    std::vector<std::string> pinged;
    probe->CheckInternetConnection([&](bool connected, const platform::net::Ping& ping) {
        answers.push_back(connected);
        // Adds the error text to the address only if there is one, so a failed ping shows its
        // cause in the comparison below.
        pinged.push_back(ping.address() + (ping.error().empty() ? "" : ": " + ping.error()));
    });
    seconds(2);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the loopback answers";
    EXPECT_EQ(pinged, std::vector<std::string>{"127.0.0.1"})
        << "the probe address, answered without an error";
    EXPECT_FALSE(probe->busy);
    EXPECT_FLOAT_EQ(probe->tempTime, 0);
}

TEST_F(ProbeTest, ASecondCheckWhileOneRunsIsDroppedAndNeverAnswers) {
    scriptPings(5);
    probe->CheckInternetConnection(record);
    EXPECT_TRUE(probe->busy);
    probe->CheckInternetConnection(record);
    seconds(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(probe->busy);
    probe->CheckPing("127.0.0.1", record);
    probe->CheckPing("127.0.0.1", record);  // explicit pings have no busy rule
    seconds(1);
    // One answer from the first check and one from each explicit ping; the dropped check adds
    // none, even after this further second.
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(ProbeTest, NoAnswerWithinTheTimeOutIsNotConnected) {
    scriptPings(-1);
    // Set before the check starts. The waits bracket the limit: at 0.45 s there is no answer yet,
    // and at 0.65 s the time-out has reported not connected and freed the probe.
    probe->timeOut = 0.5f;
    probe->CheckInternetConnection(record);
    seconds(0.45);
    EXPECT_TRUE(answers.empty());
    seconds(0.2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(probe->busy);
}

// Needs no fixture, as the layout helpers are called with plain numbers. The width is divided by
// the scale: 1000 / 2 gives 500, and 1281 / 2 = 640.5 is cut to 640.
TEST(BannerLayoutTest, AdaptiveWidthUsesTheSafeAreaUnlessItIsEmpty) {
    EXPECT_EQ(adaptiveBannerWidth(1000, 1280, 2.0f), 500);
    EXPECT_EQ(adaptiveBannerWidth(0, 1280, 2.0f), 640)
        << "a safe area of width 0 falls back to the screen";
    EXPECT_EQ(adaptiveBannerWidth(0, 1281, 2.0f), 640) << "truncated";
    EXPECT_EQ(toAdSize(BannerSize::MediumRectangle, 0, 1280, 1),
              platform::ads::AdSize::MediumRectangle);
    EXPECT_EQ(toAdPosition(BannerPosition::TopRight), platform::ads::AdPosition::TopRight);
}

}  // namespace
