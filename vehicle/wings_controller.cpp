/*
 * Switches a vehicle's wings object and its openwings component on or off together, according to
 * the level mode.
 */
#include "vehicle/wings_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "progress/prefs_manager.h"
#include "vehicle/openwings.h"

namespace {

constexpr int kWingedSeries = 1;

}  // namespace

void WingsController::onEnable() {
    platform::GameObject* w = wings.get();
    if (!w) {
        platform::log::error("WingsController on '" + gameObject().path() + "': wings is not set");
        return;
    }
    // Read on each enable, so a mode change while the vehicle stays enabled has no effect here
    // until the next one.
    const bool winged = PrefsManager::GetLevelMode() == kWingedSeries;
    w->setActive(winged);
    if (openwings* opener = w->getComponent<openwings>()) {
        opener->setEnabled(winged);
    } else {
        // The wings object has already been shown or hidden by now.
        platform::log::error("WingsController on '" + gameObject().path() + "': no openwings on '" + w->path() + "'");
    }
}

void WingsController::describe(platform::TypeBuilder<WingsController>& t) {
    t.field("wings", &WingsController::wings);
}
