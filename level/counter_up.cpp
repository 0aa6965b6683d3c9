#include "level/counter_up.h"

#include "platform/core/type_builder.h"

void CounterUp::start() {}
void CounterUp::update() {}
std::string CounterUp::GetTime() { return timer; }
std::string CounterUp::GetTimeForEvent() { return timer; }

void CounterUp::describe(platform::TypeBuilder<CounterUp>& t) {
    t.field("MiliSecondCount", &CounterUp::MiliSecondCount)
        .field("secondsCount", &CounterUp::secondsCount)
        .field("minuteCount", &CounterUp::minuteCount)
        .field("stopTimer", &CounterUp::stopTimer)
        .field("timer", &CounterUp::timer)
        .op("GetTime", &CounterUp::GetTime)
        .op("GetTimeForEvent", &CounterUp::GetTimeForEvent);
}
