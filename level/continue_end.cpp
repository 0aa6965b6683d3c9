/*
 * Runs the same arm, fill and disarm cycle as Continue, with isOnce as the flag, but filling the
 * bar ends the level. Completion shows the fade, schedules OnitAgain for one second later to
 * switch on controller, and asks the UI manager for the level-complete screen. Unlike Continue,
 * the zone leaves its own object active afterwards.
 */
#include "level/continue_end.h"

#include "hud/ui_manager_object.h"
#include "level/hold_zone.h"
#include "level/vehicle_arrow.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/ui/graphic.h"

void ContinueEnd::start() {
    isOnce = true;
    hold_zone::setFill(continueImage.get(), 0);
    hold_zone::show(continueImage.get(), false);
}

void ContinueEnd::OnIt() { vehicle_arrow::pointAt(this, &transform()); }

void ContinueEnd::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    isOnce = true;
    hold_zone::setFill(continueImage.get(), 0);
    hold_zone::showMarker(gameObject(), false);
    hold_zone::show(continueImage.get(), true);
}

void ContinueEnd::onTriggerExit(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    isOnce = false;
    // The whole fill is given up on exit, so the hold has to be done in one stay.
    hold_zone::setFill(continueImage.get(), 0);
    hold_zone::showMarker(gameObject(), true);
    hold_zone::show(continueImage.get(), false);
}

void ContinueEnd::onTriggerStay(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (!isOnce) return;
    platform::Image* bar = continueImage.get();
    // fill() returns 0 for a null image, so without this branch the hold would run on with no
    // message.
    if (!bar) {
        platform::log::error(platform::describeObject(this) + ": no continueImage; the drop-off cannot fill");
        isOnce = false;
        return;
    }
    // From 0.995, a step of 0.02 s adds 0.006, which takes the bar past the 1.0 limit tested
    // below.
    hold_zone::setFill(bar, hold_zone::fill(bar) + platform::Time::deltaTime() * hold_zone::kFillRate);
    if (hold_zone::fill(bar) < 1.0f) return;
    hold_zone::show(fade.get(), true);
    hold_zone::show(bar, false);
    // Disarmed until the next entry, so stay callbacks that keep arriving while the vehicle is
    // parked here don't complete the level again.
    isOnce = false;
    invoke("OnitAgain", 1.0f);
    // Only the UI manager completes the level. When there is none, the fade still shows and
    // OnitAgain still runs.
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->ShowLevelCompleteAfter(2);
    else platform::log::error(platform::describeObject(this) + ": no panel manager (UIManagerObject.instance) to complete the level");
}

void ContinueEnd::OnitAgain() {
    if (controller) controller->setActive(true);
}

void ContinueEnd::describe(platform::TypeBuilder<ContinueEnd>& t) {
    t.field("continueImage", &ContinueEnd::continueImage)
        .field("fade", &ContinueEnd::fade)
        .field("controller", &ContinueEnd::controller)
        .field("isOnce", &ContinueEnd::isOnce)
        .op("OnIt", &ContinueEnd::OnIt)
        .op("OnitAgain", &ContinueEnd::OnitAgain);
}
