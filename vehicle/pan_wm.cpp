/*
 * Turns the camera from its starting rotation by an eased pointer offset plus a fading sine shake.
 * start must run first, since update does nothing until mTrans is set.
 */
#include "vehicle/pan_wm.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

float PanWM::shake_value = 0;
float PanWM::shake_speed = 10;

void PanWM::start() {
    mTrans = &transform();
    mStart = transform().localRotation();
}

void PanWM::update() {
    platform::Transform* own = mTrans.get();
    if (!own) return;
    const float dt = platform::Time::deltaTime();
    // Fades per frame, not per second: 1 becomes 0.98, then 0.9604. The value is static, so each
    // running instance fades the same one.
    shake_value += (0 - shake_value) / 50;
    t += shake_speed * dt;
    shake = {std::sin(5 * t) * shake_value, std::sin(3 * t) * shake_value};

    const platform::Vec2 pointer = platform::Input::current().pointerPosition();
    const platform::Vec2 half = platform::UISystem::screenSizeOf(world()) * 0.5f;
    // Keeps the divisions below away from zero.
    if (range < 0.1f) range = 0.1f;
    // On a 1920-wide screen a pointer at 1600 gives 640 / 960 = 0.67 at range 1, or about 3.3
    // degrees of yaw with degrees.x at 5.
    const float x = half.x > 0 ? std::clamp((pointer.x - half.x) / half.x / range, -1.0f, 1.0f) : 0.0f;
    const float y = half.y > 0 ? std::clamp((pointer.y - half.y) / half.y / range, -1.0f, 1.0f) : 0.0f;
    const float k = platform::clamp01(dt * 5);
    mRot = mRot + (platform::Vec2{x, y} - mRot) * k;

    own->setLocalRotation(mStart * platform::Quat::euler(shake.y - mRot.y * degrees.y, mRot.x * degrees.x + shake.x, 0));
    const platform::Vec3 e = own->eulerAngles();
    // Removes the world roll that the combined rotations can leave, keeping the horizon level.
    own->setEulerAngles({e.x, e.y, 0});
}

void PanWM::describe(platform::TypeBuilder<PanWM>& t) {
    t.field("degrees", &PanWM::degrees)
        .field("shake", &PanWM::shake)
        .staticField("shake_value", &PanWM::shake_value)
        .staticField("shake_speed", &PanWM::shake_speed)
        .field("range", &PanWM::range)
        .field("t", &PanWM::t)
        .field("mTrans", &PanWM::mTrans)
        .field("mStart", &PanWM::mStart)
        .field("mRot", &PanWM::mRot);
}
