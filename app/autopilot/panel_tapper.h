#pragma once
// PanelTapper: presses an on-screen button the way a finger does: through pointer routing, at
// the centre of the button's screen rect, down in one frame and up in the next. It taps only
// what is topmost there; a covered button is left alone.

#include <string>

#include "platform/core/vec2.h"

namespace platform {
class Button;
class UISystem;
}

namespace autopilot {

class PanelTapper {
public:
    // Well clear of real fingers and of the scenario runner's press.
    static constexpr int kPointerId = 4343;

    enum class Result { Tapped, Busy, Covered, OffScreen };
    // Puts the finger down on `button` (it lands with the next frame's input poll).
    Result tap(platform::UISystem& ui, platform::Button& button);
    // Lifts a finger put down in an earlier frame; call once a frame, before tap().
    void update(platform::UISystem& ui);
    bool busy() const { return down_; }
    // What the last refused tap hit instead, for the log.
    const std::string& lastRefusal() const { return refusal_; }

private:
    bool down_ = false;
    platform::Vec2 at_;
    std::string refusal_;
};

}  // namespace autopilot
