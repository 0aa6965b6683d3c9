/*
 * Turns its object off through one delayed call; start() names False by string, so a rename must
 * change both.
 */
#include "menu/loading_script.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

void LoadingScript::start() { invoke("False", time); }

void LoadingScript::False() { gameObject().setActive(false); }

void LoadingScript::describe(platform::TypeBuilder<LoadingScript>& t) {
    t.field("time", &LoadingScript::time).op("False", &LoadingScript::False);
}
