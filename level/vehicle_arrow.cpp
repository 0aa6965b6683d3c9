/*
 * Finds the arrow by walking from the level controller to its vehicle, its TriggerObject and the
 * arrow's controller. Any missing link turns the rest of the walk into null, so one check at the
 * end covers them all. pointAt uses the same walk before it aims the arrow.
 */
#include "level/vehicle_arrow.h"

#include "level/level_manger.h"
#include "level/look_at_target_controller.h"
#include "level/trigger_object.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace vehicle_arrow {

LookAtTargetController* find(const platform::Object* who) {
    LevelManger* level = LevelManger::instance.get();
    platform::GameObject* truck = level ? level->selectPlayer.get() : nullptr;
    auto* router = truck ? truck->getComponent<TriggerObject>() : nullptr;
    platform::GameObject* arrow = router ? router->arrow.get() : nullptr;
    auto* look = arrow ? arrow->getComponentInChildren<LookAtTargetController>(true) : nullptr;
    if (!look)
        platform::log::error(platform::describeObject(who) +
                             ": no guidance arrow (LevelManger.instance.selectPlayer's TriggerObject.arrow) to point");
    return look;
}

void pointAt(const platform::Object* who, platform::Transform* target) {
    LookAtTargetController* look = find(who);
    if (!look) return;
    // The target is set first, so the arrow does not appear still aimed at an old one.
    look->Target = target;
    look->gameObject().setActive(true);
}

}  // namespace vehicle_arrow
