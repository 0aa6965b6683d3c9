/*
 * Forwards a number to the animator on the same object; describe() registers the method by name as
 * an operation. Without an Animator the call does nothing.
 */
#include "scenery/player_animation_controller.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

void PlayerAnimationController::PlayAnimation(int animValue) {
    if (auto* animator = getComponent<platform::Animator>()) animator->SetInteger("param", animValue);
}

void PlayerAnimationController::describe(platform::TypeBuilder<PlayerAnimationController>& t) {
    t.op("PlayAnimation", &PlayerAnimationController::PlayAnimation);
}
