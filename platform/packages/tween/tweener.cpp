/*
 * Runs a tween as a small state machine: the play, pause and resume calls only set state, and
 * update feeds frame time to advance, which uses up the delay, moves factor_ and writes the eased
 * value through apply. factor_ stays linear and easing is applied only on output, so a change of
 * direction continues from the same point. playing_ and paused_ are never both true.
 */
#include "platform/packages/tween/tweener.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace platform {

void Tweener::play(int direction) {
    // A paused tween passes this test, so playing it arms the whole delay again, while Resume
    // keeps what was left. Progress is not reset here.
    if (playing_ && !paused_ && direction_ == direction) return;
    direction_ = direction;
    playing_ = true;
    paused_ = false;
    delayLeft_ = delay > 0 ? delay : 0;
}

void Tweener::PlayForward() { play(1); }

void Tweener::PlayReverse() { play(-1); }

void Tweener::Pause() {
    // A finished or never started tween cannot become paused, so Resume cannot start it.
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void Tweener::Resume() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
}

void Tweener::ResetToBeginning() {
    factor_ = direction_ > 0 ? 0.0f : 1.0f;
    delayLeft_ = delay > 0 ? delay : 0;
    apply(ease(easing, factor_));
}

void Tweener::setFactor(float factor) {
    factor_ = clamp01(factor);
    apply(ease(easing, factor_));
}

void Tweener::onEnable() {
    if (everEnabled_) return;
    // Set even when playOnEnable is off, so switching that on later does not start the tween at
    // the next enabling.
    everEnabled_ = true;
    if (playOnEnable) PlayForward();
}

void Tweener::update() {
    const Clock& clock = world().clock();
    advance(static_cast<float>(ignoreTimeScale ? clock.unscaledDeltaTime : clock.deltaTime));
}

void Tweener::advance(float seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!playing_ || !(seconds > 0)) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= seconds;
        if (delayLeft_ > 0) return;
        // With 0.1 s of delay left and a 0.25 s frame, 0.15 s goes into the movement.
        seconds = -delayLeft_;  // the rest of the frame after the delay
        delayLeft_ = 0;
    }
    // A zero duration takes the whole way in one step and avoids the division.
    const float step = duration > 0 ? seconds / duration : 1.0f;
    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            factor_ = clamp01(factor_ + static_cast<float>(direction_) * step);
            finished = direction_ > 0 ? factor_ >= 1 : factor_ <= 0;
            break;
        case TweenStyle::Loop:
            if (duration <= 0) {
                factor_ = direction_ > 0 ? 1.0f : 0.0f;
                break;
            }
            // Forward, 0.9 plus 0.3 wraps to 0.2; in reverse, 0.1 minus 0.3 wraps to 0.8.
            factor_ += static_cast<float>(direction_) * step;
            // Landing on the end shows the end; only going past it starts over.
            if (factor_ > 1)
                factor_ = repeat(factor_, 1.0f);
            else if (factor_ < 0)
                factor_ = 1.0f - repeat(-factor_, 1.0f);
            break;
        case TweenStyle::PingPong: {
            if (duration <= 0) {
                factor_ = direction_ > 0 ? 1.0f : 0.0f;
                direction_ = -direction_;
                break;
            }
            // Fold the overshoot back, turning at each end it passes.
            float f = factor_ + static_cast<float>(direction_) * std::fmod(step, 2.0f);
            // A step of 2 is a full round trip, so fmod drops whole trips and f stays between -2
            // and 3, which two folds cover. Going forward, 0.9 plus 0.3 gives 1.2, folds to 0.8
            // and turns direction_ to -1.
            for (int k = 0; k < 4 && (f > 1 || f < 0); ++k) {
                f = f > 1 ? 2 - f : -f;
                direction_ = -direction_;
            }
            factor_ = clamp01(f);
            break;
        }
    }
    apply(ease(easing, factor_));
    if (finished) {
        // Cleared before the callbacks run, so one of them can start the tween again and have that
        // play stick.
        playing_ = false;
        onFinished.invoke();
    }
}

void Tweener::describe(TypeBuilder<Tweener>& t) {
    t.field("duration", &Tweener::duration)
        .field("delay", &Tweener::delay)
        .field("easing", &Tweener::easing)
        .field("style", &Tweener::style)
        .field("ignoreTimeScale", &Tweener::ignoreTimeScale)
        .field("playOnEnable", &Tweener::playOnEnable)
        .field("onFinished", &Tweener::onFinished)
        .property<bool>("isPlaying", [](const Tweener& t) { return t.isPlaying(); })
        .property<bool>("isPaused", [](const Tweener& t) { return t.isPaused(); })
        .property<float>(
            "factor", [](const Tweener& t) { return t.factor(); }, [](Tweener& t, const float& f) { t.setFactor(f); })
        .op("PlayForward", &Tweener::PlayForward)
        .op("PlayReverse", &Tweener::PlayReverse)
        .op("Pause", &Tweener::Pause)
        .op("Resume", &Tweener::Resume)
        .op("ResetToBeginning", &Tweener::ResetToBeginning);
}

}  // namespace platform
