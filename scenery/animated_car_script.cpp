/*
 * Puts the car back into its moving state on each enable and exposes its fields by name.
 */
#include "scenery/animated_car_script.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

void AnimatedCarScript::onEnable() {
    // Repeated on each enable, so a car whose flag was cleared returns moving.
    isMoving = true;
    if (platform::GameObject* f = flare.get()) f->setActive(true);
}

void AnimatedCarScript::describe(platform::TypeBuilder<AnimatedCarScript>& t) {
    t.field("tireRotationSpeed", &AnimatedCarScript::tireRotationSpeed)
        .field("isMoving", &AnimatedCarScript::isMoving)
        .field("flare", &AnimatedCarScript::flare)
        .field("tires", &AnimatedCarScript::tires);
}
