/*
 * Implements the ad objects the game holds as thin handles over a shared state, with the work done
 * by the network service. A constructor attaches the state and sets hooks that forward the
 * network's notices to the object's public events; LoadAd and Show check usable() and pass the
 * state on. Destroy and the destructor both end in leave(), which clears the hooks and detaches.
 * After that, or without a network, calls do nothing but log.
 */
#include "platform/core/log.h"
#include "platform/packages/adsdk/ad_network_service.h"
#include "platform/packages/adsdk/banner_view.h"
#include "platform/packages/adsdk/interstitial_ad.h"
#include "platform/packages/adsdk/rewarded_ad.h"

namespace platform::ads {

namespace {
// The service's source file has its own copy; the unnamed namespaces keep the two from clashing at
// link time.
std::string describe(const detail::AdState& ad) { return std::string(formatName(ad.format)) + " '" + ad.unitId + "'"; }
}  // namespace

// ---------------------------------------------------------------- AdObject

AdObject::AdObject(AdFormat format, std::string unitId) {
    // Hooks are set later, by the derived constructors. That is early enough, since attaching
    // queues no notice.
    if (AdNetworkService* network = AdNetworkService::currentOrNull()) {
        state_ = network->attach(format, std::move(unitId));
        return;
    }
    // A private state stands in for the network's, so state_ is not null and the accessors need no
    // check. Its service stays null, which is what usable() tests.
    state_ = std::make_shared<detail::AdState>();
    state_->format = format;
    state_->unitId = std::move(unitId);
    log::error("ads: " + describe(*state_) + " made without an ad network service; it will never load");
}

// Runs after Destroy() too; by then the service is null, so leave() just repeats harmless
// assignments.
AdObject::~AdObject() { leave(); }

// The destroyed test comes first because detaching also clears the service: a destroyed ad would
// otherwise be logged as an error about a missing network.
bool AdObject::usable(const char* action) const {
    if (state_->destroyed) {
        log::info("ads: " + describe(*state_) + " was destroyed; " + action + " does nothing");
        return false;
    }
    if (!state_->service) {
        log::error("ads: " + describe(*state_) + " has no ad network; " + action + " does nothing");
        return false;
    }
    return true;
}

void AdObject::load() {
    if (usable("LoadAd")) state_->service->requestLoad(state_);
}

void AdObject::leave() {
    // The hooks capture `this`, and a queued notice can keep the state alive longer than the
    // object. Clearing them first leaves nothing that points back to it.
    state_->hooks = {};
    // detach() sets the destroyed flag itself, closes the ad if it is showing and nulls the
    // service; without a network the flag is all there is to set.
    if (state_->service)
        state_->service->detach(*state_);
    else
        state_->destroyed = true;
}

// ---------------------------------------------------------------- BannerView

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : AdObject(AdFormat::Banner, std::move(unitId)) {
    // The state joined the network in the base constructor, before its size and position were
    // known. Nothing is drawn from it until a load fills.
    state_->size = size;
    state_->position = position;
    state_->hooks.loaded = [this] { OnAdLoaded.invoke("OnAdLoaded"); };
    state_->hooks.failedToLoad = [this](const std::string& m) { OnAdFailedToLoad.invoke("OnAdFailedToLoad", m); };
    state_->hooks.opening = [this] { OnAdOpening.invoke("OnAdOpening"); };
    state_->hooks.closed = [this] { OnAdClosed.invoke("OnAdClosed"); };
}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest&) { load(); }

void BannerView::Show() {
    // Visibility is separate from loading: a banner hidden before or during its load still loads
    // and reports it, and appears once shown again.
    if (usable("Show")) state_->hidden = false;
}

void BannerView::Hide() {
    if (usable("Hide")) state_->hidden = true;
}

void BannerView::Destroy() {
    // A second Destroy is silent, unlike other calls on a destroyed ad, which log.
    if (!state_->destroyed) leave();
}

// ---------------------------------------------------------------- InterstitialAd

InterstitialAd::InterstitialAd(std::string unitId) : AdObject(AdFormat::Interstitial, std::move(unitId)) {
    state_->hooks.loaded = [this] { OnAdLoaded.invoke("OnAdLoaded"); };
    state_->hooks.failedToLoad = [this](const std::string& m) { OnAdFailedToLoad.invoke("OnAdFailedToLoad", m); };
    state_->hooks.opening = [this] { OnAdOpening.invoke("OnAdOpening"); };
    state_->hooks.closed = [this] { OnAdClosed.invoke("OnAdClosed"); };
}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::LoadAd(const AdRequest&) { load(); }

// Turns false as soon as the ad opens, since showing uses up the load.
bool InterstitialAd::IsLoaded() const { return !state_->destroyed && state_->load == detail::LoadState::Loaded; }

void InterstitialAd::Show() {
    if (!usable("Show")) return;
    std::string why;
    // A refusal is just logged: this type sets no failedToShow hook, so the game gets no event for
    // it.
    if (!state_->service->showFullScreen(state_, why))
        log::info("ads: " + describe(*state_) + " does not show: " + why);
}

void InterstitialAd::Destroy() {
    if (!state_->destroyed) leave();
}

// ---------------------------------------------------------------- RewardedAd

RewardedAd::RewardedAd(std::string unitId) : AdObject(AdFormat::Rewarded, std::move(unitId)) {
    state_->hooks.loaded = [this] { OnAdLoaded.invoke("OnAdLoaded"); };
    state_->hooks.failedToLoad = [this](const std::string& m) { OnAdFailedToLoad.invoke("OnAdFailedToLoad", m); };
    state_->hooks.opening = [this] { OnAdOpening.invoke("OnAdOpening"); };
    state_->hooks.failedToShow = [this](const std::string& m) { OnAdFailedToShow.invoke("OnAdFailedToShow", m); };
    state_->hooks.earned = [this](const Reward& r) { OnUserEarnedReward.invoke("OnUserEarnedReward", r); };
    state_->hooks.closed = [this] { OnAdClosed.invoke("OnAdClosed"); };
}

RewardedAd::~RewardedAd() = default;

void RewardedAd::LoadAd(const AdRequest&) { load(); }

bool RewardedAd::IsLoaded() const { return !state_->destroyed && state_->load == detail::LoadState::Loaded; }

// Unlike an interstitial, a refused rewarded ad also tells the game through OnAdFailedToShow. A
// destroyed ad or one without a network stops at usable() and raises no event.
void RewardedAd::Show() {
    if (!usable("Show")) return;
    std::string why;
    if (state_->service->showFullScreen(state_, why)) return;
    log::info("ads: " + describe(*state_) + " failed to show: " + why);
    // The event is queued rather than raised inside Show(), so `why` is captured by value to
    // outlive this call. If another ad is holding the game, the event waits until that ad has
    // closed.
    state_->service->postHook(state_, [why](const detail::AdHooks& h) {
        if (h.failedToShow) h.failedToShow(why);
    });
}

void RewardedAd::Destroy() {
    if (!state_->destroyed) leave();
}

}  // namespace platform::ads
