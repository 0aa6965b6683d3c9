/*
 * Carries out the steps both stations share: their routines call holdTruck during the approach,
 * and their updates call endFill once the bar is full. Scene parts and the bar are reached through
 * parts_, which is built with the station's name. The level controller and the panel manager may
 * each be absent; the step that needs them is then reported and the remaining steps still run.
 */
#include "level/refainery_base.h"

#include "hud/ui_manager_object.h"
#include "level/level_manger.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

void RefaineryBase::EnableEffect() {
    show(fillingbutton, "fillingbutton", true);
    show(arrow, "arrow", true);
}

void RefaineryBase::holdTruck() {
    // Switched on ahead of the checks, so the station view appears even when the truck cannot be
    // held.
    show(camera, "camera", true);
    LevelManger* level = LevelManger::instance.get();
    if (!level) {
        reportOnce("LevelManger", "no level controller (LevelManger.instance); the truck is not held");
        return;
    }
    if (platform::GameObject* marker = position.get())
        level->SetPosition(&marker->transform());
    else
        reportOnce("position", "position is not set; the truck is not held at the station");
}

void RefaineryBase::endFill(bool completesLevel, float delay) {
    // This ending returns early: the camera, button and bar stay as they are, the driving controls
    // hidden by RefineryProcess are not brought back, and the truck is not released.
    if (completesLevel) {
        // The wait is left to the panel manager because the station switches itself off straight
        // afterwards. OilParkRefainery passes 4 and OilRefainery 1.
        if (UIManagerObject* ui = UIManagerObject::instance.get())
            ui->ShowLevelCompleteAfter(delay);
        else
            reportOnce("UIManagerObject", "no panel manager (UIManagerObject.instance); the level does not end");
        gameObject().setActive(false);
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

platform::Image* RefaineryBase::fillImage() { return parts_.fillImage(*this, fillingImage); }

void RefaineryBase::show(platform::Ref<platform::GameObject>& object, const char* field, bool on) {
    parts_.show(*this, object, field, on);
}

void RefaineryBase::reportOnce(const std::string& key, const std::string& what) { parts_.reportOnce(*this, key, what); }

// Keep the order of these fields, since it is the order the scene data sees.
void RefaineryBase::describe(platform::TypeBuilder<RefaineryBase>& t) {
    t.field("position", &RefaineryBase::position)
        .field("animatedObject", &RefaineryBase::animatedObject)
        .field("camera", &RefaineryBase::camera)
        .field("effect", &RefaineryBase::effect)
        .field("arrow", &RefaineryBase::arrow)
        .field("fillingbutton", &RefaineryBase::fillingbutton)
        .field("fillingImage", &RefaineryBase::fillingImage)
        .field("canvasControll", &RefaineryBase::canvasControll)
        .op("EnableEffect", &RefaineryBase::EnableEffect);
}
