// Rewarded videos: the reward is earned only when the video has played to its end (then,
// headless, the close 1 s later) and reaches the game, which the video holds, as it runs again
// after the close; closing early pays nothing; showing what is not loaded fails to show.

#include "ads_test_support.h"

namespace {

using adstest::Names;
namespace ads = platform::ads;

// Follows a rewarded video through its 3 s playback, the reward at its end and the close, headless
// and with a window. The game is held throughout, so progress is read from the log and the
// network's creatives, and the journal is checked only once the game runs again. A load must
// finish before each Show; the last test covers the states in which it has not.
class AdsRewarded : public adstest::AdsTest {
protected:
    // Returns a watched ad that is ready to show. The journal then holds "loaded" and the clock is
    // 0.5 s further on.
    std::unique_ptr<ads::RewardedAd> loaded() {
        auto ad = std::make_unique<ads::RewardedAd>("video");
        journal->watch(*ad);
        ad->LoadAd({});
        runFor(0.5);
        EXPECT_TRUE(ad->IsLoaded());
        return ad;
    }
};

TEST_F(AdsRewarded, HeadlessTheRewardIsEarnedAtTheEndAndTheCloseOneSecondLater) {
    auto ad = loaded();
    const double shownAt = now();
    ad->Show();
    runUntil(shownAt + 3 - kFrame);  // the video lasts 3 s in these tests
    // The log is the witness here, as the journal hears nothing while the video holds the game.
    EXPECT_TRUE(infos.contains("opens"));
    EXPECT_FALSE(infos.contains("the reward is earned"));
    runUntil(shownAt + 3);
    EXPECT_TRUE(infos.contains("the reward is earned"));
    // The close is due at 3 + 1 = 4 s after the show; one frame earlier the ad must still be up.
    runUntil(shownAt + 4 - kFrame);
    EXPECT_TRUE(network->isFullScreenAdShowing());
    EXPECT_TRUE(world->frameHeld()) << "the game is held all the while";
    EXPECT_EQ(journal->names(), Names{"loaded"}) << "and told nothing";
    runUntil(shownAt + 4);
    EXPECT_TRUE(network->creatives().empty());
    frame();
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "earned:Coins x5", "closed"}));
    // Opening, reward and close happened at 0, 3 and 4 s, yet the game hears of all three in the
    // same frame, the first it runs after the close. Only "loaded" came earlier.
    for (const adstest::Note& n : journal->notes) {
        if (n.what != "loaded") {
            EXPECT_NEAR(n.time, shownAt + 4 + kFrame, 1e-9) << n.what;
        }
    }
}

TEST_F(AdsRewarded, ClosingBeforeTheEndPaysNothing) {
    // The rule must hold in both modes, since they differ in how an ad ends. Each round gets its
    // own network and a cleared journal.
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        start(testSettings(), headless);
        journal->notes.clear();
        auto ad = loaded();
        ad->Show();
        // A tenth of a second before the 3 s are over: nearly watched still pays nothing.
        runFor(2.9);
        ASSERT_TRUE(network->closeShowingAd());
        // Leaves ample time for a reward or a second close that came late to show up.
        runFor(10);
        EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "closed"}));
    }
}

TEST_F(AdsRewarded, WithAWindowTheEndedVideoWaitsForThePlayerAndPaysOnce) {
    start(testSettings(), false);
    auto ad = loaded();
    ad->Show();
    // The video ends after 3 s, and then nothing closes it for 17 s. The reward is already earned,
    // as the countdown says, but stays queued until the game runs again.
    runFor(20);
    EXPECT_EQ(journal->names(), Names{"loaded"});
    const auto shown = network->creatives();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].countdown, "Reward earned");
    EXPECT_EQ(shown[0].secondsLeft, 0.0);
    EXPECT_EQ(shown[0].progress, 1.0f);
    network->closeShowingAd();
    runFor(1);
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "earned:Coins x5", "closed"}));
}

TEST_F(AdsRewarded, TheCountdownFollowsTheVideo) {
    auto ad = loaded();
    const double shownAt = now();
    ad->Show();
    struct Case {
        double at;
        const char* countdown;
        double secondsLeft;
        float progress;
    };
    // The countdown rounds the seconds left up: 2.5 gives "3 s" and 0.25 gives "1 s", so it does
    // not read 0 while the video plays. Progress is the time played over 3, for example 0.5 / 3 =
    // 1/6.
    for (const Case& c : {Case{0, "Reward in 3 s", 3, 0}, Case{0.5, "Reward in 3 s", 2.5, 1.0f / 6},
                          Case{1, "Reward in 2 s", 2, 1.0f / 3}, Case{2.75, "Reward in 1 s", 0.25, 2.75f / 3}}) {
        SCOPED_TRACE(c.at);
        // The cases share a single show and runUntil only moves forward, so their times must
        // ascend. The first one, at 0, reads the creative before any frame has passed.
        runUntil(shownAt + c.at);
        const auto shown = network->creatives();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].format, ads::AdFormat::Rewarded);
        EXPECT_EQ(shown[0].countdown, c.countdown);
        EXPECT_NEAR(shown[0].secondsLeft, c.secondsLeft, 1e-6);
        EXPECT_NEAR(shown[0].progress, c.progress, 1e-5);
        EXPECT_EQ(shown[0].rect, (platform::Rect{0, 0, 1280, 720}));
        // The video fills the screen, so the button sits 8 from its top-right corner: x = 1280 -
        // 48 - 8 = 1224.
        EXPECT_EQ(shown[0].closeButton, (platform::Rect{1224, 8, 48, 48}));
    }
}

TEST_F(AdsRewarded, ShowingWhatIsNotLoadedFailsToShowOnTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void(ads::RewardedAd&)> prepare;
        const char* message;
    };
    // Each entry brings a fresh ad into one state that refuses a show, paired with the message for
    // that state.
    const std::vector<Case> cases{
        {"never loaded", [](ads::RewardedAd&) {}, "The ad is not loaded"},
        {"loading", [](ads::RewardedAd& a) { a.LoadAd({}); }, "The ad is still loading"},
        {"shown already",
         [this](ads::RewardedAd& a) {
             a.LoadAd({});
             runFor(0.5);
             a.Show();
             // Covers the 3 s video, the headless close a second later and the frame that delivers
             // the events, so nothing of this show is left in the queue.
             runFor(5);
         },
         "The ad has been shown already; load it again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads::RewardedAd ad("video");
        c.prepare(ad);
        // Cleared and watched only after the preparation, so that the journal holds just what the
        // refused Show causes.
        journal->notes.clear();
        journal->watch(ad, "");
        ad.Show();
        EXPECT_TRUE(journal->notes.empty()) << "not inside Show";
        // A single frame, far shorter than the 0.5 s latency, so in the "loading" case no "loaded"
        // can mix in.
        frame();
        ASSERT_EQ(journal->names(), Names{std::string("failedToShow:") + c.message});
        EXPECT_FALSE(network->isFullScreenAdShowing());
    }
}

}  // namespace
