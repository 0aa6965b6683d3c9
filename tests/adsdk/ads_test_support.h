#pragma once
// Shared by the ad network tests: the world fixture with its ad network (headless or with a
// window), the logged errors and info lines, and a journal that records every notification with
// the time and frame it arrived at.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/packages/adsdk/ad_network_service.h"
#include "platform/packages/adsdk/banner_view.h"
#include "platform/packages/adsdk/interstitial_ad.h"
#include "platform/packages/adsdk/mobile_ads.h"
#include "platform/packages/adsdk/rewarded_ad.h"
#include "tests/support/log_capture.h"
#include "tests/support/world_fixture.h"

namespace adstest {

namespace ads = platform::ads;

struct Note {
    std::string what;    // "loaded", "failedToLoad:No fill", "earned:Coins x5", ...
    double time = 0;     // unscaled time when it arrived
    int64_t frame = -1;  // frame it arrived in
    bool inFrame = false;
    bool onMainThread = false;
};

class Journal {
public:
    explicit Journal(platform::World& world) : world_(world) {}

    void note(std::string what) {
        notes.push_back({std::move(what), world_.clock().realtime, world_.clock().frameCount, world_.inFrame(),
                         std::this_thread::get_id() == mainThread_});
    }
    template <class Ad>
    void watch(Ad& ad, const std::string& prefix = "") {
        ad.OnAdLoaded += [this, prefix] { note(prefix + "loaded"); };
        ad.OnAdFailedToLoad += [this, prefix](const std::string& m) { note(prefix + "failedToLoad:" + m); };
        ad.OnAdOpening += [this, prefix] { note(prefix + "opening"); };
        ad.OnAdClosed += [this, prefix] { note(prefix + "closed"); };
        if constexpr (std::is_same_v<Ad, ads::RewardedAd>) {
            ad.OnAdFailedToShow += [this, prefix](const std::string& m) { note(prefix + "failedToShow:" + m); };
            ad.OnUserEarnedReward += [this, prefix](const ads::Reward& r) {
                std::ostringstream s;
                s << prefix << "earned:" << r.type << " x" << r.amount;
                note(s.str());
            };
        }
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Note& n : notes) out.push_back(n.what);
        return out;
    }
    const Note* find(const std::string& what) const {
        for (const Note& n : notes)
            if (n.what == what) return &n;
        return nullptr;
    }

    std::vector<Note> notes;

private:
    platform::World& world_;
    std::thread::id mainThread_ = std::this_thread::get_id();
};

class AdsTest : public testsupport::WorldFixture {
protected:
    // The settings most tests run with: quick to read, not the defaults, so tests see that
    // settings are applied.
    static ads::AdSettings testSettings() {
        ads::AdSettings s;
        s.loadLatencySeconds = 0.5;
        s.videoSeconds = 3;
        s.rewardType = "Coins";
        s.rewardAmount = 5;
        s.houseAdText = "Haul more";
        return s;
    }

    void SetUp() override {
        ads::MobileAds::reset();
        ads::VideoAds::reset();
        journal = std::make_unique<Journal>(*world);
        start(testSettings(), true);
    }

    void TearDown() override {
        network.reset();
        WorldFixture::TearDown();
        // The ads' own state is reset once the world that showed them is gone.
        world.reset();
        ads::MobileAds::reset();
    }

    // A fresh network; ads made from now on join it.
    void start(const ads::AdSettings& settings, bool headless) {
        network.reset();
        network = std::make_unique<ads::AdNetworkService>(*world, settings, headless);
    }

    // Frames until `seconds` more of unscaled time have passed.
    void runFor(double seconds) {
        const double until = now() + seconds;
        while (now() + 1e-9 < until) frame();
    }
    // Frames until the unscaled clock reads `t`.
    void runUntil(double t) {
        while (now() + 1e-9 < t) frame();
    }
    double now() const { return world->clock().realtime; }

    std::unique_ptr<ads::AdNetworkService> network;
    std::unique_ptr<Journal> journal;
    testsupport::LogCapture errors;
    testsupport::LogCapture infos{testsupport::LogCapture::Keep::Info};
};

using Names = std::vector<std::string>;

}  // namespace adstest
