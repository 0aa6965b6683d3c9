/*
 * Passes each flight event straight to OffObject's active state, listening only while this
 * component is enabled.
 */
#include "vehicle/off_object_in_fly.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "vehicle/game_controller.h"

void OffObjectInFly::onEnable() { GameController::OnStartFlying.subscribe(this, &OffObjectInFly::OffObjects); }

void OffObjectInFly::onDisable() { GameController::OnStartFlying.unsubscribe(this, &OffObjectInFly::OffObjects); }

// The value is the new active state: false at take-off hides the object, true shows it. Events
// sent while this component is disabled are missed, and OffObject keeps its last state.
void OffObjectInFly::OffObjects(bool value) {
    if (platform::GameObject* o = OffObject.get())
        o->setActive(value);
    else
        platform::log::error("OffObjectInFly on '" + gameObject().path() + "': OffObject is not set");
}

void OffObjectInFly::describe(platform::TypeBuilder<OffObjectInFly>& t) {
    t.field("OffObject", &OffObjectInFly::OffObject).op("OffObjects", &OffObjectInFly::OffObjects);
}
