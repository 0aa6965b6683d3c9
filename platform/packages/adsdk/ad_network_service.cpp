/*
 * Simulates an ad network inside the frame loop: ad objects ask for loads and shows, the clock
 * settles them, and the results go back as queued notices. requestLoad fixes a load's due time and
 * outcome, showFullScreen fills showing_, and pollInput moves both forward, runs the notices and
 * redraws the widgets. An ad's state is shared by its ad object, ads_, showing_ and the queued
 * notices, so it lasts as long as one of them needs it. The mutex guards queue_ alone; everything
 * else is used without a lock and belongs to the thread that runs the frames.
 */
#include "platform/packages/adsdk/ad_network_service.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/packages/adsdk/banner_view.h"
#include "platform/packages/adsdk/mobile_ads.h"
#include "platform/ui/ui_system.h"

namespace platform::ads {

namespace {

// The countdown shows whole seconds: 2.0000000001 s left still reads 2.
constexpr double kTimeEpsilon = 1e-9;

// Live networks in the order they were made, newest at the back. As a function-local static the
// list is built on first use, so a network made during static initialisation finds it ready.
std::vector<AdNetworkService*>& networks() {
    static std::vector<AdNetworkService*> list;
    return list;
}

std::string describe(const detail::AdState& ad) { return std::string(formatName(ad.format)) + " '" + ad.unitId + "'"; }

// Sizes resolve in dp and are then scaled to pixels. On a 1080x1920 screen at scale 3 the size
// resolves against 360x640 dp; a 320x50 dp result becomes 960x150 px, so Bottom puts it at x =
// (1080 - 960) / 2 = 60, y = 1920 - 150 = 1770.
Rect bannerRect(AdSize size, AdPosition position, Vec2 screen, float scale) {
    const Vec2 dp = size.resolve(screen / scale);
    const float w = dp.x * scale, h = dp.y * scale;
    const float left = 0, centreX = (screen.x - w) * 0.5f, right = screen.x - w;
    const float top = 0, centreY = (screen.y - h) * 0.5f, bottom = screen.y - h;
    switch (position) {
        case AdPosition::Top: return {centreX, top, w, h};
        case AdPosition::Bottom: return {centreX, bottom, w, h};
        case AdPosition::TopLeft: return {left, top, w, h};
        case AdPosition::TopRight: return {right, top, w, h};
        case AdPosition::BottomLeft: return {left, bottom, w, h};
        case AdPosition::BottomRight: return {right, bottom, w, h};
        case AdPosition::Center: return {centreX, centreY, w, h};
    }
    // Reached when the value matches no enumerator, for example one cast from an integer; it is
    // placed like Bottom.
    return {centreX, bottom, w, h};
}

// A close button in the top-right corner of `area`.
Rect closeButtonIn(const Rect& area, float scale) {
    // At scale 2 the button is 96 px wide with a 16 px inset, so in an area from x = 0 to 1080 it
    // starts at 1080 - 16 - 96 = 968.
    const float size = CreativeMetrics::kCloseButton * scale, inset = CreativeMetrics::kCloseInset * scale;
    return {area.x + area.width - inset - size, area.y + inset, size, size};
}

}  // namespace

// Members initialise in declaration order: settings_ comes before fill_, which reads its seed, and
// self_ before layer_, whose callbacks take weak pointers to it. Keep that order in the header.
// The network joins the list and the world last, when all its members exist.
AdNetworkService::AdNetworkService(World& world, AdSettings settings, bool headless)
    : world_(world),
      settings_(std::move(settings)),
      headless_(headless),
      fill_(settings_.seed),
      self_(std::make_shared<AdNetworkService*>(this)),
      layer_(world, CreativeLayer::Actions{
                        [weak = std::weak_ptr<AdNetworkService*>(self_)] {
                            if (auto self = weak.lock()) (*self)->closeShowingAd();
                        },
                        [weak = std::weak_ptr<AdNetworkService*>(self_)](int adId) {
                            if (auto self = weak.lock()) (*self)->clickBanner(adId);
                        }}) {
    networks().push_back(this);
    world_.addSubsystem(this);
}

// Leaves the frame first, then cuts the ads loose: ad objects that outlive the network see a null
// service and do nothing but log. self_ goes with the members, after which the widget callbacks
// fail to lock it and return.
AdNetworkService::~AdNetworkService() {
    world_.removeSubsystem(this);
    for (const auto& ad : ads_) ad->service = nullptr;
    ads_.clear();
    // The pause is lifted just when this network has an ad up, so a pause set by other code stays.
    if (showing_) world_.setApplicationPaused(false);
    showing_.reset();
    layer_.clear();
    // Erased by value because networks may go in any order; if the newest goes, the one made
    // before it becomes current again.
    std::erase(networks(), this);
}

AdNetworkService& AdNetworkService::install(World& world, AdSettings settings, bool headless) {
    // Owned by the world: freed after its objects, so ad objects they hold leave it first.
    // Adopting joins the frame again, so it leaves first.
    auto made = std::make_unique<AdNetworkService>(world, std::move(settings), headless);
    world.removeSubsystem(made.get());
    return static_cast<AdNetworkService&>(world.adoptSubsystem(std::move(made)));
}

AdNetworkService& AdNetworkService::current() {
    if (networks().empty()) throw std::logic_error("no ad network service is running");
    return *networks().back();
}

AdNetworkService* AdNetworkService::currentOrNull() { return networks().empty() ? nullptr : networks().back(); }

// Loads already under way keep the due time and outcome that requestLoad gave them, and a showing
// ad keeps its own copy of the video length and reward. The house text is read afresh by each
// creatives() call, so it changes at once.
void AdNetworkService::setSettings(const AdSettings& settings) {
    settings_ = settings;
    fill_.setSeed(settings_.seed);
}

void AdNetworkService::post(std::function<void()> notice) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({nullptr, nullptr, std::move(notice)});
}

