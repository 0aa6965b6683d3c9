/*
 * Turns a player vehicle's entry into a call of the registered listeners, then shows that
 * vehicle's effect for a short time. An empty listener list marks the checkpoint as not current.
 */
#include "level/checkpoint.h"

#include "level/trigger_object.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"

namespace {

// The checkpoint effect of the vehicle whose collider entered.
platform::GameObject* effectOf(const platform::Ref<platform::Transform>& collider) {
    platform::Transform* t = collider.get();
    if (!t) return nullptr;
    // The component is looked up on the root because the collider may sit on a child of the
    // vehicle.
    auto* router = t->root().getComponent<TriggerObject>();
    return router ? router->CheckpointEffect.get() : nullptr;
}

}  // namespace

void Checkpoint::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (CheckpointActivated.empty()) return;  // not the current checkpoint
    // The route controller's listener hides this checkpoint, so the lines below can run with its
    // object already inactive.
    CheckpointActivated.invoke();
    // Kept so that OffEffect can find the same vehicle's effect 1.3 s later.
    player = &other.transform();
    if (platform::GameObject* effect = effectOf(player)) effect->setActive(true);
    invoke("OffEffect", 1.3f);
}

void Checkpoint::OffEffect() {
    if (platform::GameObject* effect = effectOf(player)) effect->setActive(false);
}

void Checkpoint::ActiveCheckpoint() { CheckpointActivated.invoke(); }

void Checkpoint::describe(platform::TypeBuilder<Checkpoint>& t) {
    t.field("CheckpointActivated", &Checkpoint::CheckpointActivated)
        .field("player", &Checkpoint::player)
        .op("OffEffect", &Checkpoint::OffEffect)
        .op("ActiveCheckpoint", &Checkpoint::ActiveCheckpoint);
}
