// When notifications arrive: on the main thread, inside the poll of a frame the game runs (not
// one a full-screen ad holds), never inside the call that caused them, in order; and what
// handlers may do (destroy, re-create, show, throw).

#include "ads_test_support.h"

namespace {

using adstest::Names;
namespace ads = platform::ads;

// Checks when and in what order events reach their handlers. Calls on ads and on the network only
// queue notifications; the poll of a frame the game runs hands them out, so the tests act, step a
// frame and then read the journal. Further tests let handlers destroy, replace or show ads, and
// take the network away while ads still exist.
class AdsNotifications : public adstest::AdsTest {};

// Watches which frame phase a notification arrives in: it notes the frame's update.
class UpdateMarker : public platform::Component {
public:
    // -1 stands for no update yet. It also fits the check on frame numbers for a notification that
    // arrives in frame 0.
    int64_t lastUpdateFrame = -1;
    // Held frames do not advance frameCount, so this number stays comparable with the frames noted
    // in the journal.
    void update() override { lastUpdateFrame = world().clock().frameCount; }
};

TEST_F(AdsNotifications, NoneRunsInsideTheCallThatCausedItAndAllArriveInAFramePollOnTheMainThread) {
    ads::AdSettings s = testSettings();
    s.loadLatencySeconds = 0;  // the quickest a load can end: still not inside LoadAd
    start(s, true);
    auto* marker = world->createObject("Marker")->addComponent<UpdateMarker>();
    // Raised only while one of the wrapped calls below runs; a handler that sees it set was called
    // from inside that call.
    bool insideCall = false;
    std::vector<std::string> seenInside;
    std::vector<int64_t> updateFrameSeen;
    // Every handler added below ends up here. It notes the event if a call is in progress, and in
    // any case the last frame the marker updated in, giving one entry for each notification.
    auto check = [&](const std::string& what) {
        if (insideCall) seenInside.push_back(what);
        updateFrameSeen.push_back(marker->lastUpdateFrame);
    };
    ads::RewardedAd video("video");
    ads::InterstitialAd inter("inter");
    ads::BannerView banner("banner", ads::AdSize::Banner, ads::AdPosition::Bottom);
    journal->watch(video, "video.");
    journal->watch(inter, "inter.");
    journal->watch(banner, "banner.");
    // Taken by address so that the handlers are added to the ads' own events. The nine share a
    // signature without arguments; the two events with an argument get their own handlers below.
    for (auto* event : {&video.OnAdLoaded, &video.OnAdOpening, &video.OnAdClosed, &inter.OnAdLoaded,
                        &inter.OnAdOpening, &inter.OnAdClosed, &banner.OnAdLoaded, &banner.OnAdOpening,
                        &banner.OnAdClosed})
        *event += [&] { check("event"); };
    video.OnAdFailedToShow += [&](const std::string&) { check("failedToShow"); };
    video.OnUserEarnedReward += [&](const ads::Reward&) { check("earned"); };

    auto call = [&](auto fn) {
        insideCall = true;
        fn();
        insideCall = false;
    };
    // Nothing is loaded yet, so this queues the failure ahead of the three loads.
    call([&] { video.Show(); });  // fails to show
    call([&] { video.LoadAd({}); });
    call([&] { inter.LoadAd({}); });
    call([&] { banner.LoadAd({}); });
    // With zero latency one frame delivers four notes: the failed show and the three loads.
    frame();
    call([&] { video.Show(); });
    // Clicked while the video covers the app. The banner's two notifications queue behind the
    // video's opening and wait with it.
    call([&] { network->clickBanner(banner); });
    frame();
    EXPECT_EQ(journal->notes.size(), 4u) << "the video holds the game: nothing arrives";
    // The video is cut short, so "earned" is missing from the list below. Its close is queued
    // last, after the banner's pair.
    call([&] { network->closeShowingAd(); });  // closes the video early
    frame();
    call([&] { inter.Show(); });
    // One second for the interstitial to close in held frames, plus the frame in which the game
    // runs again and is told.
    runFor(1 + kFrame);  // headless, the interstitial closes after a second

    EXPECT_TRUE(seenInside.empty());
    EXPECT_EQ(journal->names(), (Names{"video.failedToShow:The ad is not loaded", "video.loaded", "inter.loaded",
                                       "banner.loaded", "video.opening", "banner.opening", "banner.closed",
                                       "video.closed", "inter.opening", "inter.closed"}));
    for (const adstest::Note& n : journal->notes) {
        SCOPED_TRACE(n.what);
        EXPECT_TRUE(n.inFrame);
        EXPECT_TRUE(n.onMainThread);
    }
    // Each arrived before the frame's updates: in the poll.
    ASSERT_EQ(updateFrameSeen.size(), journal->notes.size());
    // In frame N the marker still holds N - 1 when a handler runs, because the updates of frame N
    // come after the poll. Had a handler run after them, it would read N.
    for (size_t k = 0; k < updateFrameSeen.size(); ++k)
        EXPECT_EQ(updateFrameSeen[k], journal->notes[k].frame - 1) << journal->notes[k].what;
}

TEST_F(AdsNotifications, WhatAHandlerCausesArrivesInTheNextFrame) {
    ads::InterstitialAd ad("inter");
    ads::RewardedAd video("video");  // never loaded: showing it fails
    journal->watch(ad);
    journal->watch(video, "video.");
    // Runs inside the poll. The failure it causes is queued during that poll and must wait for the
    // next one, so handlers that cause events cannot keep a single poll going.
    ad.OnAdLoaded += [&] { video.Show(); };
    ad.LoadAd({});
    runFor(0.5);
    ASSERT_EQ(journal->names(), Names{"loaded"});
    const int64_t loadedFrame = journal->notes[0].frame;
    frame();
    ASSERT_EQ(journal->names(), (Names{"loaded", "video.failedToShow:The ad is not loaded"}));
    EXPECT_EQ(journal->notes[1].frame, loadedFrame + 1);
}

TEST_F(AdsNotifications, AFullScreenAdHoldsTheGameFromTheNextFrameUntilItCloses) {
    ads::InterstitialAd ad("inter");
    journal->watch(ad);
    ad.OnAdLoaded += [&] { ad.Show(); };  // shown from inside a frame
    ad.LoadAd({});
    runFor(0.5);
    ASSERT_EQ(journal->names(), Names{"loaded"});
    // Taken after the frame that loaded and showed the ad, as the base for counting the frames the
    // game runs.
    const int64_t frames = world->clock().frameCount;
    EXPECT_TRUE(world->applicationPaused());
    runFor(1 - kFrame);
    EXPECT_TRUE(network->isFullScreenAdShowing());
    EXPECT_EQ(world->clock().frameCount, frames) << "no frame of the game passed";
    frame();  // a second after it opened: closed, in a held frame
    EXPECT_FALSE(world->applicationPaused());
    EXPECT_EQ(journal->names(), Names{"loaded"});
    frame();
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening", "closed"}));
    // Only the delivering frame counts as one of the game's. The second before it went into held
    // frames: 59 from runFor(1 - kFrame) and 1 from the closing frame, 60 in all.
    EXPECT_EQ(world->clock().frameCount, frames + 1);
    EXPECT_EQ(world->clock().heldFrames, 60);
}

TEST_F(AdsNotifications, AHandlerMayDestroyAndRecreateItsAd) {
    std::unique_ptr<ads::InterstitialAd> ad;
    int made = 0;
    // A std::function, so that the close handler can call it again. The assignment to ad frees the
    // previous ad, from the second round on while that ad's own handler is still running.
    std::function<void()> make = [&] {
        ad = std::make_unique<ads::InterstitialAd>("inter");
        ++made;
        journal->watch(*ad, "#" + std::to_string(made) + ".");
        // Captures the variable, not the object, so it shows whichever ad is held at the time.
        ad->OnAdLoaded += [&] { ad->Show(); };
        // The next one is made inside this handler, which belongs to the ad being freed.
        ad->OnAdClosed += [&] {
            // Ends the chain at the third ad; without it each close would start another round.
            if (made == 3) return;
            make();
            ad->LoadAd({});
        };
        // Added after the handler that frees the ad. It must still run, which shows that raising
        // an event does not depend on the ad staying alive.
        ad->OnAdClosed += [&] { journal->note("second handler of the closed ad"); };
    };
    make();
    ad->LoadAd({});
    // A round takes about 1.5 s, 0.5 s to load and 1 s on the screen, so three rounds fit well
    // within 10 s.
    runFor(10);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(journal->names(),
              (Names{"#1.loaded", "#1.opening", "#1.closed", "second handler of the closed ad", "#2.loaded",
                     "#2.opening", "#2.closed", "second handler of the closed ad", "#3.loaded", "#3.opening",
                     "#3.closed", "second handler of the closed ad"}));
}

TEST_F(AdsNotifications, NotificationsQueuedForAnAdItsHandlerDestroyedAreDropped) {
    auto banner = std::make_unique<ads::BannerView>("u", ads::AdSize::Banner, ads::AdPosition::Bottom);
    journal->watch(*banner);
    // Frees the banner in the middle of delivery. The journal's handler was added first and so
    // still notes the "opening", while the "closed" queued behind it is dropped.
    banner->OnAdOpening += [&] { banner.reset(); };
    banner->LoadAd({});
    runFor(1);
    network->clickBanner(*banner);  // queues opening then closed
    frame();
    EXPECT_EQ(banner, nullptr);
    runFor(1);
    EXPECT_EQ(journal->names(), (Names{"loaded", "opening"}));
}

TEST_F(AdsNotifications, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    ads::InterstitialAd ad("inter");
    journal->watch(ad);
    ad.OnAdLoaded += [] { throw std::runtime_error("boom"); };
    // Added after the throwing handler, so it runs only if the exception is caught for each
    // handler on its own.
    ad.OnAdLoaded += [&] { journal->note("after"); };
    ad.LoadAd({});
    runFor(1);
    EXPECT_EQ(journal->names(), (Names{"loaded", "after"}));
    EXPECT_TRUE(errors.contains("OnAdLoaded handler failed: boom"));
}

TEST_F(AdsNotifications, HandlersCanBeRemovedByToken) {
    ads::InterstitialAd ad("inter");
    int calls = 0;
    // add returns the token that remove needs. The handlers count 1 and 10, so the total tells
    // which of them ran: 10 means only the second, 11 would mean both.
    const int token = ad.OnAdLoaded.add([&] { ++calls; });
    ad.OnAdLoaded += [&] { calls += 10; };
    EXPECT_EQ(ad.OnAdLoaded.count(), 2u);
    ad.OnAdLoaded.remove(token);
    ad.LoadAd({});
    runFor(1);
    EXPECT_EQ(calls, 10);
}

TEST_F(AdsNotifications, InitializeCompletesOnTheNextFrame) {
    int completed = 0;
    // The completion callback is deferred like the ads' notifications, and isInitialized turns
    // true only along with it.
    ads::MobileAds::Initialize([&] { ++completed; });
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(ads::MobileAds::isInitialized());
    frame();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(ads::MobileAds::isInitialized());
}

TEST_F(AdsNotifications, WithoutANetworkInitializeNeverCompletesAndAdsStayInert) {
    // Removed before the ad is made, so the ad has no network from the start. Its calls must
    // neither crash nor notify, and the log has to say why nothing happens.
    network.reset();
    int completed = 0;
    ads::MobileAds::Initialize([&] { ++completed; });
    ads::RewardedAd ad("video");
    journal->watch(ad);
    ad.LoadAd({});
    ad.Show();
    runFor(2);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(journal->notes.empty());
    EXPECT_TRUE(errors.contains("without an ad network"));
}

TEST_F(AdsNotifications, AnAdOutlivingItsNetworkStaysSafe) {
    auto ad = std::make_unique<ads::InterstitialAd>("inter");
    ad->LoadAd({});
    // Unlike the test above, the ad was made and began loading with a network, which then goes
    // away beneath it.
    network.reset();
    ad->Show();
    ad->LoadAd({});
    EXPECT_FALSE(ad->IsLoaded());
    // Destroys the ad after its network, so its destructor must cope with the network being gone.
    ad.reset();
    EXPECT_TRUE(errors.contains("has no ad network"));
}

TEST_F(AdsNotifications, ANetworkGoingWhileItsAdShowsLetsTheGameRunAgain) {
    ads::InterstitialAd ad("inter");
    ad.LoadAd({});
    runFor(0.5);
    ad.Show();
    frame();
    ASSERT_TRUE(world->frameHeld());
    // The network goes in the middle of a show. It must release its hold on the world, or the game
    // would stay paused with no ad left to close.
    network.reset();
    frame();
    EXPECT_FALSE(world->frameHeld()) << "nothing covers the app any more";
}

TEST_F(AdsNotifications, OtherSettingsAreStored) {
    EXPECT_TRUE(ads::MobileAds::iOSAppPauseOnBackground());
    ads::MobileAds::SetiOSAppPauseOnBackground(false);
    EXPECT_FALSE(ads::MobileAds::iOSAppPauseOnBackground());

    EXPECT_FALSE(ads::VideoAds::isInitialized());
    ads::VideoAds::Initialize("1234567", true);
    EXPECT_TRUE(ads::VideoAds::isInitialized());
    EXPECT_EQ(ads::VideoAds::gameId(), "1234567");
    EXPECT_TRUE(ads::VideoAds::testMode());
    // These settings do not belong to an ad or a network object, so they are put back by hand
    // here.
    ads::VideoAds::reset();
    EXPECT_FALSE(ads::VideoAds::isInitialized());
}

}  // namespace