// The notice shares ownership of the ad's state, so the state outlives its ad object until
// delivery. The hooks are read at delivery, not here.
void AdNetworkService::postHook(const std::shared_ptr<detail::AdState>& ad,
                                std::function<void(const detail::AdHooks&)> call) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({ad, std::move(call), nullptr});
}

size_t AdNetworkService::pendingNotifications() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

// ---------------------------------------------------------------- ad objects

std::shared_ptr<detail::AdState> AdNetworkService::attach(AdFormat format, std::string unitId) {
    auto ad = std::make_shared<detail::AdState>();
    ad->service = this;
    // Ids start at 1 and are not reused within a network, so a late click on a destroyed banner's
    // id finds nothing.
    ad->id = nextId_++;
    ad->format = format;
    ad->unitId = std::move(unitId);
    ads_.push_back(ad);
    return ad;
}

// The caller must hold its own reference to the state, since the ones in showing_ and ads_ are
// dropped here and `ad` is still written afterwards. The destroyed flag makes deliver() skip
// notices already queued for it.
void AdNetworkService::detach(detail::AdState& ad) {
    ad.destroyed = true;
    ad.load = detail::LoadState::None;
    ad.hasCreative = false;
    if (showing_ && showing_->ad.get() == &ad) {  // destroyed ads close silently
        showing_.reset();
        world_.setApplicationPaused(false);
    }
    std::erase_if(ads_, [&](const std::shared_ptr<detail::AdState>& a) { return a.get() == &ad; });
    ad.service = nullptr;
}

void AdNetworkService::requestLoad(const std::shared_ptr<detail::AdState>& ad) {
    // The size is checked before the load state changes, so a refused request leaves an earlier
    // load or creative as it was.
    if (ad->format == AdFormat::Banner && !ad->size.valid()) {
        log::error("ads: " + describe(*ad) + " cannot load: invalid ad size " + std::to_string(ad->size.width()) +
                   "x" + std::to_string(ad->size.height()));
        postHook(ad, [](const detail::AdHooks& h) {
            if (h.failedToLoad) h.failedToLoad("Invalid ad size");
        });
        return;
    }
    // Both requests end in one loaded or failed notice, at the first request's due time.
    if (ad->load == detail::LoadState::Loading) {
        log::info("ads: " + describe(*ad) + " is loading already; the new request joins it");
        return;
    }
    // A reload replaces Loaded at once, so a full-screen ad cannot show until the new load ends.
    // hasCreative is left alone: a banner keeps its old creative on screen meanwhile, and also if
    // the reload gets no fill.
    ad->load = detail::LoadState::Loading;
    ad->loadDueAt = now() + settings_.loadLatencySeconds;
    ad->loadSequence = ++loadSequence_;
    // 53 random bits give a uniform draw in [0, 1): a 100 % rate always fills, 0 % never.
    const double draw = static_cast<double>(fill_.next() >> 11) * 0x1.0p-53;
    // The outcome is drawn at request time, so a seed gives the same fills for the same order of
    // requests, whenever they end. With a 30 % rate a draw of 0.25 fills (25 < 30) and 0.3 or more
    // does not.
    ad->willFill = draw * 100.0 < settings_.fillRatePercent;
}

