/*
 * Runs a parking bay with a security scan. The vehicle fills an image while it stands in the bay;
 * when that is full it is held still, moved to a marker and loses its controls, and after a delay
 * a guard walks along a path. The guard can be stopped for a time on the way. FinishSecurityScan
 * undoes the hold, opens the gate and gives the controls back, relying on the vehicle remembered
 * at parking. Missing scene references are reported by key, and the remaining steps go on.
 */
#include "level/trigger_parking.h"

#include "hud/ui_manager_object.h"
#include "level/level_manger.h"
#include "level/trigger_object.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/packages/path/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/ui/graphic.h"

namespace {
constexpr const char* kWalk = "walk";
}  // namespace

void TriggerParking::onTriggerStay(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    platform::Image* fill = image.get();
    if (!fill) {
        reportOnce("image", "image is not set; the bay cannot fill");
        return;
    }
    // Summed in single precision: 100 steps of 0.01 fall just short of 1, the 101st completes.
    fill->fillAmount = fill->fillAmount + kFillStep;
    // isPark is never cleared here, so a bay parks one vehicle once. Nothing here lowers the fill
    // when the vehicle leaves, so separate visits add up.
    if (fill->fillAmount < 1.0f || isPark) return;
    fill->fillAmount = 0;
    isPark = true;
    park(other);
}

// The body is made kinematic before the vehicle is moved, so that physics does not push it during
// the placement or the scan. The bay's box collider is removed because its work is done.
void TriggerParking::park(platform::Collider& other) {
    platform::GameObject& touched = other.gameObject();
    if (auto* body = touched.getComponentInParent<platform::Rigidbody>(true)) body->isKinematic = true;
    if (auto* box = getComponent<platform::BoxCollider>()) world().destroy(box);

    auto* drive = touched.getComponentInParent<platform::VehicleController>(true);
    // This is the object with the VehicleController, which may be a parent of the collider that
    // touched the bay. FinishSecurityScan looks for the Rigidbody on exactly this object, so the
    // two components must sit together for the release to work.
    player = drive ? &drive->gameObject() : nullptr;
    if (!drive) reportOnce("player", "no VehicleController on '" + touched.name() + "' or its parents; the scan cannot release it");

    if (LevelManger* level = LevelManger::instance.get()) {
        if (platform::GameObject* marker = playerPosition.get())
            level->SetPosition(&marker->transform(), false);
        else
            reportOnce("playerPosition", "playerPosition is not set; the vehicle is held where it stopped");
    } else {
        reportOnce("LevelManger", "no level controller (LevelManger.instance); the vehicle is not placed at the marker");
    }

    if (platform::Image* fill = image.get()) fill->gameObject().setActive(false);
    if (auto* marking = getComponent<platform::Renderer>()) marking->setEnabled(false);
    showFirstChild(true);
    startRoutine(SecurityScan());
    // The controls go at once, while the guard sets off only after the scan delay, so the driver
    // cannot act in between.
    showControls(false);
}

// Only starts the walk. The routine ends there, and the vehicle stays held until
// FinishSecurityScan is called.
platform::Routine TriggerParking::SecurityScan() {
    co_await platform::WaitForSeconds{kScanDelay};
    if (platform::PathFollower* path = guardPath()) path->setEnabled(true);
    setWalk(true);
}

void TriggerParking::FinishSecurityScan() {
    // A stop still pending would set the guard walking again after the scan.
    if (resume_.valid()) stopRoutine(resume_);
    resume_ = {};

    platform::GameObject* vehicle = player.get();
    // Without a parked vehicle the release is skipped, yet the gate still opens, the guard stops
    // and the controls return.
    if (!vehicle) reportOnce("finish", "FinishSecurityScan before a vehicle parked; nothing to release");
    if (auto* body = vehicle ? vehicle->getComponent<platform::Rigidbody>() : nullptr) body->isKinematic = false;
    if (platform::GameObject* g = gate.get()) {
        if (auto* anim = g->getComponentInChildren<platform::Animator>(true))
            anim->SetBool("Open", true);
        else
            reportOnce("gate:Animator", "gate has no Animator; it does not open");
    } else {
        reportOnce("gate", "gate is not set; no gate opens");
    }
    showFirstChild(false);
    if (platform::PathFollower* path = guardPath()) path->setEnabled(false);
    setWalk(false);
    // The trailer has a Rigidbody of its own, reached through the vehicle's TriggerObject. If it
    // was held as well, freeing only the truck would leave it tied to a fixed trailer.
    const TriggerObject* router = vehicle ? vehicle->getComponentInChildren<TriggerObject>(true) : nullptr;
    if (platform::GameObject* trailer = router ? router->trailerBody.get() : nullptr)
        if (auto* body = trailer->getComponent<platform::Rigidbody>()) body->isKinematic = false;
    showControls(true);
}

