/*
 * Switches on a hint once and records that in the store. The flag is read first and written last,
 * after the child is shown, so an early return leaves it untouched.
 */
#include "hud/make_active_tutorial.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/store/store.h"

void MakeActiveTutorial::onEnable() {
    // A key that was never written reads as the default 0; any other number counts as shown.
    if (platform::store().getInt(kShownKey, 0) != 0) return;
    if (transform().childCount() == 0) {
        // Nothing shown, so the hint is still owed to the next one.
        platform::log::error(platform::describeObject(this) + ": no child to show as the hint");
        return;
    }
    transform().child(0)->gameObject().setActive(true);
    platform::store().setInt(kShownKey, 1);
}

void MakeActiveTutorial::describe(platform::TypeBuilder<MakeActiveTutorial>&) {}
