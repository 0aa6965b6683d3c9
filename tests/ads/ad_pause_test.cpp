// A full-screen ad pauses the game as a phone pauses an app under it: no physics, hooks,
// routines or delayed calls, the music held, until the ad closes; so a revive video cannot
// race the revive offer's own countdown, and the countdown goes on after the close.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "ads/ad_network_zel.h"
#include "ads/ads_ids_zel.h"
#include "ads/data.h"
#include "ads/rewarded_ads_controller.h"
#include "app/game/game_types.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/packages/adsdk/ad_network_service.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/store.h"
#include "platform/ui/toast.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::GameObject;
using platform::Routine;

// A revive offer as the fail flow makes one: a bar that drains on the game's real time and a
// real-time wait for the end of the offer, and a button asking for the revive video (code 5).
class TestReviveOffer : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TestReviveOffer>& t) { t.op("WatchVideo", &TestReviveOffer::WatchVideo); }
    static constexpr float kOfferSeconds = 7.7f;
    float fill = 1;  // drains by 0.13 a second
    bool drained = false;
    bool expired = false;  // the offer's real-time wait ran out
    int rewards = 0;
    float fillAtReward = -1;
    bool expiredAtReward = false;

    void start() override { startRoutine(offer()); }
    void update() override {
        if (drained) return;
        fill -= 0.13f * platform::Time::unscaledDeltaTime();
        drained = fill <= 0;
    }
    void WatchVideo() {
        Data::AdType = 5;
        platform::Ref<TestReviveOffer> self(this);
        AdNetwork_Zel::rewardedAd->OnUserEarnedReward += [self](const platform::ads::Reward&) {
            if (TestReviveOffer* o = self.get()) {
                ++o->rewards;
                o->fillAtReward = o->fill;
                o->expiredAtReward = o->expired;
            }
        };
        RewardedAdsController::Instance->ShowRewardedAd();
    }

private:
    Routine offer() {
        co_await platform::WaitForRealSeconds{kOfferSeconds};
        expired = true;
    }
};

// What the game does with its time: per-frame and per-step hooks, a routine on scaled time
// and a delayed call that calls itself again.
class TestGameClock : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TestGameClock>& t) { t.op("Tick", &TestGameClock::Tick); }
    int updates = 0, lateUpdates = 0, steps = 0, routineTicks = 0, calls = 0;
    void start() override {
        startRoutine(ticks());
        invoke("Tick", 0.25f);
    }
    void update() override { ++updates; }
    void lateUpdate() override { ++lateUpdates; }
    void fixedUpdate() override { ++steps; }
    void Tick() {
        ++calls;
        invoke("Tick", 0.25f);
    }
    int total() const { return updates + lateUpdates + steps + routineTicks + calls; }

private:
    Routine ticks() {
        for (;;) {
            co_await platform::WaitForSeconds{0.1f};
            ++routineTicks;
        }
    }
};

void registerTestTypes() {
    auto& r = platform::registry();
    if (!r.beginModule("adpausetest")) return;
    r.component<TestReviveOffer>("TestReviveOffer");
    r.component<TestGameClock>("TestGameClock");
}

class AdPauseTest : public testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        registerGameTypes();
        registerTestTypes();
        platform::log::setStderrEnabled(false);
        platform::setStore(platform::Store::inMemory());
        ui = std::make_unique<platform::UISystem>(world, input);  // before the network, as in the game
        auto backend = std::make_unique<platform::RecordingBackend>(8000);
        recording = backend.get();
        audio = std::make_unique<platform::AudioSystem>(world, std::move(backend));
        physics = std::make_unique<platform::PhysicsWorld>(world);
        Data::AdType = 0;
    }
    void TearDown() override {
        world.clearScene();
        for (auto* root : std::vector<GameObject*>(world.keepAliveRoots())) world.destroy(root);
        world.flushDestroyed();
        platform::log::setStderrEnabled(true);
    }
    // The start-up scene's ad services on the ad network; `headless` closes ads by itself.
    void startServices(bool headless) {
        platform::ads::AdSettings settings;
        settings.loadLatencySeconds = 0.5;
        settings.videoSeconds = 15;  // longer than the revive offer
        network = &platform::ads::AdNetworkService::install(world, settings, headless);
        GameObject* ads = world.createDetached("AdService");
        auto* ids = ads->addComponent<AdsIds_Zel>();
        ids->networkInterstitial = "interstitial-unit";
        ids->networkRewarded = "rewarded-unit";
        ads->addComponent<AdNetwork_Zel>();
        GameObject* controller = world.createDetached("Rewarded");
        controller->addComponent<RewardedAdsController>();
        world.attachToScene(std::vector<GameObject*>{ads, controller});
        world.flushStarts();
        frames(36);  // the ads load
        ASSERT_TRUE(AdNetwork_Zel::rewardedAd->IsLoaded());
    }
    TestReviveOffer* openOffer() {
        auto* offer = world.createObject("ReviewPanel")->addComponent<TestReviveOffer>();
        world.flushStarts();
        return offer;
    }
    void frame() { world.runFrame(kFrame); }
    void frames(int n) {
        for (int k = 0; k < n; ++k) frame();
    }
    void tap(platform::Vec2 at) {
        input.pointerEvent(1, at, true);
        frame();
        input.pointerEvent(1, at, false);
        frame();
    }
    std::vector<std::string> musicChanges() const {
        std::vector<std::string> out;
        for (const platform::AudioEvent& e : recording->events())
            if (e.clip == "tune" && (e.kind == platform::AudioEvent::Kind::Pause || e.kind == platform::AudioEvent::Kind::UnPause))
                out.push_back(platform::toString(e.kind));
        return out;
    }

    platform::World world;
    platform::Input input{world};
    std::unique_ptr<platform::UISystem> ui;
    std::unique_ptr<platform::AudioSystem> audio;
    std::unique_ptr<platform::PhysicsWorld> physics;
    platform::RecordingBackend* recording = nullptr;
    platform::ads::AdNetworkService* network = nullptr;
};

