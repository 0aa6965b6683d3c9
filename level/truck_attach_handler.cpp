/*
 * Runs the hookup sequence from the OnCarAttach event to the next checkpoint. StartAttached hides
 * the level's vehicle, switches on the cut-scene truck's child 0, aims the camera and starts
 * AttacingProcess. That routine keeps the timing, then clears the cut-scene away, calls EndAttach
 * on the level controller and last moves the checkpoint chain on. Missing scene objects are logged
 * and stepped over, so the sequence still reaches its end. The slowMotion_ flag is shared by the
 * routine and onDisable, which restores the time scale if the routine was cut short.
 */
#include "level/truck_attach_handler.h"

#include <string>

#include "level/checkpoint_controller.h"
#include "level/level_manger.h"
#include "level/trigger_object.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/packages/drive/smooth_follow_controller.h"
#include "progress/prefs_manager.h"

// Only the truck's root is switched on here; its child 0 waits for StartAttached or
// AttachForCutScene.
void TruckAttachHandler::start() {
    if (platform::GameObject* truck = dummy()) truck->setActive(true);
}

void TruckAttachHandler::onEnable() {
    TriggerObject::OnCarAttach.subscribe(this, &TruckAttachHandler::StartAttached);
}

void TruckAttachHandler::onDisable() {
    TriggerObject::OnCarAttach.unsubscribe(this, &TruckAttachHandler::StartAttached);
    // The cut-scene stopped in its slow motion: the game must not stay at half speed.
    if (slowMotion_) {
        platform::Time::setTimeScale(1);
        slowMotion_ = false;
    }
}

// The stored index is read again on each call, so it has to stay the same from StartAttached to
// the end of the routine, or a different truck would be hidden than was shown.
platform::GameObject* TruckAttachHandler::dummy() {
    const int v = PrefsManager::GetSelectedPlayerValue();
    // The sign is tested before the cast because -1 as a size_t would be a huge index. With three
    // entries 0 to 2 pass and 3 gives null; an unset entry gives null too.
    platform::GameObject* truck =
        v >= 0 && static_cast<size_t>(v) < DummiesTruck.size() ? DummiesTruck[static_cast<size_t>(v)].get() : nullptr;
    if (!truck)
        reportOnce(reportedDummy_, "DummiesTruck has no cut-scene truck for vehicle " + std::to_string(v) + " (" +
                                       std::to_string(DummiesTruck.size()) +
                                       " entries); the hookup runs without its cut-scene truck");
    return truck;
}

// The caller's flag decides what counts as a repeat: the three camera problems share one flag, so
// only the first of them is logged.
void TruckAttachHandler::reportOnce(bool& reported, const std::string& what) const {
    if (reported) return;
    reported = true;
    platform::log::error("TruckAttachHandler '" + gameObject().name() + "': " + what);
}

void TruckAttachHandler::followDummy(platform::GameObject* truck) {
    platform::GameObject* cam = camera.get();
    if (!cam) {
        reportOnce(reportedCamera_, "camera is not set; the cut-scene has no camera of its own");
        return;
    }
    // The camera goes on before its follow controller is looked for, so it still films the scene
    // when it cannot follow.
    cam->setActive(true);
    auto* follow = cam->getComponent<platform::SmoothFollowController>();
    if (!follow) {
        reportOnce(reportedCamera_, "camera has no SmoothFollowController; it does not follow the cut-scene truck");
        return;
    }
    const int which = isSecondTruck ? 1 : 0;
    platform::Transform* target = truck ? truck->transform().child(which) : nullptr;
    // Without the cut-scene truck the camera looks at where the real one comes back.
    if (!target && truckPosition) target = &truckPosition->transform();
    // This is logged even if the marker has stepped in as the target. A truck that is missing
    // altogether was already reported by dummy().
    if (truck && !truck->transform().child(which))
        reportOnce(reportedCamera_, "the cut-scene truck '" + truck->name() + "' has no child " +
                                        std::to_string(which) + " for the camera to follow");
    // With neither a child nor a marker, the controller keeps the target it had.
    if (target) follow->target = target;
}

