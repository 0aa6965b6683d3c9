/*
 * Keeps this object turned towards a tagged target that is looked up at start, with no delay.
 */
#include "level/arrow_thief_pointer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

// Looked up once; while no enemy is held, fixedUpdate leaves the rotation alone.
void ArrowThiefPointer::start() { enemy = world().findWithTag("Enemy"); }

void ArrowThiefPointer::fixedUpdate() {
    if (enemy) transform().lookAt(enemy->transform().position());
}

void ArrowThiefPointer::describe(platform::TypeBuilder<ArrowThiefPointer>& t) {
    t.field("enemy", &ArrowThiefPointer::enemy);
}
