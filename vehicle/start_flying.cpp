/*
 * Asks the level controller for the fly button each time this component is enabled, and logs an
 * error when there is no controller.
 */
#include "vehicle/start_flying.h"

#include "level/level_manger.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

void StartFlying::onEnable() {
    if (LevelManger* level = LevelManger::instance.get())
        level->FlybuttonHandler();
    else
        platform::log::error("StartFlying on '" + gameObject().path() + "': no level controller; no fly button");
}

void StartFlying::describe(platform::TypeBuilder<StartFlying>&) {}
