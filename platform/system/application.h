#pragma once
// Application: what the game asks of the app around it — open a web or store page, quit, its
// package identifier, the graphics quality level, keeping the screen awake.

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Application {
public:
    // Opens an http, https or app-store (market://, itms-apps://) address in the system's
    // browser or store: the opener program gets the address as its one argument, never through
    // a shell. Any other address is refused with an error line. True when the opener started.
    static bool OpenURL(const std::string& address);
    static bool isOpenableAddress(const std::string& address);
    // What starts the opener; the default runs "xdg-open ADDRESS". Headless runs and tests
    // replace it (with one that only records, say).
    using Opener = std::function<bool(const std::vector<std::string>& argv)>;
    static void setOpener(Opener opener);

    // Asks the main loop to end after the running frame.
    static void Quit();
    static bool quitRequested();
    static void clearQuitRequest();

    // The package identifier of the app settings.
    static std::string identifier();

    // Graphics quality 0 (low) to 5 (high); values outside are clamped. The renderer listens.
    static void SetQualityLevel(int level);
    static int qualityLevel();
    static void setQualityListener(std::function<void(int)> listener);

    // Keep the screen from dimming or sleeping while the game runs.
    static void setNeverSleep(bool neverSleep);
    static bool neverSleep();
};

}  // namespace platform
