#pragma once
// BannerView: a banner at a fixed place of the screen. It shows from its first fill on unless
// hidden; a new LoadAd refreshes it (the old creative stays until the new one arrives, and
// stays on when the new load fails). A click opens its landing, which offline returns at once:
// OnAdOpening then OnAdClosed.

#include <string>

#include "platform/packages/adsdk/ad_object.h"

namespace platform::ads {

class BannerView : public AdObject {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Takes the banner off the screen for good; notifications still queued are dropped.
    void Destroy();

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

    AdSize size() const { return state_->size; }
    AdPosition position() const { return state_->position; }
    bool isLoaded() const { return state_->hasCreative; }
    bool isHidden() const { return state_->hidden; }
    // Loaded, not hidden, not destroyed.
    bool isShowing() const { return state_->hasCreative && !state_->hidden && !state_->destroyed; }
};

}  // namespace platform::ads