void TruckAttachHandler::StartAttached() {
    LevelManger* level = LevelManger::instance.get();
    selectedPLayer = level ? level->selectPlayer : platform::Ref<platform::GameObject>();
    if (!level)
        platform::log::error("TruckAttachHandler '" + gameObject().name() +
                             "': no level controller (LevelManger.instance); no truck to hide");
    setActive(selectedPLayer, false);

    platform::GameObject* truck = dummy();
    if (truck) {
        if (platform::Transform* animation = truck->transform().child(0)) animation->gameObject().setActive(true);
    }
    // Called with a null truck as well, so that the camera can fall back to the marker.
    followDummy(truck);

    // Started whatever was missing above, because the end of the routine is what brings the truck
    // back and moves the route on.
    startRoutine(AttacingProcess());
    if (showArrows) {
        showArrows->setActive(true);
        setActive(hideArrows, false);
    }
}

// The waits add up to 1 + 0.5 + 3 = 4.5 game seconds. At half speed the middle one takes a full
// second, so the player sees about 5 real seconds.
platform::Routine TruckAttachHandler::AttacingProcess() {
    co_await platform::WaitForSeconds{kLeadIn};
    platform::Time::setTimeScale(kSlowScale);
    // Set before the wait, so that a disable during the slow motion finds it.
    slowMotion_ = true;
    co_await platform::WaitForSeconds{kSlowSeconds};
    platform::Time::setTimeScale(1);
    slowMotion_ = false;
    co_await platform::WaitForSeconds{kTail};

    // The cut-scene truck and camera go off before EndAttach is called, so they are out of the way
    // when the real truck returns.
    if (platform::GameObject* truck = dummy()) truck->setActive(false);
    setActive(camera, false);
    if (LevelManger* level = LevelManger::instance.get()) {
        // The level controller reports a missing marker itself.
        level->EndAttach(truckPosition ? &truckPosition->transform() : nullptr, isSecondTruck);
    } else {
        platform::log::error("TruckAttachHandler '" + gameObject().name() +
                             "': no level controller (LevelManger.instance); the truck does not come back");
    }
    if (CheckpointController* chain = world().findObjectOfType<CheckpointController>())
        chain->CheckpointActivated();
    else
        platform::log::error("TruckAttachHandler '" + gameObject().name() +
                             "': no CheckpointController in the scene; the route does not move on");
}

// Switches child 0 on by itself, without the camera, the slow motion or the routine;
// UnAttachForCutScene is its counterpart.
void TruckAttachHandler::AttachForCutScene() {
    if (platform::GameObject* truck = dummy())
        if (platform::Transform* animation = truck->transform().child(0)) animation->gameObject().setActive(true);
}

void TruckAttachHandler::UnAttachForCutScene() {
    if (platform::GameObject* truck = dummy())
        if (platform::Transform* animation = truck->transform().child(0)) animation->gameObject().setActive(false);
}

void TruckAttachHandler::describe(platform::TypeBuilder<TruckAttachHandler>& t) {
    t.field("DummiesTruck", &TruckAttachHandler::DummiesTruck)
        .field("selectedPLayer", &TruckAttachHandler::selectedPLayer)
        .field("camera", &TruckAttachHandler::camera)
        .field("truckPosition", &TruckAttachHandler::truckPosition)
        .field("isSecondTruck", &TruckAttachHandler::isSecondTruck)
        .field("showArrows", &TruckAttachHandler::showArrows)
        .field("hideArrows", &TruckAttachHandler::hideArrows)
        .op("StartAttached", &TruckAttachHandler::StartAttached)
        .opFn("AttacingProcess", [](TruckAttachHandler& self) { self.startRoutine(self.AttacingProcess()); })
        .op("AttachForCutScene", &TruckAttachHandler::AttachForCutScene)
        .op("UnAttachForCutScene", &TruckAttachHandler::UnAttachForCutScene);
}
