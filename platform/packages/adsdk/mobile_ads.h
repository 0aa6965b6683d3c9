#pragma once
// MobileAds: the ads SDK's global entry points and the screen metrics the game sizes banners
// from. VideoAds: the second video-ads SDK, which the game only initialises.
//
// Screen metrics are in screen pixels. Unless a test (or the platform layer) sets them, they
// follow the running UI system: its screen size, and its safe area's width; without one, a
// 1280x720 screen and no known safe area (width 0).

#include <functional>
#include <string>

#include "platform/core/vec2.h"

namespace platform::ads {

class MobileAds {
public:
    // Starts the SDK; onComplete runs at the next notification point of the current ad
    // network (see AdNetworkService). Without an ad network it never runs and an error is logged.
    static void Initialize(std::function<void()> onComplete);
    // True once an initialisation has completed.
    static bool isInitialized();

    // Stored for the iOS build; nothing pauses on the desktop.
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool iOSAppPauseOnBackground();

    // Screen pixels per dp: 1 on the desktop. Values of 0 or less, or not finite, are refused
    // with an error line.
    static float displayScale();
    static void setDisplayScale(float scale);

    static Vec2 screenSize();
    static void setScreenSize(Vec2 pixels);
    static float fullWidth() { return screenSize().x; }
    // 0 when not known.
    static float safeAreaWidth();
    static void setSafeAreaWidth(float pixels);

    // The width in dp to ask an adaptive banner for: the safe area's width when above 0, else
    // the full width, over the display scale, truncated.
    static int adaptiveBannerWidth();
    static int adaptiveBannerWidth(float safeAreaWidth, float fullWidth, float displayScale);

    // Forgets the initialisation and every setting (tests).
    static void reset();
};

class VideoAds {
public:
    static void Initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static const std::string& gameId();
    static bool testMode();
    static void reset();
};

}  // namespace platform::ads
