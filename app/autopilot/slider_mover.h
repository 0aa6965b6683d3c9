#pragma once
// SliderMover: sets an on-screen slider the way a finger does: through pointer routing, down on
// the slider where its handle stands, dragged along the track to the wanted value in the next
// frame, lifted in the one after. It moves only a slider that is topmost where it presses.

#include <string>

#include "platform/core/vec2.h"

namespace platform {
class Slider;
class UISystem;
}

namespace autopilot {

class SliderMover {
public:
    // Clear of the panel tapper's finger and of real ones.
    static constexpr int kPointerId = 4344;

    enum class Result { Started, Busy, Covered, OffScreen };
    // Puts the finger down on `slider` (it lands with the next frame's input poll).
    Result move(platform::UISystem& ui, platform::Slider& slider, float value);
    // Drags or lifts the finger put down earlier; call once a frame, before move().
    void update(platform::UISystem& ui);
    bool busy() const { return stage_ != Stage::Idle; }
    const std::string& lastRefusal() const { return refusal_; }

private:
    enum class Stage { Idle, Down, Dragged };
    Stage stage_ = Stage::Idle;
    platform::Vec2 to_;
    std::string refusal_;
};

}  // namespace autopilot
