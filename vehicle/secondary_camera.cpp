/*
 * Runs one routine from start that hides a panel, waits, restores it and retires this camera's
 * object.
 */
#include "vehicle/secondary_camera.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

void SecondaryCamera::start() { startRoutine(intro()); }

platform::Routine SecondaryCamera::intro() {
    // The wait counts scaled time, so a time scale left at 0 would keep the panel hidden for good.
    platform::Time::setTimeScale(1);
    platform::Ref<platform::GameObject> panel;
    platform::GameObject* canvas = world().findWithTag("MainCanvas");
    if (canvas && canvas->transform().childCount() > 0)
        panel = &canvas->transform().child(0)->gameObject();
    else
        platform::log::error("SecondaryCamera on " + gameObject().name() + ": no \"MainCanvas\" object with a child");
    // Without a panel the routine still waits and then switches the camera off.
    platform::setActive(panel, false);
    co_await platform::WaitForSeconds{6};
    platform::setActive(panel, true);
    gameObject().setActive(false);
}

void SecondaryCamera::describe(platform::TypeBuilder<SecondaryCamera>&) {}
