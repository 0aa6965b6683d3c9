/*
 * Plays the gate's rotation tween forward when a collider tagged "Player" enters the trigger;
 * other colliders are ignored. Nothing here plays it back, so driving out again does not close the
 * gate.
 */
#include "level/trigger_gate.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/packages/tween/rotation_tween.h"

void TriggerGate::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    platform::RotationTween* tween = rotation.get();
    if (!tween) return;  // a gate without a swing is allowed
    tween->setEnabled(true);
    tween->PlayForward();
}

void TriggerGate::describe(platform::TypeBuilder<TriggerGate>& t) { t.field("rotation", &TriggerGate::rotation); }
