/*
 * Calls FlyEndEnable on the level controller each time the component is enabled, so switching the
 * zone off and on repeats it.
 */
#include "vehicle/enable_fly_end.h"

#include "level/level_manger.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

void EnableFlyEnd::onEnable() {
    if (LevelManger* level = LevelManger::instance.get())
        level->FlyEndEnable();
    else
        platform::log::error("EnableFlyEnd on '" + gameObject().path() + "': no level controller; no land button");
}

void EnableFlyEnd::describe(platform::TypeBuilder<EnableFlyEnd>&) {}
