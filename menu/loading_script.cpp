#include "menu/loading_script.h"

#include "platform/core/game_object.h"

void LoadingScript::start() { invoke("False", time); }

void LoadingScript::False() { gameObject().setActive(false); }
