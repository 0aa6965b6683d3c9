#pragma once
// What the ad network and an ad object share about one ad. Internal to the ad network.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/packages/adsdk/ad_types.h"

namespace platform::ads {

class AdNetworkService;

namespace detail {

// How the network reaches the ad object's notifications; set by the object, cleared when it
// goes away.
struct AdHooks {
    std::function<void()> loaded;
    std::function<void(const std::string&)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string&)> failedToShow;
    std::function<void(const Reward&)> earned;
    std::function<void()> closed;
};

enum class LoadState { None, Loading, Loaded };

struct AdState {
    AdNetworkService* service = nullptr;  // null once the network is gone (or there was none)
    int id = 0;
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Bottom;
    bool destroyed = false;

    LoadState load = LoadState::None;
    double loadDueAt = 0;       // unscaled time the running load ends at
    uint64_t loadSequence = 0;  // orders loads that end in the same frame
    bool willFill = false;      // decided when the load was asked for

    bool shownSinceLoad = false;  // full-screen ads: the last fill was used up
    bool hasCreative = false;     // banners: a fill arrived
    bool hidden = false;          // banners: Hide() was called

    AdHooks hooks;
};

}  // namespace detail
}  // namespace platform::ads
