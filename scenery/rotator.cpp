#include "scenery/rotator.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

void Rotator::update() {
    time += platform::Time::deltaTime();
    const float a = curve.Evaluate(time);
    const float yaw = transform().eulerAngles().y;
    transform().setRotation(platform::Quat::euler(0, yaw + a * speed, 0));
}