// Checks everything before changing anything, so a refused ad keeps its load and can be shown
// later.
bool AdNetworkService::showFullScreen(const std::shared_ptr<detail::AdState>& ad, std::string& why) {
    if (showing_) {
        why = showing_->ad == ad ? "The ad is showing already" : "Another ad is showing";
        return false;
    }
    if (ad->load != detail::LoadState::Loaded) {
        // shownSinceLoad tells a used-up load from one that did not happen. It is cleared by the
        // next load that fills, so after a failed reload the text still says the ad was shown.
        why = ad->load == detail::LoadState::Loading ? "The ad is still loading"
              : ad->shownSinceLoad                   ? "The ad has been shown already; load it again"
                                                     : "The ad is not loaded";
        return false;
    }
    // One load pays for one showing, used up at opening rather than at closing. The game may
    // therefore load the same ad again while it is still on screen.
    ad->load = detail::LoadState::None;
    ad->shownSinceLoad = true;
    // The video length and reward are copied, so setSettings during the ad changes neither.
    showing_ = Showing{ad, now(), false, 0, settings_.videoSeconds, {settings_.rewardType, settings_.rewardAmount}};
    // The ad covers the app as on a phone: the game holds from the next frame until it closes.
    world_.setApplicationPaused(true);
    log::info("ads: " + describe(*ad) + " opens");
    postHook(ad, [](const detail::AdHooks& h) {
        if (h.opening) h.opening();
    });
    return true;
}

// ---------------------------------------------------------------- the clock

void AdNetworkService::endDueLoads() {
    std::vector<std::shared_ptr<detail::AdState>> due;
    for (const auto& ad : ads_)
        if (ad->load == detail::LoadState::Loading && reached(ad->loadDueAt)) due.push_back(ad);
    // One long frame can end several loads; they are reported by due time, not in the order of
    // ads_. Two due at 5.0 with sequences 3 and 4 are reported 3, then 4.
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->loadDueAt != b->loadDueAt ? a->loadDueAt < b->loadDueAt : a->loadSequence < b->loadSequence;
    });
    for (const auto& ad : due) {
        if (ad->willFill) {
            ad->load = detail::LoadState::Loaded;
            ad->shownSinceLoad = false;
            if (ad->format == AdFormat::Banner) ad->hasCreative = true;
            postHook(ad, [](const detail::AdHooks& h) {
                if (h.loaded) h.loaded();
            });
        } else {
            ad->load = detail::LoadState::None;
            log::info(std::string("ads: ") + describe(*ad) + " failed to load: " + kNoFill);
            postHook(ad, [](const detail::AdHooks& h) {
                if (h.failedToLoad) h.failedToLoad(kNoFill);
            });
        }
    }
}

// Safe to call repeatedly: videoEnded lets the reward be queued once per showing.
void AdNetworkService::noteVideoEnd() {
    if (!showing_ || showing_->ad->format != AdFormat::Rewarded || showing_->videoEnded) return;
    // The end is worked out from the opening, not from the frame that notices it. A 5 s video
    // opened at 10 ends at 15 even if the poll comes at 15.02, and a headless close falls due at
    // 16.
    const double end = showing_->openedAt + showing_->videoSeconds;
    if (!reached(end)) return;
    showing_->videoEnded = true;
    showing_->endedAt = end;
    log::info("ads: " + describe(*showing_->ad) + " played to its end; the reward is earned");
    // The reward is captured by value because showing_ may be empty by the time the notice is
    // delivered.
    postHook(showing_->ad, [reward = showing_->reward](const detail::AdHooks& h) {
        if (h.earned) h.earned(reward);
    });
}

void AdNetworkService::advanceShowing() {
    noteVideoEnd();
    if (!showing_ || !headless_) return;
    const bool interstitial = showing_->ad->format == AdFormat::Interstitial;
    // -1 stands for no close time yet: a video has none until it has ended.
    const double closeAt = interstitial         ? showing_->openedAt + kHeadlessCloseDelay
                           : showing_->videoEnded ? showing_->endedAt + kHeadlessCloseDelay
                                                  : -1;
    if (closeAt >= 0 && reached(closeAt)) close();
}

// Needs a showing ad; both callers check. The local pointer keeps the state for the log line and
// notice after showing_ is emptied.
void AdNetworkService::close() {
    std::shared_ptr<detail::AdState> ad = showing_->ad;
    showing_.reset();
    world_.setApplicationPaused(false);
    log::info("ads: " + describe(*ad) + " closes");
    postHook(ad, [](const detail::AdHooks& h) {
        if (h.closed) h.closed();
    });
}

bool AdNetworkService::closeShowingAd() {
    if (!showing_) return false;
    // A video that has just played out pays even when the close comes before this frame's poll.
    noteVideoEnd();
    close();
    return true;
}

bool AdNetworkService::clickBanner(const BannerView& banner) { return clickBanner(banner.id()); }

