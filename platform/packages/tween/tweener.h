#pragma once
// Tweener: the base of the tween components. A tween moves its progress from 0 to 1 over
// `duration` seconds after a `delay`, eases it, and writes the value for that point.
//
// PlayForward() plays towards the end and PlayReverse() back towards the beginning, each
// waiting out `delay` first (calling it again while it already plays that way changes nothing).
// Pause() holds the tween where it is and Resume() goes on from there. ResetToBeginning() puts
// it back at the start of its direction (0 forward, 1 in reverse), writes that value and arms
// the delay again. Style Once stops at the end and invokes onFinished (each time a play reaches
// its end); Loop starts over; PingPong turns round at each end. A disabled tween does not
// advance; enabled again it goes on. With `playOnEnable` the first enabling plays it forward.
// Time is scaled frame time, or unscaled with `ignoreTimeScale`.

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/packages/tween/easing.h"

namespace platform {

CC_ENUM(TweenStyle, Once, Loop, PingPong)

class Tweener : public Component {
public:
    static void describe(TypeBuilder<Tweener>& t);

    float duration = 1;
    float delay = 0;
    EaseType easing = EaseType::Linear;
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = false;
    bool playOnEnable = true;
    CallbackList onFinished;

    void PlayForward();
    void PlayReverse();
    void Pause();
    void Resume();
    void ResetToBeginning();

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Progress 0..1 before easing, and the direction it moves in (+1 forward, -1 in reverse).
    float factor() const { return factor_; }
    int direction() const { return direction_; }
    // Jumps to a progress and writes its value.
    void setFactor(float factor);

    void onEnable() override;
    void update() override;

    // Advances by `seconds` as a frame would (update() does this with the frame time).
    void advance(float seconds);

protected:
    // Writes the value at eased progress `t` (0 at the start, 1 at the end; may overshoot).
    virtual void apply(float t) = 0;

private:
    void play(int direction);

    float factor_ = 0;
    int direction_ = 1;
    float delayLeft_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool everEnabled_ = false;
};

}  // namespace platform
