/*
 * Registers the record's list of numbers under the name Values.
 */
#include "menu/vehicle_stats.h"

#include "platform/core/type_builder.h"

void Specification::describe(platform::RecordBuilder<Specification>& t) {
    t.field("Values", &Specification::Values);
}
