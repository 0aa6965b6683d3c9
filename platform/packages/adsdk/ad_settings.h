#pragma once
// AdSettings: how the house ad network behaves, read from content/settings/ads.json at start.
//
//   {
//     "fillRatePercent": 100,      // 0..100: the share of loads that fill
//     "loadLatencySeconds": 0.5,   // 0..60, unscaled time from LoadAd to its outcome
//     "videoSeconds": 15,          // (0..600], how long a rewarded video plays
//     "seed": 1,                   // integer >= 0: the fill decision's random seed
//     "rewardType": "Reward",      // what OnUserEarnedReward reports
//     "rewardAmount": 1,           // >= 0
//     "houseAdText": "House ad"    // the line on banners and interstitial cards
//   }
//
// Every key is optional (a missing one keeps its default). An unknown key, a value of the
// wrong type or out of range refuses the whole file with an AdSettingsError naming the file and
// the key.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::ads {

class AdSettingsError : public std::runtime_error {
public:
    explicit AdSettingsError(const std::string& what) : std::runtime_error(what) {}
};

struct AdSettings {
    double fillRatePercent = 100;
    double loadLatencySeconds = 0.5;
    double videoSeconds = 15;
    uint64_t seed = 1;
    std::string rewardType = "Reward";
    double rewardAmount = 1;
    std::string houseAdText = "House ad";

    // `source` names the text in messages (usually its file).
    static AdSettings parse(std::string_view json, const std::string& source);
    // Throws AdSettingsError when the file is missing, unreadable or refused.
    static AdSettings load(const std::filesystem::path& file);
    // The start-up path: a missing file gives the defaults with an info line, a refused one the
    // defaults with an error line. Never throws.
    static AdSettings loadOrDefaults(const std::filesystem::path& file);

    friend bool operator==(const AdSettings&, const AdSettings&) = default;
};

}  // namespace platform::ads
