/*
 * Holds the game's banner, rectangle banner, interstitial and rewarded video in static slots, so
 * scene code can use them without finding the component. The component that claims live_ in awake
 * starts the SDK; its start converts the layout settings and makes the first requests, while the
 * rectangle banner waits until it is asked for. A request destroys the old ad in its slot, builds
 * a new one from the current ID, attaches the event handlers and then loads it. IDs and layout
 * must therefore be set before start runs.
 */
#include "ads/ad_network_zel.h"

#include "ads/data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/packages/adsdk/mobile_ads.h"
#include "platform/ui/toast.h"

using namespace platform::ads;

std::unique_ptr<BannerView> AdNetwork_Zel::bannerView;
std::unique_ptr<InterstitialAd> AdNetwork_Zel::interstitial;
std::unique_ptr<RewardedAd> AdNetwork_Zel::rewardedAd;
std::string AdNetwork_Zel::bannerID;
std::string AdNetwork_Zel::RectbannerID;
std::string AdNetwork_Zel::interstitialID;
std::string AdNetwork_Zel::appId;
std::string AdNetwork_Zel::rewardedAdID;
BannerSize AdNetwork_Zel::bannerSize = BannerSize::Banner;
BannerPosition AdNetwork_Zel::bannerPosition = BannerPosition::Bottom;
AdSize AdNetwork_Zel::adSize = AdSize::Banner;
AdPosition AdNetwork_Zel::adPosition = AdPosition::Bottom;
std::unique_ptr<BannerView> AdNetwork_Zel::rectBannerView;
platform::Ref<AdNetwork_Zel> AdNetwork_Zel::live_;

void AdNetwork_Zel::awake() {
    // The early return leaves live_ on the first component, so serves() is false for this one and
    // both start and onDestroy turn back at their first line.
    if (AdNetwork_Zel* live = live_.get(); live && live != this) {
        platform::log::info("AdNetwork_Zel on '" + gameObject().path() + "' stays idle: the one on '" +
                            live->gameObject().path() + "' serves the ads");
        return;
    }
    live_ = this;
    // The completion callback is empty: start makes its requests without waiting for the SDK to
    // report that it is ready.
    MobileAds::Initialize([] {});
    MobileAds::SetiOSAppPauseOnBackground(true);
}

void AdNetwork_Zel::start() {
    if (!serves()) return;
    // The object has to outlive its scene, because its destruction would run onDestroy and drop
    // the ads.
    world().dontDestroyOnLoad(&gameObject());
    // Position and size are converted once, here. RequestBanner reads the converted pair, so a
    // later change to bannerPosition or bannerSize does not by itself reach a new banner.
    adPosition = toAdPosition(bannerPosition);
    adSize = toAdSize(bannerSize, MobileAds::safeAreaWidth(), MobileAds::fullWidth(), MobileAds::displayScale());
    RequestBanner();
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

void AdNetwork_Zel::onDestroy() {
    if (!serves()) return;
    // With live_ empty, a component that awakes later can claim the service and start it anew.
    live_ = nullptr;
    // The ad objects belong to the ad network of this run; they go with the service.
    bannerView.reset();
    rectBannerView.reset();
    interstitial.reset();
    rewardedAd.reset();
}

AdRequest AdNetwork_Zel::CreateAdRequest() { return AdRequest{}; }

// Both banners share these handlers, so the log text does not tell which of the two an event came
// from.
void AdNetwork_Zel::attachBannerLogs(BannerView& banner) {
    banner.OnAdLoaded += [] { platform::log::info("HandleAdLoaded event received"); };
    banner.OnAdFailedToLoad += [](const std::string& message) {
        platform::log::info("HandleFailedToReceiveAd event received with message: " + message);
    };
    banner.OnAdOpening += [] { platform::log::info("HandleAdOpened event received"); };
    banner.OnAdClosed += [] { platform::log::info("HandleAdClosed event received"); };
}

void AdNetwork_Zel::RequestBanner() {
    if (bannerView) bannerView->Destroy();
    bannerView = std::make_unique<BannerView>(bannerID, adSize, adPosition);
    attachBannerLogs(*bannerView);
    bannerView->LoadAd(CreateAdRequest());
}

void AdNetwork_Zel::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdNetwork_Zel::DestroyBanner() {
    if (bannerView) bannerView->Destroy();
}

// With an empty slot this starts a load; otherwise it shows the view made before, without a new
// request.
void AdNetwork_Zel::RectbannerShow() {
    if (rectBannerView)
        rectBannerView->Show();
    else
        RequestRectBanner();
}

void AdNetwork_Zel::RequestRectBanner() {
    if (rectBannerView) rectBannerView->Destroy();
    rectBannerView = std::make_unique<BannerView>(RectbannerID, AdSize::MediumRectangle, AdPosition::BottomLeft);
    attachBannerLogs(*rectBannerView);
    rectBannerView->LoadAd(CreateAdRequest());
}

void AdNetwork_Zel::RectbannerHide() {
    if (rectBannerView) rectBannerView->Hide();
}

void AdNetwork_Zel::RequestInterstitial() {
    if (interstitial) interstitial->Destroy();
    interstitial = std::make_unique<InterstitialAd>(interstitialID);
    interstitial->OnAdLoaded += [] { platform::log::info("HandleAdLoaded event received"); };
    interstitial->OnAdFailedToLoad += [](const std::string& message) {
        platform::log::info("HandleFailedToReceiveAd event received with message: " + message);
    };
    interstitial->OnAdOpening += [] { platform::log::info("HandleAdOpened event received"); };
    // Closing one interstitial starts loading the next, so a later ShowInterstitial can find it
    // ready.
    interstitial->OnAdClosed += [] { RequestInterstitial(); };
    interstitial->LoadAd(CreateAdRequest());
}

// A false answer has a side effect: it starts a new request, which replaces the interstitial in
// the slot even if that one is still loading.
bool AdNetwork_Zel::IsInterstitialReady() {
    if (interstitial && interstitial->IsLoaded()) return true;
    RequestInterstitial();
    return false;
}

// With nothing loaded this call shows nothing and starts a load. The new ad is not shown on
// arrival, since its loaded handler just logs; another call is needed.
void AdNetwork_Zel::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else
        RequestInterstitial();
}

