#pragma once
// RewardedAd: a full-screen video with a countdown and a close button. OnUserEarnedReward
// comes when the video has played to its end; closing it earlier pays nothing. Each fill
// shows once; Show() on an ad that is not loaded reports OnAdFailedToShow.

#include <string>

#include "platform/packages/adsdk/ad_object.h"

namespace platform::ads {

class RewardedAd : public AdObject {
public:
    explicit RewardedAd(std::string unitId);
    ~RewardedAd();

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    // Closes it without OnAdClosed (and without a reward) if it shows.
    void Destroy();

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<const std::string&> OnAdFailedToShow;
    AdEvent<const Reward&> OnUserEarnedReward;
    AdEvent<> OnAdClosed;
};

}  // namespace platform::ads
