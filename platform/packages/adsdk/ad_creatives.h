#pragma once
// The house creatives: what an ad shows, where, as plain data (Creative), and CreativeLayer,
// which draws them with the UI module's widgets on a canvas of its own above every other
// canvas.
//
// Rects are in screen pixels from the top-left corner, y down (what Input reports).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/ref.h"
#include "platform/packages/adsdk/ad_types.h"
#include "platform/ui/rect.h"

namespace platform {
class World;
class GameObject;
class Canvas;
class Image;
class Text;
}  // namespace platform

namespace platform::ads {

struct Creative {
    AdFormat format = AdFormat::Banner;
    int adId = 0;
    std::string unitId;
    // Banners: the bar. Interstitials: the card (a dimmed backdrop covers the rest of the
    // screen). Rewarded videos: the whole screen.
    Rect rect;
    Color color;
    std::string text;
    bool hasCloseButton = false;
    Rect closeButton;
    // Rewarded videos: the time left to the reward, the share played and the countdown line.
    double secondsLeft = 0;
    float progress = 0;
    std::string countdown;
};

// Sizes of the creatives' parts, in dp.
struct CreativeMetrics {
    static constexpr float kCloseButton = 48;
    static constexpr float kCloseInset = 8;
    static constexpr float kCardMargin = 0.1f;  // of the screen, each side
    static constexpr float kProgressBar = 8;
};

class CreativeLayer {
public:
    static constexpr int kSortingOrder = 32000;

    struct Actions {
        std::function<void()> close;               // a close button was clicked
        std::function<void(int adId)> clickBanner;  // a banner was clicked
    };

    CreativeLayer(World& world, Actions actions);
    ~CreativeLayer();
    CreativeLayer(const CreativeLayer&) = delete;
    CreativeLayer& operator=(const CreativeLayer&) = delete;

    // Makes the widgets show `creatives` (bottom first) on a screen with `displayScale` pixels
    // per dp. The canvas is made on first use and kept alive across scene loads.
    void sync(const std::vector<Creative>& creatives, float displayScale);
    // Hides every widget now (the network is going away).
    void clear();

    Canvas* canvas() const;
    // The root widget of an ad's creative; null when it shows none.
    GameObject* widgetOf(int adId) const;

private:
    struct Widgets {
        Ref<GameObject> root;
        Ref<GameObject> card;  // interstitial card
        Ref<Text> label;
        Ref<Text> countdown;
        Ref<Image> progress;
        Ref<GameObject> close;
        AdFormat format = AdFormat::Banner;
    };
    Widgets build(const Creative& c);
    void update(Widgets& w, const Creative& c);
    GameObject* ensureCanvas(float displayScale);

    World& world_;
    Actions actions_;
    Ref<GameObject> canvasObject_;
    std::map<int, Widgets> widgets_;
};

}  // namespace platform::ads
