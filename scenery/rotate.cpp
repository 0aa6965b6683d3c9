/*
 * Accumulates yaw in its own field and writes all three angles each frame, so rotations set
 * elsewhere are overwritten.
 */
#include "scenery/rotate.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

void Rotate::start() { angle = transform().eulerAngles(); }

void Rotate::update() {
    angle.y += 100.0f * platform::Time::deltaTime();
    transform().setEulerAngles(angle);
}

void Rotate::describe(platform::TypeBuilder<Rotate>& t) {
    t.field("angle", &Rotate::angle);
}
