#pragma once
// The value types of the ad network: sizes, positions, requests, rewards, and AdEvent, the
// list of callbacks behind each notification (OnAdLoaded and the rest).
//
// Sizes are in density-independent pixels (dp); MobileAds::displayScale() screen pixels make
// one dp.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/vec2.h"

namespace platform::ads {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* formatName(AdFormat format);

class AdSize {
public:
    enum class Type { Standard, SmartBanner, AnchoredAdaptive };

    static const AdSize Banner;           // 320x50
    static const AdSize SmartBanner;      // the screen's width; 32, 50 or 90 high
    static const AdSize MediumRectangle;  // 300x250
    static const AdSize IABBanner;        // 468x60
    static const AdSize Leaderboard;      // 728x90

    constexpr AdSize(int width, int height, Type type = Type::Standard)
        : width_(width), height_(height), type_(type) {}

    // A banner `width` dp wide for the current orientation: its height follows the width
    // (width / 6.4, like 320x50), never below 50 dp, never above 90 dp nor 15 % of the
    // screen's current height. A width of 0 or less gives an invalid size, which fails to load.
    static AdSize anchoredAdaptive(int width);

    // Smart banners report 0 x 0: they take their size from the screen when they show.
    int width() const { return width_; }
    int height() const { return height_; }
    Type type() const { return type_; }
    bool valid() const { return type_ == Type::SmartBanner || (width_ > 0 && height_ > 0); }
    // The size in dp on a screen of `screenDp`.
    Vec2 resolve(Vec2 screenDp) const;

    friend bool operator==(const AdSize&, const AdSize&) = default;

private:
    int width_;
    int height_;
    Type type_;
};

inline const AdSize AdSize::Banner{320, 50};
inline const AdSize AdSize::SmartBanner{0, 0, AdSize::Type::SmartBanner};
inline const AdSize AdSize::MediumRectangle{300, 250};
inline const AdSize AdSize::IABBanner{468, 60};
inline const AdSize AdSize::Leaderboard{728, 90};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* positionName(AdPosition position);

// Targeting options would go here; the house network takes none.
struct AdRequest {};

struct Reward {
    std::string type;
    double amount = 0;
};

// Callbacks the game attaches to one notification. The ad network invokes them on the main
// thread, at the notification point of a frame (never inside the call that caused them).
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token for remove().
    int add(Handler handler) {
        handlers_.push_back({nextToken_, std::move(handler)});
        return nextToken_++;
    }
    AdEvent& operator+=(Handler handler) {
        add(std::move(handler));
        return *this;
    }
    void remove(int token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }
    void clear() { handlers_.clear(); }
    size_t count() const { return handlers_.size(); }

    // Used by the ad network. Calls a copy of the list, so a handler may add or remove
    // handlers or destroy the ad that owns this event; a handler that throws is logged and the
    // others still run.
    void invoke(std::string_view name, const Args&... args) const {
        const std::vector<Entry> snapshot = handlers_;  // `this` may be freed by any handler
        for (const Entry& e : snapshot) {
            if (!e.fn) continue;
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                log::error(std::string("ads: a ") + std::string(name) + " handler failed: " + ex.what());
            } catch (...) {
                log::error(std::string("ads: a ") + std::string(name) + " handler failed");
            }
        }
    }

private:
    struct Entry {
        int token;
        Handler fn;
    };
    std::vector<Entry> handlers_;
    int nextToken_ = 1;
};

}  // namespace platform::ads