void AdNetwork_Zel::CreateAndLoadRewardedAd() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = std::make_unique<RewardedAd>(rewardedAdID);
    rewardedAd->OnAdLoaded += [] { platform::log::info("HandleRewardedAdLoaded event received"); };
    // Payment hangs on this event and not on closing, so a video closed before the reward is
    // earned pays nothing. Data picks the payment by the AdType it holds at this moment.
    rewardedAd->OnUserEarnedReward += [](const Reward&) {
        Data::RewardedAdWatched();
        platform::Toast::show("Reward hase added");
    };
    rewardedAd->OnAdClosed += [] { CreateAndLoadRewardedAd(); };
    rewardedAd->LoadAd(CreateAdRequest());
}

// An empty slot and an ad that is not loaded end the same way: a new request, and no video for
// this call.
void AdNetwork_Zel::ShowRewardedNetwork() {
    if (!rewardedAd) {
        CreateAndLoadRewardedAd();
        return;
    }
    if (rewardedAd->IsLoaded())
        rewardedAd->Show();
    else
        CreateAndLoadRewardedAd();
}

void AdNetwork_Zel::describe(platform::TypeBuilder<AdNetwork_Zel>& t) {
    t.staticField("bannerID", &AdNetwork_Zel::bannerID)
        .staticField("RectbannerID", &AdNetwork_Zel::RectbannerID)
        .staticField("interstitialID", &AdNetwork_Zel::interstitialID)
        .staticField("appId", &AdNetwork_Zel::appId)
        .staticField("rewardedAdID", &AdNetwork_Zel::rewardedAdID)
        .staticField("bannerSize", &AdNetwork_Zel::bannerSize)
        .staticField("bannerPosition", &AdNetwork_Zel::bannerPosition)
        .staticOp("RequestBanner", &AdNetwork_Zel::RequestBanner)
        .staticOp("HideBanner", &AdNetwork_Zel::HideBanner)
        .staticOp("DestroyBanner", &AdNetwork_Zel::DestroyBanner)
        .staticOp("RectbannerShow", &AdNetwork_Zel::RectbannerShow)
        .staticOp("RequestRectBanner", &AdNetwork_Zel::RequestRectBanner)
        .staticOp("RectbannerHide", &AdNetwork_Zel::RectbannerHide)
        .staticOp("RequestInterstitial", &AdNetwork_Zel::RequestInterstitial)
        .staticOp("IsInterstitialReady", &AdNetwork_Zel::IsInterstitialReady)
        .staticOp("ShowInterstitial", &AdNetwork_Zel::ShowInterstitial)
        .staticOp("CreateAndLoadRewardedAd", &AdNetwork_Zel::CreateAndLoadRewardedAd)
        .staticOp("ShowRewardedNetwork", &AdNetwork_Zel::ShowRewardedNetwork);
}
