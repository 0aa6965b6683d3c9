/*
 * Turns this object towards a tagged target. Starting launches a routine that waits, then looks
 * the target up once; each fixed update re-aims at its current position.
 */
#include "level/arrow_pointer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

void ArrowPointer::start() { startRoutine(FindTarget()); }

platform::Routine ArrowPointer::FindTarget() {
    co_await platform::WaitForSeconds{2.0f};
    ShowPointer();
}

// The tag is picked when this runs, so a later change of isInvestigatedLevel needs another call.
void ArrowPointer::ShowPointer() { enemy = world().findWithTag(isInvestigatedLevel ? "Proof" : "Enemy"); }

void ArrowPointer::fixedUpdate() {
    if (enemy) transform().lookAt(enemy->transform().position());
}

void ArrowPointer::describe(platform::TypeBuilder<ArrowPointer>& t) {
    t.field("enemy", &ArrowPointer::enemy)
        .field("isInvestigatedLevel", &ArrowPointer::isInvestigatedLevel)
        .op("ShowPointer", &ArrowPointer::ShowPointer);
}
