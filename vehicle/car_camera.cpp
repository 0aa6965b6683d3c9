/*
 * Splits the follow in two: the position closes in on the target in the physics step, the rotation
 * in the frame update. Both cover a fraction of the remaining gap, so the camera slows down as it
 * gets near.
 */
#include "vehicle/car_camera.h"

#include "platform/core/mathf.h"
#include "platform/core/quat.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

void CarCamera::fixedUpdate() {
    const platform::Transform* t = target.get();
    if (!t) return;
    const platform::Vec3 p = transform().position();
    // With a 0.02 s step and movSpeed 10 the camera covers 0.2 of the gap; the clamp keeps a
    // larger product from carrying it past the target.
    const float k = platform::clamp01(platform::Time::fixedDeltaTime() * movSpeed);
    transform().setPosition(p + (t->position() - p) * k);
}

void CarCamera::update() {
    const platform::Transform* t = target.get();
    if (!t) return;
    // The physics step, not the frame time: the turn keeps pace with the position's easing.
    transform().setRotation(
        platform::Quat::lerp(transform().rotation(), t->rotation(), platform::Time::fixedDeltaTime() * rotSpeed));
}

void CarCamera::describe(platform::TypeBuilder<CarCamera>& t) {
    t.field("target", &CarCamera::target)
        .field("rotSpeed", &CarCamera::rotSpeed)
        .field("movSpeed", &CarCamera::movSpeed)
        .field("refe", &CarCamera::refe);
}
