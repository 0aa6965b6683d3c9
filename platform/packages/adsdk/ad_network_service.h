#pragma once
// AdNetworkService: the house ad network behind MobileAds and the ad objects. It owns what
// depends on the clock (loads that end after the latency, videos that play, headless closes),
// the notification queue and the creatives.
//
// Time: loads, videos and closes run on the real clock (Clock::realtime), so they go on while
// the game sits at time scale 0 under a panel, and while a full-screen ad holds the game.
//
// Notifications: everything the network tells the game (OnAdLoaded, OnAdOpening, ..., the end
// of MobileAds::Initialize) is queued and delivered on the main thread in the pollInput phase
// of the game's frames, never inside the call that caused it. In each pollInput the network
// first moves its clock (ending loads, videos, headless closes: their notifications join the
// queue), then delivers the queue in order; in a frame held by the application pause it
// delivers nothing, as a phone hands an app nothing while it is paused. Notifications queued
// while they are being delivered (a handler that shows the ad it was just told is loaded) wait
// for the next frame's pollInput. A handler may destroy or re-create its ad: the notifications
// still queued for a destroyed ad are dropped.
//
// Full-screen ads: one at a time. A shown one pauses the application (World::setApplication-
// Paused) until it closes or is destroyed: from the next frame the game is held, while the ad's
// clock, its close button and its drawing go on. With a window the player closes it
// (closeShowingAd, the close button); a headless run closes an interstitial 1 s after it
// opened and a rewarded video 1 s after its end, so scripts run unattended. A video earns its
// reward when it has played to its end; closing it earlier pays nothing. The game hears of the
// opening, the reward and the close in the first frame after the close.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/packages/adsdk/ad_creatives.h"
#include "platform/packages/adsdk/ad_settings.h"
#include "platform/packages/adsdk/ad_state.h"

namespace platform::ads {

class BannerView;

class AdNetworkService : public FrameSubsystem {
public:
    static constexpr double kHeadlessCloseDelay = 1.0;
    static constexpr const char* kNoFill = "No fill";

    // Joins the world's frame; the newest network alive is current().
    AdNetworkService(World& world, AdSettings settings = {}, bool headless = false);
    ~AdNetworkService() override;
    AdNetworkService(const AdNetworkService&) = delete;
    AdNetworkService& operator=(const AdNetworkService&) = delete;

    // A network the world owns (the game session's way).
    static AdNetworkService& install(World& world, AdSettings settings, bool headless);
    // The newest network alive; current() throws std::logic_error when there is none.
    static AdNetworkService& current();
    static AdNetworkService* currentOrNull();
    // The network of a world; null when it has none.
    static AdNetworkService* of(const World& world) { return world.findSubsystem<AdNetworkService>(); }

    World& world() const { return world_; }
    bool headless() const { return headless_; }
    const AdSettings& settings() const { return settings_; }
    // Applies to loads asked for from now on; restarts the fill decision from the new seed.
    void setSettings(const AdSettings& settings);

    // Runs `notice` at the next notification point. Safe from any thread.
    void post(std::function<void()> notice);
    size_t pendingNotifications() const;

    // ---- the creatives
    // What shows now, bottom first: visible banners in the order they were made, then the
    // full-screen ad.
    std::vector<Creative> creatives() const;
    bool isFullScreenAdShowing() const { return showing_.has_value(); }
    // What the close button does: closes the full-screen ad (OnAdClosed follows). A video
    // closed before its end pays nothing. False when none shows.
    bool closeShowingAd();
    // What a click on a banner does: it opens its (offline, empty) landing and returns at
    // once: OnAdOpening then OnAdClosed. False when the banner does not show.
    bool clickBanner(const BannerView& banner);
    // The widgets, when the world has a UI system.
    const CreativeLayer& layer() const { return layer_; }

    void pollInput() override;
    void afterUpdate() override;

    // ---- used by the ad objects
    std::shared_ptr<detail::AdState> attach(AdFormat format, std::string unitId);
    void detach(detail::AdState& ad);
    void requestLoad(const std::shared_ptr<detail::AdState>& ad);
    // True when it shows; otherwise `why` tells the reason.
    bool showFullScreen(const std::shared_ptr<detail::AdState>& ad, std::string& why);
    void postHook(const std::shared_ptr<detail::AdState>& ad, std::function<void(const detail::AdHooks&)> call);

private:
    struct Notice {
        std::shared_ptr<detail::AdState> ad;  // null: not about one ad
        std::function<void(const detail::AdHooks&)> hook;
        std::function<void()> plain;
    };
    struct Showing {
        std::shared_ptr<detail::AdState> ad;
        double openedAt = 0;
        bool videoEnded = false;
        double endedAt = 0;
        double videoSeconds = 0;  // the settings at the time it opened
        Reward reward;
    };

    double now() const { return world_.clock().realtime; }
    // Loads, video ends and headless closes fall due by the clock's one rule.
    bool reached(double due) const { return Clock::reached(now(), due, world_.clock().unscaledDeltaTime); }
    void endDueLoads();
    void noteVideoEnd();
    void advanceShowing();
    void close();
    void deliver();
    void syncWidgets();
    bool clickBanner(int adId);
    Vec2 screen() const;

    World& world_;
    AdSettings settings_;
    bool headless_;
    Random fill_;
    uint64_t loadSequence_ = 0;
    int nextId_ = 1;
    std::vector<std::shared_ptr<detail::AdState>> ads_;
    std::optional<Showing> showing_;
    mutable std::mutex queueMutex_;
    std::vector<Notice> queue_;
    // Widget callbacks hold this weakly: they may outlive the network in a world torn down late.
    std::shared_ptr<AdNetworkService*> self_;
    CreativeLayer layer_;
};

}  // namespace platform::ads
