/*
 * Draws a whole number once, in start(), and keeps it as a float because the animator parameter is
 * one. Without an Animator only the field changes.
 */
#include "scenery/radomanim.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/type_builder.h"

void radomanim::start() {
    no = static_cast<float>(platform::randomRange(0, 5));
    if (auto* animator = getComponent<platform::Animator>()) animator->SetFloat("Anim", no);
}

void radomanim::describe(platform::TypeBuilder<radomanim>& t) {
    t.field("no", &radomanim::no);
}
