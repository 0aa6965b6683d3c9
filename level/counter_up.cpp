/*
 * Adds frame time to secondsCount until stopTimer is set and turns the total into text on request.
 * Both getters call fold first, which rewrites the stored counters, so reading the time also
 * changes it.
 */
#include "level/counter_up.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace {

// At least two digits, as the results screens show each group.
std::string atLeastTwoDigits(int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

void CounterUp::start() {
    // The counters are not cleared here, so values set in the scene count towards the total.
    stopTimer = false;
    timer = "";
}

void CounterUp::update() {
    if (!stopTimer) secondsCount += platform::Time::deltaTime();
}

std::string CounterUp::GetTime() {
    fold();
    // The casts drop fractions: 2 minutes, 5.9 seconds and a third value of 7 give "02:05:07".
    timer = atLeastTwoDigits(minuteCount) + ":" + atLeastTwoDigits(static_cast<int>(secondsCount)) + ":" +
            atLeastTwoDigits(static_cast<int>(MiliSecondCount));
    return timer;
}

std::string CounterUp::GetTimeForEvent() {
    fold();
    timer = atLeastTwoDigits(minuteCount) + ":" + atLeastTwoDigits(static_cast<int>(secondsCount));
    return timer;
}

// The minutes are replaced, not added to: the clock is formatted once, after it has stopped.
void CounterUp::fold() {
    // The replacement is within range, so later calls keep it and show the same digits.
    if (MiliSecondCount > 100) MiliSecondCount = static_cast<float>(world().random().range(0, 100));
    if (secondsCount >= 60) {
        // Minutes come first because fmod overwrites the total: 135.5 s gives 2 and leaves 15.5.
        minuteCount = static_cast<int>(secondsCount) / 60;
        secondsCount = std::fmod(secondsCount, 60.0f);
    }
}

void CounterUp::describe(platform::TypeBuilder<CounterUp>& t) {
    t.field("MiliSecondCount", &CounterUp::MiliSecondCount)
        .field("secondsCount", &CounterUp::secondsCount)
        .field("minuteCount", &CounterUp::minuteCount)
        .field("stopTimer", &CounterUp::stopTimer)
        .field("timer", &CounterUp::timer)
        .op("GetTime", &CounterUp::GetTime)
        .op("GetTimeForEvent", &CounterUp::GetTimeForEvent);
}