// Stops the walk animation and the path together and plans one resume. Pause(3) followed a second
// later by Pause(5) resumes six seconds after the first call, not three. With zero or less no
// resume is planned, and the guard stands until something else moves him.
void TriggerParking::Pause(float seconds) {
    // Only the latest stop resumes the guard.
    if (resume_.valid()) stopRoutine(resume_);
    resume_ = {};
    setWalk(false);
    if (platform::PathFollower* path = guardPath()) path->Pause();
    if (seconds > 0) resume_ = startRoutine(Wait(seconds));
}

platform::Routine TriggerParking::Wait(float secs) {
    co_await platform::WaitForSeconds{secs};
    // This routine is about to end, so its handle is dropped first; otherwise a later Pause or
    // finish would try to stop a wait that is already over.
    resume_ = {};
    if (platform::PathFollower* path = guardPath()) path->Resume();
    setWalk(true);
}

platform::PathFollower* TriggerParking::guardPath() {
    platform::GameObject* guard = securityGuard.get();
    if (!guard) {
        reportOnce("securityGuard", "securityGuard is not set; no guard walks the scan");
        return nullptr;
    }
    auto* path = guard->getComponentInChildren<platform::PathFollower>(true);
    if (!path) reportOnce("securityGuard:PathFollower", "securityGuard '" + guard->name() + "' has no PathFollower; the guard does not walk");
    return path;
}

platform::Animator* TriggerParking::guardAnimator() {
    platform::GameObject* guard = securityGuard.get();
    if (!guard) {
        // Uses the same key as guardPath, so a missing guard is one fault in the log although both
        // lookups meet it.
        reportOnce("securityGuard", "securityGuard is not set; no guard walks the scan");
        return nullptr;
    }
    auto* anim = guard->getComponentInChildren<platform::Animator>(true);
    if (!anim) reportOnce("securityGuard:Animator", "securityGuard '" + guard->name() + "' has no Animator; the guard is not animated");
    return anim;
}

void TriggerParking::setWalk(bool walk) {
    if (platform::Animator* anim = guardAnimator()) anim->SetBool(kWalk, walk);
}

void TriggerParking::showControls(bool on) {
    UIManagerObject* ui = UIManagerObject::instance.get();
    // The manager and its button group are both needed; either one missing leads to the same
    // message and leaves the controls unchanged.
    if (ui && ui->AllControlsbuttons)
        ui->AllControlsbuttons->setActive(on);
    else
        reportOnce("AllControlsbuttons", "no panel manager with AllControlsbuttons; the driving controls stay as they are");
}

void TriggerParking::showFirstChild(bool on) {
    if (platform::Transform* child = transform().child(0))
        child->gameObject().setActive(on);
    else
        reportOnce("child", "the bay has no first child to show during the scan");
}

void TriggerParking::reportOnce(const std::string& key, const std::string& what) {
    reported_.error(key, "TriggerParking '" + gameObject().name() + "'", what);
}

void TriggerParking::describe(platform::TypeBuilder<TriggerParking>& t) {
    t.field("image", &TriggerParking::image)
        .field("isPark", &TriggerParking::isPark)
        .field("playerPosition", &TriggerParking::playerPosition)
        .field("securityGuard", &TriggerParking::securityGuard)
        .field("gate", &TriggerParking::gate)
        .field("player", &TriggerParking::player)
        .opFn("SecurityScan", [](TriggerParking& self) { self.startRoutine(self.SecurityScan()); })
        .op("FinishSecurityScan", &TriggerParking::FinishSecurityScan)
        .op("Pause", &TriggerParking::Pause);
}
