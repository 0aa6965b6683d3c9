/*
 * Switches Star off through a delayed call after enabling and back on directly when disabled,
 * logging both; without a Star only the log lines appear.
 */
#include "hud/star_active.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

void StarActive::onEnable() { invoke("Activeit", 0.5f); }

void StarActive::Activeit() {
    if (Star) Star->setActive(false);
    platform::log::info("DeActive ");
}

void StarActive::onDisable() {
    if (Star) Star->setActive(true);
    platform::log::info("Active ");
}

void StarActive::describe(platform::TypeBuilder<StarActive>& t) {
    t.field("Star", &StarActive::Star).op("Activeit", &StarActive::Activeit);
}
