#include "level/look_at_target_controller.h"

#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

void LookAtTargetController::lateUpdate() {}

void LookAtTargetController::describe(platform::TypeBuilder<LookAtTargetController>& t) {
    t.field("Target", &LookAtTargetController::Target)
        .field("smooth", &LookAtTargetController::smooth)
        .field("damping", &LookAtTargetController::damping);
}
