#pragma once
// InterstitialAd: a full-screen card with a close button. Each fill shows once; Show() on an
// ad that is not loaded (or while another full-screen ad shows) does nothing but log.

#include <string>

#include "platform/packages/adsdk/ad_object.h"

namespace platform::ads {

class InterstitialAd : public AdObject {
public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();

    void LoadAd(const AdRequest& request);
    // Loaded and not shown since.
    bool IsLoaded() const;
    void Show();
    // Closes it without OnAdClosed if it shows; notifications still queued are dropped.
    void Destroy();

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
};

}  // namespace platform::ads
