#include "scenery/player_animation_controller.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"

void PlayerAnimationController::PlayAnimation(int animValue) {
    if (auto* animator = getComponent<platform::Animator>()) animator->SetInteger("param", animValue);
}