TEST_F(AdPauseTest, AReviveVideoPaysWhileTheOfferStillRunsAndTheOfferGoesOnAfterTheClose) {
    startServices(true);
    TestReviveOffer* offer = openOffer();
    frames(120);  // two seconds of the offer
    const float fillBefore = offer->fill;
    EXPECT_NEAR(fillBefore, 1 - 0.26f, 1e-4);
    offer->WatchVideo();
    ASSERT_TRUE(network->isFullScreenAdShowing());

    frames(16 * 60);  // the 15 s video and the headless close a second after its end
    EXPECT_FALSE(network->isFullScreenAdShowing()) << "closed on the real clock";
    EXPECT_EQ(offer->rewards, 0) << "the game hears nothing while the video holds it";
    EXPECT_FLOAT_EQ(offer->fill, fillBefore) << "the bar stood still under the video";
    EXPECT_FALSE(offer->expired);

    frame();
    ASSERT_EQ(offer->rewards, 1);
    EXPECT_FLOAT_EQ(offer->fillAtReward, fillBefore) << "paid before the bar moved on";
    EXPECT_FALSE(offer->expiredAtReward);
    EXPECT_EQ(Data::AdType, 5);
    EXPECT_EQ(platform::Toast::text(), "Reward hase added") << "the reward went through the router";

    // 5.7 s of the offer were left when the video opened; the first of them has just run.
    frames(340);
    EXPECT_FALSE(offer->expired);
    frame();
    EXPECT_TRUE(offer->expired) << "the offer ends 7.7 s of game time after it opened";
}

TEST_F(AdPauseTest, AVideoClosedEarlyByItsButtonPaysNothingAndTheOfferGoesOn) {
    startServices(false);
    TestReviveOffer* offer = openOffer();
    frames(120);
    const float fillBefore = offer->fill;
    offer->WatchVideo();
    frames(5 * 60);
    ASSERT_TRUE(network->isFullScreenAdShowing());
    const platform::Rect close = network->creatives().back().closeButton;
    tap(close.center());  // through the UI's pointer routing, in frames the video holds
    EXPECT_FALSE(network->isFullScreenAdShowing());
    EXPECT_FLOAT_EQ(offer->fill, fillBefore);

    frames(2 * 60);
    EXPECT_EQ(offer->rewards, 0);
    EXPECT_NEAR(offer->fill, fillBefore - 0.26f, 1e-3) << "the bar drains again after the close";
    frames(3 * 60 + 41);
    EXPECT_FALSE(offer->expired);
    frame();
    EXPECT_TRUE(offer->expired);
}

TEST_F(AdPauseTest, PhysicsRoutinesDelayedCallsAndMusicAreHeldUnderTheAd) {
    startServices(true);
    GameObject* crate = world.createObject("Crate");
    crate->transform().setPosition({0, 50, 0});
    crate->addComponent<platform::BoxCollider>();
    crate->addComponent<platform::Rigidbody>();
    auto* clock = world.createObject("Clock")->addComponent<TestGameClock>();
    platform::ClipSamples samples;
    samples.rate = 8000;
    samples.channels = 1;
    samples.data.assign(8000 * 30, 0.5f);
    platform::AudioClip tune("tune", std::move(samples));
    auto* music = world.createObject("Music")->addComponent<platform::AudioSource>();
    music->clip = &tune;
    music->loop = true;
    music->Play();
    frames(30);
    ASSERT_GT(clock->routineTicks, 0);
    ASSERT_GT(clock->calls, 0);

    const float y = crate->transform().position().y;
    const int counted = clock->total();
    const int updates = clock->updates;
    const float played = music->time();
    const int64_t gameFrames = world.clock().frameCount;
    const double scaled = world.clock().time;
    AdNetwork_Zel::ShowInterstitial();
    ASSERT_TRUE(network->isFullScreenAdShowing());
    frames(59);
    EXPECT_FLOAT_EQ(crate->transform().position().y, y) << "the body hangs where it was";
    EXPECT_EQ(clock->total(), counted) << "no update, step, routine or delayed call";
    EXPECT_FLOAT_EQ(music->time(), played) << "the music holds its place";
    EXPECT_EQ(musicChanges(), std::vector<std::string>{"pause"});
    EXPECT_EQ(world.clock().frameCount, gameFrames);
    EXPECT_EQ(world.clock().time, scaled);

    frame();  // a headless interstitial closes a second after it opened
    EXPECT_FALSE(network->isFullScreenAdShowing());
    frames(6);
    EXPECT_EQ(musicChanges(), (std::vector<std::string>{"pause", "unpause"}));
    EXPECT_NEAR(music->time(), played + 6 * kFrame, 1e-4);
    EXPECT_LT(crate->transform().position().y, y) << "it falls on";
    EXPECT_EQ(clock->updates, updates + 6);
    EXPECT_NEAR(world.clock().time, scaled + 6 * kFrame, 1e-9) << "game time goes on from where it stopped";
}

}  // namespace
