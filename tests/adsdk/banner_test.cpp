// Banners: load after the latency (on unscaled time), fill or fail by the fill rate, show unless
// hidden, refresh, clicks, destroy.

#include "ads_test_support.h"

namespace {

using adstest::Names;
namespace ads = platform::ads;

// Drives banner views through the fixture's network on simulated time. A test loads a view, steps
// the frames with runFor, runUntil or frame, and then reads two records: the journal, which holds
// what the game was told, and the network's creatives, which hold what is on the screen. The two
// are checked apart because they can differ, as when a hidden banner fills.
class AdsBanner : public adstest::AdsTest {};

TEST_F(AdsBanner, LoadsAfterTheLatencyThenShowsHidesAndGoesOnDestroy) {
    ads::BannerView banner("banner-unit", ads::AdSize::Banner, ads::AdPosition::Bottom);
    journal->watch(banner);
    banner.LoadAd(ads::AdRequest{});

    // Stops one frame short of the 0.5 s latency, so that a fill arriving a frame early would be
    // caught. The runUntil below adds just the missing frame.
    runUntil(0.5 - kFrame);
    EXPECT_TRUE(journal->notes.empty());
    EXPECT_FALSE(banner.isLoaded());
    EXPECT_TRUE(network->creatives().empty()) << "nothing shows before the fill";

    runUntil(0.5);
    // An assertion rather than an expectation, because notes[0] is read next.
    ASSERT_EQ(journal->names(), Names{"loaded"});
    EXPECT_NEAR(journal->notes[0].time, 0.5, 1e-9);
    EXPECT_TRUE(banner.isShowing());
    auto shown = network->creatives();
    // The count must hold before shown[0] is read. The rectangle checked below follows from the
    // screen with y running downwards: x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].format, ads::AdFormat::Banner);
    EXPECT_EQ(shown[0].unitId, "banner-unit");
    EXPECT_EQ(shown[0].text, "Haul more");
    // 320x50 at the bottom centre of the 1280x720 screen.
    EXPECT_EQ(shown[0].rect, (platform::Rect{480, 670, 320, 50}));

    // Hiding keeps the fill, so Show brings the creative back without another load. No frame runs
    // in between: both calls change the creatives at once.
    banner.Hide();
    EXPECT_TRUE(network->creatives().empty());
    banner.Show();
    EXPECT_EQ(network->creatives().size(), 1u);

    banner.Destroy();
    EXPECT_TRUE(banner.isDestroyed());
    EXPECT_TRUE(network->creatives().empty());
    // Neither call may revive the view. The 2 s that follow are four times the latency, so a load
    // that had started after all would show up in the journal.
    banner.LoadAd(ads::AdRequest{});
    banner.Show();
    runFor(2);
    EXPECT_EQ(journal->names(), Names{"loaded"}) << "a destroyed banner hears nothing more";
    EXPECT_TRUE(network->creatives().empty());
}

TEST_F(AdsBanner, TheLatencyRunsOnUnscaledTimeWhileTheGameIsPaused) {
    // At scale 0 the scaled clock stays at 0, and a latency counted on it would never end. The
    // load must still finish after 0.5 s of unscaled time.
    world->setTimeScale(0);
    ads::BannerView banner("u", ads::AdSize::Banner, ads::AdPosition::Top);
    journal->watch(banner);
    banner.LoadAd({});
    runFor(0.5);
    EXPECT_EQ(journal->names(), Names{"loaded"});
    EXPECT_EQ(world->clock().time, 0.0) << "scaled time stood still";
}

TEST_F(AdsBanner, TheFillRateDecidesBetweenLoadedAndNoFill) {
    struct Case {
        double percent;
        Names expected;
        bool shows;
    };
    // At 100 and 0 percent the outcome does not hang on chance, so one load for each is enough.
    for (const Case& c : {Case{100, {"loaded"}, true}, Case{0, {"failedToLoad:No fill"}, false}}) {
        SCOPED_TRACE(c.percent);
        ads::AdSettings s = testSettings();
        s.fillRatePercent = c.percent;
        // A network is started for each case, and the notes are cleared so that the second case
        // does not see the "loaded" of the first.
        start(s, true);
        journal->notes.clear();
        ads::BannerView banner("u", ads::AdSize::Banner, ads::AdPosition::Bottom);
        journal->watch(banner);
        banner.LoadAd({});
        runFor(1);
        EXPECT_EQ(journal->names(), c.expected);
        EXPECT_EQ(banner.isShowing(), c.shows);
        EXPECT_EQ(network->creatives().size(), c.shows ? 1u : 0u);
    }
    // Checked after both cases, when the 0 percent case has run. An empty inventory counts as
    // information, not as an error.
    EXPECT_TRUE(infos.contains("No fill")) << "a failure leaves a log line";
    EXPECT_TRUE(errors.empty());
}

TEST_F(AdsBanner, AHiddenBannerStaysHiddenWhenItsFillArrives) {
    ads::BannerView banner("u", ads::AdSize::Banner, ads::AdPosition::Bottom);
    // Hidden before any load. The fill must be kept (isLoaded is true) without undoing the hide.
    banner.Hide();
    banner.LoadAd({});
    runFor(1);
    EXPECT_TRUE(banner.isLoaded());
    EXPECT_FALSE(banner.isShowing());
    EXPECT_TRUE(network->creatives().empty());
}

TEST_F(AdsBanner, ARefreshThatFailsKeepsTheCreativeThatShows) {
    ads::BannerView banner("u", ads::AdSize::Banner, ads::AdPosition::Bottom);
    journal->watch(banner);
    banner.LoadAd({});
    runFor(1);
    ads::AdSettings s = testSettings();
    s.fillRatePercent = 0;
    // The settings change on the running network, so the banner keeps the creative from its first
    // load. Starting another network here would lose what the test is about.
    network->setSettings(s);
    banner.LoadAd({});
    runFor(1);
    EXPECT_EQ(journal->names(), (Names{"loaded", "failedToLoad:No fill"}));
    EXPECT_TRUE(banner.isShowing());
}

TEST_F(AdsBanner, AClickOpensAndClosesOnTheNextFrame) {
    ads::BannerView banner("u", ads::AdSize::Banner, ads::AdPosition::Bottom);
    journal->watch(banner);
    // A click needs a creative on the screen; without one clickBanner returns false and queues
    // nothing.
    EXPECT_FALSE(network->clickBanner(banner)) << "nothing to click before the fill";
    banner.LoadAd({});
    runFor(1);
    ASSERT_TRUE(network->clickBanner(banner));
    EXPECT_EQ(journal->names(), Names{"loaded"}) << "not inside the click";
    // One click queues both "opening" and "closed", and a single frame delivers them in that
    // order.
    frame();
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "closed"}));

    banner.Hide();
    EXPECT_FALSE(network->clickBanner(banner)) << "a hidden banner takes no clicks";
}

