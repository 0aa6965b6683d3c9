/*
 * Registers the path package's two components and its event record, unless beginModule returns
 * false for the "path" module.
 */
#include "platform/packages/path/path_types.h"

#include "platform/core/type_registry.h"
#include "platform/packages/path/path_follower.h"

namespace platform {

void registerPathTypes(TypeRegistry& r) {
    if (!r.beginModule("path")) return;
    r.component<SplinePath>("SplinePath");
    r.record<PathEvent>("PathEvent");
    r.component<PathFollower>("PathFollower");
}

}  // namespace platform
