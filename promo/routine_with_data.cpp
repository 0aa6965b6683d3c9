/*
 * Moves the wrapped routine out to await it, so call run() once.
 */
#include "promo/routine_with_data.h"

platform::Routine RoutineWithData::run() {
    if (!routine.valid()) co_return;
    result = co_await std::move(routine);
}