TEST_F(AdsBanner, DestroyDropsTheNotificationsStillQueued) {
    ads::BannerView banner("u", ads::AdSize::Banner, ads::AdPosition::Bottom);
    journal->watch(banner);
    banner.LoadAd({});
    runFor(1);
    // No frame runs between the click and Destroy, so both notifications of the click are still
    // waiting when the banner goes.
    network->clickBanner(banner);
    banner.Destroy();
    runFor(1);
    EXPECT_EQ(journal->names(), Names{"loaded"});
}

TEST_F(AdsBanner, AnInvalidSizeFailsToLoadWithAMessage) {
    // The adaptive size is asked for with a width of 0, which LoadAd has to refuse.
    ads::BannerView banner("u", ads::AdSize::anchoredAdaptive(0), ads::AdPosition::Bottom);
    journal->watch(banner);
    banner.LoadAd({});
    EXPECT_TRUE(journal->notes.empty());
    // One frame is enough: the refusal does not wait for the 0.5 s latency, yet it still arrives
    // outside LoadAd.
    frame();
    EXPECT_EQ(journal->names(), Names{"failedToLoad:Invalid ad size"});
    EXPECT_TRUE(errors.contains("invalid ad size"));
}

TEST_F(AdsBanner, BannersOfSeveralPositionsShowInTheOrderTheyWereMade) {
    ads::BannerView top("top", ads::AdSize::Leaderboard, ads::AdPosition::Top);
    ads::BannerView corner("corner", ads::AdSize::MediumRectangle, ads::AdPosition::BottomRight);
    // Loaded in the reverse of the order they were made, which tells creation order from load
    // order in the result.
    corner.LoadAd({});
    top.LoadAd({});
    runFor(1);
    const auto shown = network->creatives();
    // Both entries are read below. The top banner is centred, x = (1280 - 728) / 2 = 276; the
    // corner one sits at x = 1280 - 300 = 980 and y = 720 - 250 = 470.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].unitId, "top");
    EXPECT_EQ(shown[0].rect, (platform::Rect{276, 0, 728, 90}));
    EXPECT_EQ(shown[1].unitId, "corner");
    EXPECT_EQ(shown[1].rect, (platform::Rect{980, 470, 300, 250}));
}

}  // namespace
