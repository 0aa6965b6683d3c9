/*
 * Shows a warning dialog through the UI manager when an object tagged Player enters the trigger.
 * isOnce is not cleared here, so later entries are ignored.
 */
#include "level/land_sliding_warning.h"

#include "hud/ui_manager_object.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

void LandSlidingWarning::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player") || isOnce) return;
    if (UIManagerObject* ui = UIManagerObject::instance.get())
        ui->ShowDialogAnim("Landsliding Area ahead \n Drive Carefully ! ", true, 3);
    else
        platform::log::error(platform::describeObject(this) + ": no panel manager (UIManagerObject.instance) for the warning");
    // Set on the error path too, so a missing UI manager is logged once.
    isOnce = true;
}

void LandSlidingWarning::describe(platform::TypeBuilder<LandSlidingWarning>& t) {
    t.field("isOnce", &LandSlidingWarning::isOnce);
}
