/*
 * Rotates its own object towards Target in the late update and never moves it. Without a target
 * the rotation stays as it was.
 */
#include "level/look_at_target_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

void LookAtTargetController::lateUpdate() {
    platform::Transform* target = Target.get();
    if (!target) return;
    const platform::Vec3 towards = target->position() - transform().position();
    if (towards == platform::Vec3::zero()) return;  // on the target: no direction to look in
    const platform::Quat look = platform::Quat::lookRotation(towards);
    // The blend factor is a share of the remaining turn: with damping 6 and a frame of 0.02 s it
    // is 0.12, so the arrow covers 12% per frame.
    if (smooth)
        transform().setRotation(
            platform::Quat::slerp(transform().rotation(), look, platform::Time::deltaTime() * damping));
    else
        transform().setRotation(look);
}

void LookAtTargetController::describe(platform::TypeBuilder<LookAtTargetController>& t) {
    t.field("Target", &LookAtTargetController::Target)
        .field("smooth", &LookAtTargetController::smooth)
        .field("damping", &LookAtTargetController::damping);
}
