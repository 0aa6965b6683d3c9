/*
 * Registers the position, yaw and scale members of ScatterInstance with a record builder under
 * those same names.
 */
#include "platform/core/scatter_instance.h"

#include "platform/core/type_builder.h"

namespace platform {

void ScatterInstance::describe(RecordBuilder<ScatterInstance>& t) {
    t.field("position", &ScatterInstance::position)
        .field("yaw", &ScatterInstance::yaw)
        .field("scale", &ScatterInstance::scale);
}

}  // namespace platform
