// Interstitials: loaded -> shown -> closed (headless: 1 s after it opened; with a window: when
// the player closes it), the game held all the while and told of the opening and the close when
// it runs again; one show per load, showing what is not loaded.

#include "ads_test_support.h"

namespace {

using adstest::Names;
namespace ads = platform::ads;

// Follows an interstitial from load to close, both headless, where it closes by itself, and with a
// window, where closeShowingAd stands for the player. While the ad shows, the world's frames are
// held and the journal stays still; the queued notifications come with the first frame that runs
// afterwards. The tests therefore check the network's state at once and the journal a frame later.
class AdsInterstitial : public adstest::AdsTest {
protected:
    // An interstitial loaded and ready.
    std::unique_ptr<ads::InterstitialAd> loaded(const std::string& unit = "inter") {
        // Watched before the load, so each use adds a "loaded" to the journal and the callers'
        // expected lists begin with it. Waiting out the latency also moves the clock on by 0.5 s.
        auto ad = std::make_unique<ads::InterstitialAd>(unit);
        journal->watch(*ad);
        ad->LoadAd({});
        runFor(0.5);
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }
};

TEST_F(AdsInterstitial, HeadlessItOpensAndClosesOneSecondLater) {
    auto ad = loaded();
    // Taken right before Show, since the clock has already moved during the load; the times below
    // count from here.
    const double shownAt = now();
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "the fill is used up";
    EXPECT_TRUE(network->isFullScreenAdShowing());
    EXPECT_EQ(journal->names(), Names{"loaded"});

    EXPECT_TRUE(world->applicationPaused()) << "the ad covers the app";
    frame();
    EXPECT_TRUE(world->frameHeld());
    EXPECT_EQ(journal->names(), Names{"loaded"}) << "a paused app is told nothing";
    const auto shown = network->creatives();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].format, ads::AdFormat::Interstitial);
    EXPECT_TRUE(shown[0].hasCloseButton);
    // The card leaves 10 % each side; the close button sits in its top-right corner.
    EXPECT_EQ(shown[0].rect, (platform::Rect{128, 72, 1024, 576}));
    // The card ends at x = 128 + 1024 = 1152. The button is 48 wide and sits 8 inside that edge,
    // so x = 1152 - 48 - 8 = 1096, and y = 72 + 8 = 80.
    EXPECT_EQ(shown[0].closeButton, (platform::Rect{1096, 80, 48, 48}));

    // One frame before the second is up the ad must still show; the next step closes it.
    runUntil(shownAt + 1 - kFrame);
    EXPECT_TRUE(network->isFullScreenAdShowing());
    runUntil(shownAt + 1);
    EXPECT_FALSE(network->isFullScreenAdShowing()) << "closed on the real clock, in a held frame";
    EXPECT_TRUE(network->creatives().empty());
    EXPECT_FALSE(world->applicationPaused());
    EXPECT_EQ(journal->names(), Names{"loaded"});
    frame();
    EXPECT_FALSE(world->frameHeld());
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "closed"})) << "told as the game runs again";
    // The close happens at shownAt + 1 in a held frame, so the game hears of it one frame later.
    EXPECT_NEAR(journal->find("closed")->time, shownAt + 1 + kFrame, 1e-9);
}

TEST_F(AdsInterstitial, ShowingOneThatIsNotLoadedDoesNothing) {
    ads::InterstitialAd ad("inter");
    journal->watch(ad);
    // Covers two states that both refuse a show: no load asked for yet, and a load still under
    // way.
    ad.Show();  // never loaded
    frame();
    ad.LoadAd({});
    ad.Show();  // still loading
    runFor(0.2);
    EXPECT_TRUE(journal->notes.empty());
    EXPECT_FALSE(network->isFullScreenAdShowing());
    EXPECT_TRUE(network->creatives().empty());
    // Long enough for the load to end and for a remembered show to open and close, had either
    // early Show been kept.
    runFor(2);
    EXPECT_EQ(journal->names(), Names{"loaded"}) << "the load still ends; no show was queued";
    EXPECT_TRUE(errors.empty()) << "showing too early is not an error";
}

TEST_F(AdsInterstitial, EachLoadGivesOneShow) {
    auto ad = loaded();
    ad->Show();
    // Two seconds cover the one-second show and the frame that delivers its notifications.
    runFor(2);
    ASSERT_EQ(journal->names(), (Names{"loaded", "opening", "closed"}));
    ad->Show();
    runFor(2);
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "closed"})) << "shown once already";
    EXPECT_TRUE(infos.contains("shown already"));

    // The same object can be used again: a new load gives it one more show.
    ad->LoadAd({});
    runFor(0.5);
    ad->Show();
    runFor(2);
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "closed", "loaded", "opening", "closed"}));
}

TEST_F(AdsInterstitial, WithAWindowItWaitsForThePlayerToCloseIt) {
    // The second argument turns headless off, and with it the automatic close.
    start(testSettings(), false);
    auto ad = loaded();
    EXPECT_FALSE(network->closeShowingAd()) << "nothing shows yet";
    ad->Show();
    // Thirty times the headless delay, to prove that no timer closes the ad here.
    runFor(30);
    EXPECT_EQ(journal->names(), Names{"loaded"});
    EXPECT_TRUE(network->isFullScreenAdShowing());
    EXPECT_TRUE(world->frameHeld());

    EXPECT_TRUE(network->closeShowingAd());
    EXPECT_TRUE(network->creatives().empty()) << "the card goes at once";
    EXPECT_EQ(journal->names(), Names{"loaded"}) << "OnAdClosed is not called inside the close";
    frame();
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "closed"}));
}

TEST_F(AdsInterstitial, DestroyingItWhileItShowsClosesItWithoutNotifications) {
    auto ad = loaded();
    ad->Show();
    // No frame has run since Show, so the opening notification is still queued when the ad goes.
    ad->Destroy();
    EXPECT_FALSE(network->isFullScreenAdShowing());
    EXPECT_FALSE(world->applicationPaused()) << "nothing covers the app any more";
    EXPECT_TRUE(network->creatives().empty());
    runFor(2);
    EXPECT_EQ(journal->names(), Names{"loaded"}) << "the queued OnAdOpening is dropped too";
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(AdsInterstitial, OnlyOneFullScreenAdShowsAtATime) {
    // The first ad keeps its fill while the second one loads, so both are ready before either is
    // shown.
    auto first = loaded("first");
    auto second = loaded("second");
    first->Show();
    second->Show();
    EXPECT_TRUE(second->IsLoaded()) << "the refused show keeps its fill";
    runFor(2);
    EXPECT_EQ(journal->names(), (Names{"loaded", "loaded", "opening", "closed"}));
    // Needs no new load, because the refused attempt did not use up the fill. Its opening and
    // close raise the count from 4 notes to 6.
    second->Show();
    runFor(2);
    EXPECT_EQ(journal->names().back(), "closed");
    EXPECT_EQ(journal->names().size(), 6u);
}

}  // namespace
