/*
 * Holds the process-wide state behind MobileAds and VideoAds, each in its own static struct built
 * on first use. The screen size and safe area getters prefer a value set explicitly, then ask the
 * current world's UI, then use a fixed fallback; the adaptive width combines them with the display
 * scale. Initialisation differs: MobileAds posts its completion to the current ad network, while
 * VideoAds is ready as soon as the call returns.
 */
#include "platform/packages/adsdk/mobile_ads.h"

#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/packages/adsdk/ad_network_service.h"
#include "platform/ui/ui_system.h"

namespace platform::ads {

namespace {

struct MobileAdsState {
    bool initialized = false;
    bool pauseOnBackground = true;  // the SDK's own default
    float displayScale = 1;
    // Empty means not set, which differs from a stored 0: a safe area set to 0 stops the lookup in
    // the UI, and the banner width then falls back to the full width.
    std::optional<Vec2> screenSize;
    std::optional<float> safeAreaWidth;
};

MobileAdsState& state() {
    static MobileAdsState s;
    return s;
}

struct VideoAdsState {
    bool initialized = false;
    std::string gameId;
    bool testMode = false;
};

VideoAdsState& videoState() {
    static VideoAdsState s;
    return s;
}

const UISystem* runningUi() {
    const World* world = World::currentOrNull();
    return world ? UISystem::of(*world) : nullptr;
}

}  // namespace

void MobileAds::Initialize(std::function<void()> onComplete) {
    AdNetworkService* network = AdNetworkService::currentOrNull();
    if (!network) {
        log::error("ads: MobileAds.Initialize without an ad network service; ads stay off");
        return;
    }
    network->post([onComplete = std::move(onComplete)] {
        // Set before onComplete runs, so the callback already sees isInitialized() return true.
        state().initialized = true;
        log::info("ads: mobile ads initialised");
        if (onComplete) onComplete();
    });
}

bool MobileAds::isInitialized() { return state().initialized; }

void MobileAds::SetiOSAppPauseOnBackground(bool pause) { state().pauseOnBackground = pause; }
bool MobileAds::iOSAppPauseOnBackground() { return state().pauseOnBackground; }

float MobileAds::displayScale() { return state().displayScale; }

void MobileAds::setDisplayScale(float scale) {
    // The scale is a divisor in the banner sizes, so 0 must not be stored.
    if (!std::isfinite(scale) || scale <= 0) {
        log::error("ads: display scale " + std::to_string(scale) + " refused: it must be above 0");
        return;
    }
    state().displayScale = scale;
}

Vec2 MobileAds::screenSize() {
    if (state().screenSize) return *state().screenSize;
    const World* world = World::currentOrNull();
    return world ? UISystem::screenSizeOf(*world) : UISystem::kHeadlessScreen;
}

void MobileAds::setScreenSize(Vec2 pixels) { state().screenSize = pixels; }

float MobileAds::safeAreaWidth() {
    if (state().safeAreaWidth) return *state().safeAreaWidth;
    const UISystem* ui = runningUi();
    return ui ? ui->safeArea().width : 0.0f;
}

void MobileAds::setSafeAreaWidth(float pixels) { state().safeAreaWidth = pixels; }

int MobileAds::adaptiveBannerWidth() { return adaptiveBannerWidth(safeAreaWidth(), fullWidth(), displayScale()); }

int MobileAds::adaptiveBannerWidth(float safeAreaWidth, float fullWidth, float displayScale) {
    const float pixels = safeAreaWidth > 0 ? safeAreaWidth : fullWidth;
    // The negated test also catches a NaN scale, and a non-finite width has no int value to cast
    // to. Otherwise 1000 pixels at scale 3 give 333. A result of 0 makes anchoredAdaptive return
    // an invalid size.
    if (!(displayScale > 0) || !std::isfinite(pixels)) return 0;
    return static_cast<int>(pixels / displayScale);
}

void MobileAds::reset() { state() = MobileAdsState{}; }

void VideoAds::Initialize(const std::string& gameId, bool testMode) {
    VideoAdsState& s = videoState();
    s.initialized = true;
    s.gameId = gameId;
    s.testMode = testMode;
    log::info("ads: video ads initialised for game " + gameId + (testMode ? " (test mode)" : ""));
}

bool VideoAds::isInitialized() { return videoState().initialized; }
// Returns a reference to the stored string: a later Initialize or reset changes what the caller
// sees, so copy it to keep it.
const std::string& VideoAds::gameId() { return videoState().gameId; }
bool VideoAds::testMode() { return videoState().testMode; }
void VideoAds::reset() { videoState() = VideoAdsState{}; }

}  // namespace platform::ads
