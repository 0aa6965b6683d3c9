/*
 * Runs a countdown in frame time and ends it once. onEnable() refills the time and the bar, and
 * update() counts down until the rounded number reaches 0, then sets isEnd, swaps the counter for
 * the missed text and schedules OffIt(). Nothing here clears isEnd, so a later onEnable() resets
 * the display but update() still returns at once.
 */
#include "hud/fail_continue_timer.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

int FailContinueTimer::roundHalfEven(float value) {
    // Because floor rounds downward, diff lies in 0 to 1 for negative values too: -0.5 gives lower
    // -1 and diff 0.5, and as -1 is odd the result is 0.
    const float lower = std::floor(value);
    const float diff = value - lower;
    if (diff < 0.5f) return static_cast<int>(lower);
    if (diff > 0.5f) return static_cast<int>(lower) + 1;
    const int even = static_cast<int>(lower);
    return even % 2 == 0 ? even : even + 1;
}

void FailContinueTimer::start() {
    if (FillerBar) FillerBar->fillAmount = 1.0f;
}

void FailContinueTimer::onEnable() {
    if (FillerBar) FillerBar->fillAmount = 1.0f;
    timeforcontinue = kSeconds;
    if (Native) Native->setActive(false);
    if (buttons) buttons->setActive(false);
}

void FailContinueTimer::update() {
    if (isEnd) return;
    timeforcontinue -= platform::Time::deltaTime();
    const int shown = roundHalfEven(timeforcontinue);
    if (CounterText) CounterText->text = std::to_string(shown);
    if (FillerBar) FillerBar->fillAmount = timeforcontinue / kSeconds;
    // The number reaches 0 with half a second left, since 0.5 rounds to the even 0. The offer
    // therefore lasts about 4.5 of the 5 seconds, and the bar is still about a tenth full when it
    // is hidden.
    if (shown > 0) return;
    isEnd = true;
    if (Missedtext) Missedtext->gameObject().setActive(true);
    if (FillerBar) FillerBar->gameObject().setActive(false);
    if (CounterText) CounterText->gameObject().setActive(false);
    if (Button) Button->setActive(false);
    // The string is the op name bound in describe(), so the two have to change together.
    invoke("OffIt", 1.0f);
}

void FailContinueTimer::OffIt() {
    if (MainImage) MainImage->setActive(false);
    if (Native) Native->setActive(true);
    if (buttons) buttons->setActive(true);
    // Nothing in this class sets the time scale back; whatever leaves the panel has to do it.
    platform::Time::setTimeScale(0);
}

void FailContinueTimer::describe(platform::TypeBuilder<FailContinueTimer>& t) {
    t.field("Button", &FailContinueTimer::Button)
        .field("MainImage", &FailContinueTimer::MainImage)
        .field("MoneyCount", &FailContinueTimer::MoneyCount)
        .field("Native", &FailContinueTimer::Native)
        .field("buttons", &FailContinueTimer::buttons)
        .field("FillerBar", &FailContinueTimer::FillerBar)
        .field("CounterText", &FailContinueTimer::CounterText)
        .field("Missedtext", &FailContinueTimer::Missedtext)
        .field("isEnd", &FailContinueTimer::isEnd)
        .field("timeforcontinue", &FailContinueTimer::timeforcontinue)
        .op("OffIt", &FailContinueTimer::OffIt);
}
