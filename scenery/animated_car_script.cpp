#include "scenery/animated_car_script.h"

#include "platform/core/game_object.h"

void AnimatedCarScript::onEnable() {
    isMoving = true;
    if (platform::GameObject* f = flare.get()) f->setActive(true);
}