bool AdNetworkService::clickBanner(int adId) {
    for (const auto& ad : ads_) {
        if (ad->id != adId) continue;
        // The same conditions decide whether creatives() lists a banner, so a click counts just
        // when the banner is on show.
        if (ad->format != AdFormat::Banner || !ad->hasCreative || ad->hidden) return false;
        log::info("ads: " + describe(*ad) + " clicked");
        // Two separate notices, each checked on delivery: if the opening handler destroys the
        // banner, the closed one is dropped.
        postHook(ad, [](const detail::AdHooks& h) {
            if (h.opening) h.opening();
        });
        postHook(ad, [](const detail::AdHooks& h) {
            if (h.closed) h.closed();
        });
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the frame

void AdNetworkService::deliver() {
    // The queue is swapped out under the lock and run without it. Handlers may post again, which
    // would deadlock on a held std::mutex, and what they post lands in the new queue_, not in this
    // batch.
    std::vector<Notice> batch;
    {
        std::lock_guard lock(queueMutex_);
        batch.swap(queue_);
    }
    for (const Notice& n : batch) {
        // The try sits inside the loop, so a handler that throws costs its own notice and the rest
        // of the batch still runs.
        try {
            if (n.plain) {
                n.plain();
            } else if (n.ad && !n.ad->destroyed) {
                // A copy: the handler may destroy the ad, and with it the hooks.
                const detail::AdHooks hooks = n.ad->hooks;
                n.hook(hooks);
            }
        } catch (const std::exception& e) {
            log::error(std::string("ads: a notification handler failed: ") + e.what());
        }
    }
}

// The widgets are synced last to show what the clock and the handlers just changed. That also
// happens in held frames, which keeps the countdown moving under the pause.
void AdNetworkService::pollInput() {
    endDueLoads();
    advanceShowing();
    // Notifications run game code: while the app is paused under an ad they wait for it.
    if (!world_.frameHeld()) deliver();
    syncWidgets();
}

// A second sync in the same frame picks up what the game changed after pollInput, such as a banner
// hidden or destroyed.
void AdNetworkService::afterUpdate() { syncWidgets(); }

// ---------------------------------------------------------------- creatives

Vec2 AdNetworkService::screen() const { return UISystem::screenSizeOf(world_); }

// Built from the current state on every call, with nothing cached, so a changed screen size,
// position or scale takes effect at the next sync.
std::vector<Creative> AdNetworkService::creatives() const {
    std::vector<Creative> out;
    const Vec2 screenSize = screen();
    const float scale = MobileAds::displayScale();
    for (const auto& ad : ads_) {
        if (ad->format != AdFormat::Banner || !ad->hasCreative || ad->hidden) continue;
        Creative c;
        c.format = AdFormat::Banner;
        c.adId = ad->id;
        c.unitId = ad->unitId;
        c.rect = bannerRect(ad->size, ad->position, screenSize, scale);
        c.color = Color{0.96f, 0.62f, 0.12f, 1.0f};
        c.text = settings_.houseAdText;
        out.push_back(std::move(c));
    }
    if (showing_) {
        const detail::AdState& ad = *showing_->ad;
        Creative c;
        c.format = ad.format;
        c.adId = ad.id;
        c.unitId = ad.unitId;
        c.hasCloseButton = true;
        if (ad.format == AdFormat::Interstitial) {
            const float m = CreativeMetrics::kCardMargin;
            // With a margin of 0.1 a 1000x2000 screen gets a card at (100, 200) sized 800x1600.
            c.rect = {screenSize.x * m, screenSize.y * m, screenSize.x * (1 - 2 * m), screenSize.y * (1 - 2 * m)};
            c.color = Color{0.12f, 0.35f, 0.65f, 1.0f};
            c.text = settings_.houseAdText;
        } else {
            c.rect = {0, 0, screenSize.x, screenSize.y};
            c.color = Color{0.05f, 0.05f, 0.1f, 0.97f};
            c.text = settings_.houseAdText;
            const double length = showing_->videoSeconds;
            // For a 30 s video opened at 10, a clock of 22.5 gives played = 12.5, secondsLeft =
            // 17.5, progress of about 0.42 and the line "Reward in 18 s". Once videoEnded is set
            // the full length is used, so the bar is full whatever the clock says.
            const double played = showing_->videoEnded ? length : std::clamp(now() - showing_->openedAt, 0.0, length);
            c.secondsLeft = showing_->videoEnded ? 0.0 : std::max(0.0, length - played);
            c.progress = static_cast<float>(played / length);
            c.countdown = showing_->videoEnded
                              ? "Reward earned"
                              : "Reward in " + std::to_string(static_cast<int>(std::ceil(c.secondsLeft - kTimeEpsilon))) + " s";
        }
        c.closeButton = closeButtonIn(c.format == AdFormat::Interstitial ? c.rect : Rect{0, 0, screenSize.x, screenSize.y},
                                      scale);
        out.push_back(std::move(c));
    }
    return out;
}

void AdNetworkService::syncWidgets() {
    // A world without a UI system gets no widgets; loads, shows and notices work the same, and
    // creatives() still answers.
    if (!UISystem::of(world_)) return;
    layer_.sync(creatives(), MobileAds::displayScale());
}

}  // namespace platform::ads
