/*
 * Plays the approach as a timed routine, while update waits for the button and then moves the bar
 * a fixed step per frame. RefineryProcess is the way in, called by TriggerObject::OnParkRefinery
 * or directly from onEnable. isStartFilling separates waiting from filling, and endFill in the
 * base class closes the station.
 */
#include "level/oil_refainery.h"

#include "level/trigger_object.h"
#include "platform/core/routine.h"
#include "platform/core/type_builder.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/graphic.h"

namespace {

constexpr const char* kFillButton = "Filling";

}  // namespace

void OilRefainery::onEnable() {
    TriggerObject::OnParkRefinery.subscribe(this, &OilRefainery::RefineryProcess);
    // Runs on every enabling while the flag is set, without waiting for the zone event.
    if (isOilRefinery) RefineryProcess();
}

void OilRefainery::onDisable() { TriggerObject::OnParkRefinery.unsubscribe(this, &OilRefainery::RefineryProcess); }

void OilRefainery::RefineryProcess() {
    startRoutine(StartProcess());
    show(canvasControll, "canvasControll", false);
}

// The truck is held about 0.5 s after the call, the animated object follows at 0.6 s and the
// button at 3.6 s.
platform::Routine OilRefainery::StartProcess() {
    co_await platform::WaitForSeconds{0.5f};
    holdTruck();
    co_await platform::WaitForSeconds{0.1f};
    show(animatedObject, "animatedObject", true);
    co_await platform::WaitForSeconds{3.0f};
    show(fillingbutton, "fillingbutton", true);
}

void OilRefainery::update() {
    // Until the fill starts, this branch puts the effect and arrow out each frame, so an arrow lit
    // by EnableEffect lasts only until the next update.
    if (!isStartFilling && !platform::VirtualInput::current().buttonHeld(kFillButton)) {
        show(effect, "effect", false);
        show(arrow, "arrow", false);
        return;
    }
    // Latched: once started the tank fills to the end without holding.
    isStartFilling = true;
    show(fillingImage, "fillingImage", true);
    platform::Image* bar = fillImage();
    if (bar) {
        bar->fillAmount = bar->fillAmount + kFillStep;
        if (bar->fillAmount >= 1.0f) endFill(isCompleteLevel, kCompleteDelay);
    }
    show(effect, "effect", true);
    show(arrow, "arrow", true);
}

void OilRefainery::describe(platform::TypeBuilder<OilRefainery>& t) {
    t.field("isOilRefinery", &OilRefainery::isOilRefinery)
        .field("isCompleteLevel", &OilRefainery::isCompleteLevel)
        .field("isStartFilling", &OilRefainery::isStartFilling)
        .op("RefineryProcess", &OilRefainery::RefineryProcess)
        .opFn("StartProcess", [](OilRefainery& self) { self.startRoutine(self.StartProcess()); });
}
