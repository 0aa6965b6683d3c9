/*
 * Adds a curve-driven step to the current yaw each frame.
 */
#include "scenery/rotator.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"

void Rotator::update() {
    time += platform::Time::deltaTime();
    const float a = curve.Evaluate(time);
    // Read back from the transform, so yaw changes made elsewhere are kept. A curve value of 0.5
    // with speed 4 adds 2 degrees this frame.
    const float yaw = transform().eulerAngles().y;
    transform().setRotation(platform::Quat::euler(0, yaw + a * speed, 0));
}

void Rotator::describe(platform::TypeBuilder<Rotator>& t) {
    t.field("curve", &Rotator::curve)
        .field("speed", &Rotator::speed)
        .field("time", &Rotator::time);
}
