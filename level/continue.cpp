/*
 * Runs a hold-to-fill trigger zone. Entering arms it and shows an empty bar, stay callbacks add to
 * the bar while it is armed, and leaving disarms and empties it. isOnce is the arm flag the
 * callbacks share, so one entry can complete no more than once. Completion switches on the next
 * object, turns the arrow to it, shows a fade image for three seconds and lastly deactivates this
 * zone.
 */
#include "level/continue.h"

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

void Continue::start() {
    isOnce = true;
    hold_zone::setFill(continueImage.get(), 0);
    invoke("OnIt", 0.2f);
    hold_zone::show(continueImage.get(), false);
}

void Continue::OnIt() { vehicle_arrow::pointAt(this, &transform()); }

void Continue::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    isOnce = true;
    hold_zone::setFill(continueImage.get(), 0);
    hold_zone::show(continueImage.get(), true);
    hold_zone::showMarker(gameObject(), false);
}

void Continue::onTriggerExit(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    isOnce = false;
    // Leaving early discards the progress: a bar at 0.9 starts from 0 on the next entry, and the
    // marker returns.
    hold_zone::show(continueImage.get(), false);
    hold_zone::setFill(continueImage.get(), 0);
    hold_zone::showMarker(gameObject(), true);
}

void Continue::onTriggerStay(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (!isOnce) return;
    platform::Image* bar = continueImage.get();
    // Without a bar, fill() would read 0 on each call and the hold would never end. Disarming here
    // also limits the error to one log line per entry.
    if (!bar) {
        platform::log::error(platform::describeObject(this) + ": no continueImage; the pick-up cannot fill");
        isOnce = false;
        return;
    }
    // The image itself stores the progress between callbacks. With a deltaTime of 0.02 each call
    // adds 0.006, so about 167 calls fill the bar.
    hold_zone::setFill(bar, hold_zone::fill(bar) + platform::Time::deltaTime() * hold_zone::kFillRate);
    if (hold_zone::fill(bar) < 1.0f) return;
    isOnce = false;
    if (controller) {
        controller->setActive(true);
        vehicle_arrow::pointAt(this, &controller->transform());
    }
    hold_zone::show(bar, false);
    hold_zone::show(FadeImage.get(), true);
    invoke("FadeOffImage", 3.0f);
    if (pessanger) pessanger->setActive(false);
    if (UIManagerObject* ui = UIManagerObject::instance.get())
        ui->ShowCustomDialog("Good ! now Go to Destination point to drop Pessanger", 10);
    // Last: the zone hides itself, and its pending FadeOffImage still runs (invokes survive).
    gameObject().setActive(false);
}

void Continue::FadeOffImage() { hold_zone::show(FadeImage.get(), false); }

void Continue::describe(platform::TypeBuilder<Continue>& t) {
    // The op names match the strings passed to invoke above, so a renamed method needs both
    // changed.
    t.field("continueImage", &Continue::continueImage)
        .field("FadeImage", &Continue::FadeImage)
        .field("controller", &Continue::controller)
        .field("pessanger", &Continue::pessanger)
        .field("isOnce", &Continue::isOnce)
        .op("OnIt", &Continue::OnIt)
        .op("FadeOffImage", &Continue::FadeOffImage);
}
