#include "level/checkpoint.h"

#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"

void Checkpoint::onTriggerEnter(platform::Collider&) {}
void Checkpoint::OffEffect() {}
void Checkpoint::ActiveCheckpoint() {}

void Checkpoint::describe(platform::TypeBuilder<Checkpoint>& t) {
    t.field("CheckpointActivated", &Checkpoint::CheckpointActivated)
        .field("player", &Checkpoint::player)
        .op("OffEffect", &Checkpoint::OffEffect)
        .op("ActiveCheckpoint", &Checkpoint::ActiveCheckpoint);
}
