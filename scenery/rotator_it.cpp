/*
 * Rebuilds the local rotation each frame from the pitch and roll saved in start() and a running
 * yaw. The yaw starts from rotateDegree, not from the object's own angle.
 */
#include "scenery/rotator_it.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

void Rotator_it::start() { OriginalRotate = transform().localEulerAngles(); }

void Rotator_it::update() {
    // fmod keeps the angle within one turn: 359 plus 2 becomes 1. With a negative speed the result
    // stays negative.
    rotateDegree = std::fmod(rotateDegree + RotarSpeed * platform::Time::deltaTime(), 360.0f);
    transform().setLocalRotation(platform::Quat::euler(OriginalRotate.x, rotateDegree, OriginalRotate.z));
    // Every frame: debug, so a long play neither floods the terminal nor fills the disk.
    platform::log::debug(std::to_string(rotateDegree));
}

void Rotator_it::describe(platform::TypeBuilder<Rotator_it>& t) {
    t.field("OriginalRotate", &Rotator_it::OriginalRotate)
        .field("rotateDegree", &Rotator_it::rotateDegree)
        .field("RotarSpeed", &Rotator_it::RotarSpeed);
}
