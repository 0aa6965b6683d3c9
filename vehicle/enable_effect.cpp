/*
 * Switches the referenced effect object on when called; with no effect set, the call does nothing.
 */
#include "vehicle/enable_effect.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

void EnableEffect::EnableFinsihEffect() {
    if (platform::GameObject* effect = Effect.get()) effect->setActive(true);
}

void EnableEffect::describe(platform::TypeBuilder<EnableEffect>& t) {
    t.field("Effect", &EnableEffect::Effect).op("EnableFinsihEffect", &EnableEffect::EnableFinsihEffect);
}
