/*
 * Runs the station in two halves: a timed routine prepares the scene and offers the button, and
 * update waits for the press and then fills the bar. TriggerObject::OnOilRefinery starts the
 * routine through RefineryProcess while the component is enabled. isStartFillingPark separates
 * waiting from filling, and the bar's own fillAmount holds the progress.
 */
#include "level/oil_park_refainery.h"

#include "level/trigger_object.h"
#include "platform/core/routine.h"
#include "platform/core/type_builder.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/graphic.h"

namespace {

constexpr const char* kFillButton = "FillingPark";

}  // namespace

// The latch is also an exposed field, so it is cleared here to make the fill wait for a press
// whatever value was loaded.
void OilParkRefainery::start() { isStartFillingPark = false; }

void OilParkRefainery::onEnable() {
    TriggerObject::OnOilRefinery.subscribe(this, &OilParkRefainery::RefineryProcess);
}

void OilParkRefainery::onDisable() {
    TriggerObject::OnOilRefinery.unsubscribe(this, &OilParkRefainery::RefineryProcess);
}

void OilParkRefainery::RefineryProcess() {
    startRoutine(StartProcess());
    show(canvasControll, "canvasControll", false);
    if (isPatrollevel) show(Image, "Image", true);
}

// Counted from the event, the truck is held at about 0.5 s, the animated object comes on at 0.6 s,
// the extra image goes at 1.1 s and the button appears at 3.6 s.
platform::Routine OilParkRefainery::StartProcess() {
    co_await platform::WaitForSeconds{0.5f};
    holdTruck();
    if (isChangeMesh) show(oldmesh, "oldmesh", true);
    co_await platform::WaitForSeconds{0.1f};
    if (isAnimateObject) show(animatedObject, "animatedObject", true);
    co_await platform::WaitForSeconds{0.5f};
    if (isPatrollevel) show(Image, "Image", false);
    co_await platform::WaitForSeconds{2.5f};
    show(fillingbutton, "fillingbutton", true);
    // update adds to whatever the bar shows, so a bar that did not start at zero would fill in
    // fewer frames.
    if (platform::Image* bar = fillImage()) bar->fillAmount = 0.0f;
}

void OilParkRefainery::update() {
    if (!isStartFillingPark && !platform::VirtualInput::current().buttonDown(kFillButton)) {
        show(effect, "effect", false);
        show(arrow, "arrow", false);
        return;
    }
    // Latched: one press fills the tank to the end.
    isStartFillingPark = true;
    show(effect, "effect", true);
    show(arrow, "arrow", true);
    if (isChangeMesh) {
        show(oldmesh, "oldmesh", false);
        show(newmesh, "newmesh", true);
    }
    show(fillingImage, "fillingImage", true);
    platform::Image* bar = fillImage();
    if (!bar) return;
    // The step ignores frame time: 250 steps last about 4.2 s at 60 frames per second and 8.3 s at
    // 30.
    bar->fillAmount = bar->fillAmount + kFillStep;
    if (bar->fillAmount < 1.0f) return;
    finish();
}

void OilParkRefainery::finish() {
    // Neither ending in endFill touches the effect or the arrow, which update switched on earlier
    // in this same frame, so both are put out here.
    endFill(isCompleteLevel, kCompleteDelay);
    show(effect, "effect", false);
    show(arrow, "arrow", false);
}

void OilParkRefainery::describe(platform::TypeBuilder<OilParkRefainery>& t) {
    t.field("oldmesh", &OilParkRefainery::oldmesh)
        .field("newmesh", &OilParkRefainery::newmesh)
        .field("Image", &OilParkRefainery::Image)
        .field("isCompleteLevel", &OilParkRefainery::isCompleteLevel)
        .field("isChangeMesh", &OilParkRefainery::isChangeMesh)
        .field("isAnimateObject", &OilParkRefainery::isAnimateObject)
        .field("isPatrollevel", &OilParkRefainery::isPatrollevel)
        .field("isStartFillingPark", &OilParkRefainery::isStartFillingPark)
        .op("RefineryProcess", &OilParkRefainery::RefineryProcess)
        .opFn("StartProcess", [](OilParkRefainery& self) { self.startRoutine(self.StartProcess()); });
}
