#include "level/oil_park_refainery.h"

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

constexpr const char* kFillButton = "FillingPark";

}  // namespace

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

platform::Routine OilParkRefainery::StartProcess() {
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
    if (isChangeMesh) show(oldmesh, "oldmesh", true);
    co_await platform::WaitForSeconds{0.1f};
    if (isAnimateObject) show(animatedObject, "animatedObject", true);
    co_await platform::WaitForSeconds{0.5f};
    if (isPatrollevel) show(Image, "Image", false);
    co_await platform::WaitForSeconds{2.5f};
    show(fillingbutton, "fillingbutton", true);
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
    bar->fillAmount = bar->fillAmount + kFillStep;
    if (bar->fillAmount < 1.0f) return;
    finish();
}

void OilParkRefainery::finish() {
    if (isCompleteLevel) {
        if (UIManagerObject* ui = UIManagerObject::instance.get())
            ui->ShowLevelCompleteAfter(kCompleteDelay);
        else
            reportOnce("UIManagerObject", "no panel manager (UIManagerObject.instance); the level does not end");
        gameObject().setActive(false);
    } else {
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
    show(effect, "effect", false);
    show(arrow, "arrow", false);
}

void OilParkRefainery::EnableEffect() {
    show(fillingbutton, "fillingbutton", true);
    show(arrow, "arrow", true);
}

platform::Image* OilParkRefainery::fillImage() { return parts_.fillImage(*this, fillingImage); }

void OilParkRefainery::show(platform::Ref<platform::GameObject>& object, const char* field, bool on) {
    parts_.show(*this, object, field, on);
}

void OilParkRefainery::reportOnce(const std::string& key, const std::string& what) { parts_.reportOnce(*this, key, what); }

void OilParkRefainery::describe(platform::TypeBuilder<OilParkRefainery>& t) {
    t.field("position", &OilParkRefainery::position)
        .field("animatedObject", &OilParkRefainery::animatedObject)
        .field("camera", &OilParkRefainery::camera)
        .field("effect", &OilParkRefainery::effect)
        .field("arrow", &OilParkRefainery::arrow)
        .field("fillingbutton", &OilParkRefainery::fillingbutton)
        .field("fillingImage", &OilParkRefainery::fillingImage)
        .field("canvasControll", &OilParkRefainery::canvasControll)
        .field("oldmesh", &OilParkRefainery::oldmesh)
        .field("newmesh", &OilParkRefainery::newmesh)
        .field("Image", &OilParkRefainery::Image)
        .field("isCompleteLevel", &OilParkRefainery::isCompleteLevel)
        .field("isChangeMesh", &OilParkRefainery::isChangeMesh)
        .field("isAnimateObject", &OilParkRefainery::isAnimateObject)
        .field("isPatrollevel", &OilParkRefainery::isPatrollevel)
        .field("isStartFillingPark", &OilParkRefainery::isStartFillingPark)
        .op("RefineryProcess", &OilParkRefainery::RefineryProcess)
        .opFn("StartProcess", [](OilParkRefainery& self) { self.startRoutine(self.StartProcess()); })
        .op("EnableEffect", &OilParkRefainery::EnableEffect);
}
