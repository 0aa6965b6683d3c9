#pragma once
// RoutineWithData: runs another routine to its end and keeps the last value it produced, so the
// caller learns how it went (an icon download's true or false).
//
//   RoutineWithData fetch(this, downloadImage(i));
//   co_await fetch.run();
//   if (!fetch.result.asBool()) ...

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/value.h"

class RoutineWithData {
public:
    RoutineWithData(platform::Component* target, platform::Routine routine)
        : routine(std::move(routine)), target(target) {}

    platform::Routine routine;
    platform::Value result;
    platform::Component* target = nullptr;  // the component whose routines these are

    // The routine to await; it sets `result` when the wrapped routine ends.
    platform::Routine run();
};
