#include "level/checkpoint_controller.h"

#include "level/checkpoint.h"
#include "level/look_at_target_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"

void CheckpointController::start() {}
void CheckpointController::onEnable() {}
void CheckpointController::onDisable() {}
void CheckpointController::SetArrow() {}
void CheckpointController::OffObjects(bool) {}
void CheckpointController::SetCurrentCheckpoint(Checkpoint*) {}
void CheckpointController::CheckpointActivated() {}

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
