/*
 * Walks an ordered list of checkpoints by index, showing one at a time. SetCurrentCheckpoint shows
 * an entry, aims the arrow at it and adds a listener; when the entry is passed, that listener
 * calls CheckpointActivated, which advances the index and installs the next one or ends the route.
 * CurrentCheckpoint and the listener token belong together and must change together.
 */
#include "level/checkpoint_controller.h"

#include "hud/ui_manager_object.h"
#include "level/checkpoint.h"
#include "level/level_manger.h"
#include "level/look_at_target_controller.h"
#include "menu/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "vehicle/game_controller.h"

void CheckpointController::start() {
    if (CheckpointsList.empty()) return;  // a level without a route leaves the controller idle
    for (const auto& checkpoint : CheckpointsList)
        if (Checkpoint* c = checkpoint.get()) c->gameObject().setActive(false);
    CheckpointId = 0;
    invoke("SetArrow", 0.1f);  // the level controller has spawned the vehicle by then
}

void CheckpointController::onEnable() { GameController::OnStartFlying.subscribe(this, &CheckpointController::OffObjects); }

void CheckpointController::onDisable() {
    GameController::OnStartFlying.unsubscribe(this, &CheckpointController::OffObjects);
}

void CheckpointController::SetArrow() { bindArrow(); }

// The flag is ignored: either value looks the arrow up again from the level controller's present
// ArrowSelectedPlayer.
void CheckpointController::OffObjects(bool) { bindArrow(); }

void CheckpointController::bindArrow() {
    // This also skips the final-point branch, so an empty list never aims the arrow at FinalPoint.
    if (CheckpointsList.empty()) return;
    LevelManger* level = LevelManger::instance.get();
    platform::GameObject* carrier = level ? level->ArrowSelectedPlayer.get() : nullptr;
    Arrow = carrier ? carrier->getComponentInChildren<LookAtTargetController>(true) : nullptr;
    // Only the guidance is lost here; the current checkpoint is still installed below.
    if (!Arrow)
        platform::log::error(platform::describeObject(this) +
                             ": no LookAtTargetController on the level controller's ArrowSelectedPlayer; the route has "
                             "no guidance");
    // Binding again installs the entry at the unchanged index, so progress along the route is
    // kept.
    if (CheckpointId >= 0 && CheckpointId < static_cast<int>(CheckpointsList.size())) {
        SetCurrentCheckpoint(CheckpointsList[CheckpointId].get());
        return;
    }
    // The whole chain is behind the vehicle: only the final point, if any, is left to point at.
    if (platform::GameObject* end = FinalPoint.get())
        if (LookAtTargetController* arrow = Arrow.get()) arrow->Target = &end->transform();
}

void CheckpointController::releaseCurrent() {
    Checkpoint* current = CurrentCheckpoint.get();
    if (!current) return;
    current->gameObject().setActive(false);
    current->CheckpointActivated.removeListener(listenerToken_);
    listenerToken_ = 0;
}

void CheckpointController::SetCurrentCheckpoint(Checkpoint* checkpoint) {
    // Must run before CurrentCheckpoint changes, since the token is only meaningful on the
    // checkpoint that issued it. It also lets the same entry be installed twice without a second
    // listener, which would advance the route two steps per entry.
    releaseCurrent();
    CurrentCheckpoint = checkpoint;
    // With an empty entry no checkpoint is current and no listener is left, while the index stays
    // where it is.
    if (!checkpoint) {
        platform::log::error(platform::describeObject(this) + ": CheckpointsList entry " +
                             std::to_string(CheckpointId) + " is empty; the route stops here");
        return;
    }
    // The listener captures a Ref and resolves it when called, so it does nothing if the
    // controller can no longer be reached.
    platform::Ref<CheckpointController> self = this;
    listenerToken_ = checkpoint->CheckpointActivated.addListener([self](const platform::Value&) {
        if (CheckpointController* controller = self.get()) controller->CheckpointActivated();
    });
    if (LookAtTargetController* arrow = Arrow.get()) arrow->Target = &checkpoint->transform();
    checkpoint->gameObject().setActive(true);
}

void CheckpointController::CheckpointActivated() {
    // With three entries, passing the last raises the index from 2 to 3, which is not below the
    // size, so the route ends.
    CheckpointId += 1;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayBubbleSound();
    if (CheckpointId < static_cast<int>(CheckpointsList.size())) {
        SetCurrentCheckpoint(CheckpointsList[CheckpointId].get());
        return;
    }
    releaseCurrent();
    // With a final point the route ends by showing it: completion is not requested here and the
    // vehicle stays enabled.
    if (platform::GameObject* end = FinalPoint.get()) {
        end->setActive(true);
        if (LookAtTargetController* arrow = Arrow.get()) arrow->Target = &end->transform();
        return;
    }
    if (UIManagerObject* ui = UIManagerObject::instance.get())
        ui->ShowLevelCompleteAfter(5.5f);
    else
        platform::log::error(platform::describeObject(this) +
                             ": no panel manager (UIManagerObject.instance) to complete the level");
    // The vehicle's controller is disabled at once, not after the 5.5 s panel delay, and also when
    // no panel manager was found.
    LevelManger* level = LevelManger::instance.get();
    platform::GameObject* vehicle = level ? level->selectPlayer.get() : nullptr;
    if (auto* car = vehicle ? vehicle->getComponentInChildren<platform::VehicleController>(true) : nullptr)
        car->setEnabled(false);
}

void CheckpointController::describe(platform::TypeBuilder<CheckpointController>& t) {
    t.field("CheckpointsList", &CheckpointController::CheckpointsList)
        .field("Arrow", &CheckpointController::Arrow)
        .field("CurrentCheckpoint", &CheckpointController::CurrentCheckpoint)
        .field("CheckpointId", &CheckpointController::CheckpointId)
        .field("FinalPoint", &CheckpointController::FinalPoint)
        .op("SetArrow", &CheckpointController::SetArrow)
        .op("OffObjects", &CheckpointController::OffObjects)
        .op("SetCurrentCheckpoint", &CheckpointController::SetCurrentCheckpoint)
        .op("CheckpointActivated", &CheckpointController::CheckpointActivated);
}
