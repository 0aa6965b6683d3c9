#include "vehicle/particil_controller.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

namespace {

void setFlame(const platform::Ref<platform::GameObject>& flame, bool on) {
    if (platform::GameObject* o = flame.get()) o->setActive(on);
}

}  // namespace

void ParticilController::ActiveObject() {
    setFlame(fireparticleLeft, true);
    setFlame(fireparticlRight, true);
}

void ParticilController::UnActiveObject() {
    setFlame(fireparticleLeft, false);
    setFlame(fireparticlRight, false);
}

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
