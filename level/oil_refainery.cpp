#include "level/oil_refainery.h"

#include "hud/ui_manager_object.h"
#include "level/level_manger.h"
#include "level/trigger_object.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/graphic.h"

namespace {

constexpr const char* kFillButton = "Filling";

}  // namespace

void OilRefainery::onEnable() {
    TriggerObject::OnParkRefinery.subscribe(this, &OilRefainery::RefineryProcess);
    if (isOilRefinery) RefineryProcess();
}

void OilRefainery::onDisable() { TriggerObject::OnParkRefinery.unsubscribe(this, &OilRefainery::RefineryProcess); }

void OilRefainery::RefineryProcess() {
    startRoutine(StartProcess());
    show(canvasControll, "canvasControll", false);
}

platform::Routine OilRefainery::StartProcess() {
    co_await platform::WaitForSeconds{0.5f};
    show(camera, "camera", true);
    if (LevelManger* level = LevelManger::instance.get()) {
        if (platform::GameObject* marker = position.get())
            level->SetPosition(&marker->transform());
        else
            reportOnce("position", "position is not set; the truck is not held at the station");
    } else {
        reportOnce("LevelManger", "no level controller (LevelManger.instance); the truck is not held");
    }
    co_await platform::WaitForSeconds{0.1f};
    show(animatedObject, "animatedObject", true);
    co_await platform::WaitForSeconds{3.0f};
    show(fillingbutton, "fillingbutton", true);
}

void OilRefainery::update() {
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
        if (bar->fillAmount >= 1.0f) finish();
    }
    show(effect, "effect", true);
    show(arrow, "arrow", true);
}

void OilRefainery::finish() {
    if (isCompleteLevel) {
        gameObject().setActive(false);
        if (UIManagerObject* ui = UIManagerObject::instance.get())
            ui->ShowLevelCompleteAfter(kCompleteDelay);
        else
            reportOnce("UIManagerObject", "no panel manager (UIManagerObject.instance); the level does not end");
        return;
    }
    show(camera, "camera", false);
    show(canvasControll, "canvasControll", true);
    show(fillingbutton, "fillingbutton", false);
    show(fillingImage, "fillingImage", false);
    show(animatedObject, "animatedObject", false);
    if (LevelManger* level = LevelManger::instance.get())
        level->AfterRefaineryProcess();
    else
        reportOnce("LevelManger", "no level controller (LevelManger.instance); the truck is not released");
    gameObject().setActive(false);
}

void OilRefainery::EnableEffect() {
    show(fillingbutton, "fillingbutton", true);
    show(arrow, "arrow", true);
}

platform::Image* OilRefainery::fillImage() { return parts_.fillImage(*this, fillingImage); }

void OilRefainery::show(platform::Ref<platform::GameObject>& object, const char* field, bool on) {
    parts_.show(*this, object, field, on);
}

void OilRefainery::reportOnce(const std::string& key, const std::string& what) { parts_.reportOnce(*this, key, what); }

void OilRefainery::describe(platform::TypeBuilder<OilRefainery>& t) {
    t.field("position", &OilRefainery::position)
        .field("animatedObject", &OilRefainery::animatedObject)
        .field("camera", &OilRefainery::camera)
        .field("effect", &OilRefainery::effect)
        .field("arrow", &OilRefainery::arrow)
        .field("fillingbutton", &OilRefainery::fillingbutton)
        .field("fillingImage", &OilRefainery::fillingImage)
        .field("canvasControll", &OilRefainery::canvasControll)
        .field("isOilRefinery", &OilRefainery::isOilRefinery)
        .field("isCompleteLevel", &OilRefainery::isCompleteLevel)
        .field("isStartFilling", &OilRefainery::isStartFilling)
        .op("RefineryProcess", &OilRefainery::RefineryProcess)
        .opFn("StartProcess", [](OilRefainery& self) { self.startRoutine(self.StartProcess()); })
        .op("EnableEffect", &OilRefainery::EnableEffect);
}
