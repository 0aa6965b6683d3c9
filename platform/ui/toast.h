#pragma once
// Toast: a short game-wide message ("Not enough coins"), shown near the bottom of the screen
// above every canvas for Toast::kSeconds of unscaled time, so it also runs out while the game
// is paused. A new message replaces the one showing. Each message is also logged.

#include <string>

#include "platform/core/type_builder_fwd.h"

namespace platform {

class Toast {
public:
    static void describe(TypeBuilder<Toast>& t);

    static constexpr float kSeconds = 2.0f;

    static void show(const std::string& text);
    // The message showing now; empty when none.
    static std::string text();
    static bool visible() { return !text().empty(); }
};

}  // namespace platform