namespace {

namespace ads = platform::ads;

// A game object holding an ad, the way the game's ad manager does.
class AdHolder : public platform::Component {
public:
    // Owned by the component, so the ad is destroyed when the world frees the object that holds
    // it.
    std::unique_ptr<ads::InterstitialAd> ad;
};

class AdsNetworkLifetime : public adstest::AdsTest {};

TEST_F(AdsNetworkLifetime, AnInstalledNetworkOutlivesTheObjectsThatHoldAds) {
    // The fixture's own network has to go first, so that current() has nothing to return and
    // throws.
    network.reset();
    EXPECT_THROW(ads::AdNetworkService::current(), std::logic_error);
    // An installed network is tied to the world: it is found through of() and as the current one,
    // and is not held by the fixture's pointer.
    ads::AdNetworkService& installed = ads::AdNetworkService::install(*world, testSettings(), true);
    EXPECT_EQ(ads::AdNetworkService::of(*world), &installed);
    EXPECT_EQ(&ads::AdNetworkService::current(), &installed);

    auto* holder = world->createObject("Holder")->addComponent<AdHolder>();
    holder->ad = std::make_unique<ads::InterstitialAd>("inter");
    holder->ad->LoadAd({});
    runFor(0.5);
    // Leaves the ad showing when the world goes, so its destructor has a running show to end and
    // needs the network to be still there.
    holder->ad->Show();
    frame();
    EXPECT_TRUE(installed.isFullScreenAdShowing());
    world.reset();  // the holder (and its ad) go first, then the network
    // The current pointer must be cleared as well, or later callers would reach a freed network.
    EXPECT_EQ(ads::AdNetworkService::currentOrNull(), nullptr);
}

}  // namespace
