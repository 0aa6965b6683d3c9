#pragma once
// What BannerView, InterstitialAd and RewardedAd share: a place in the current ad network
// (taken when made, left when destroyed). Not copyable or movable: the network's
// notifications reach the object where it was made.

#include <memory>
#include <string>

#include "platform/packages/adsdk/ad_state.h"
#include "platform/packages/adsdk/ad_types.h"

namespace platform::ads {

class AdObject {
public:
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& unitId() const { return state_->unitId; }
    AdFormat format() const { return state_->format; }
    // The ad's id in the network's creatives.
    int id() const { return state_->id; }
    bool isDestroyed() const { return state_->destroyed; }

protected:
    // Joins AdNetworkService::currentOrNull(); without one the ad stays inert and says so.
    AdObject(AdFormat format, std::string unitId);
    ~AdObject();

    // False, with a log line naming `action`, when the ad was destroyed or has no network.
    bool usable(const char* action) const;
    void load();
    // Leaves the network: no creative, no further notifications.
    void leave();

    std::shared_ptr<detail::AdState> state_;
};

}  // namespace platform::ads
