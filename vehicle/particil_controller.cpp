/*
 * Switches the two flame objects as a pair, either at once or through a named timer that calls the
 * immediate method later.
 */
#include "vehicle/particil_controller.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

void ParticilController::ActiveObject() {
    // Both sides change in the same call, so the flames never light or go out one after the other.
    platform::setActive(fireparticleLeft, true);
    platform::setActive(fireparticlRight, true);
}

void ParticilController::UnActiveObject() {
    platform::setActive(fireparticleLeft, false);
    platform::setActive(fireparticlRight, false);
}

// The string must stay in step with the method and its op name in describe. A later UnActiveAfter
// does not cancel this request; each timer is separate.
void ParticilController::ActiveAfter(float time) { invoke("ActiveObject", time); }

void ParticilController::UnActiveAfter(float time) { invoke("UnActiveObject", time); }

void ParticilController::describe(platform::TypeBuilder<ParticilController>& t) {
    t.field("animator", &ParticilController::animator)
        .field("fireparticleLeft", &ParticilController::fireparticleLeft)
        .field("fireparticlRight", &ParticilController::fireparticlRight)
        .field("isActive", &ParticilController::isActive)
        .op("ActiveObject", &ParticilController::ActiveObject)
        .op("UnActiveObject", &ParticilController::UnActiveObject)
        .op("ActiveAfter", &ParticilController::ActiveAfter)
        .op("UnActiveAfter", &ParticilController::UnActiveAfter);
}
