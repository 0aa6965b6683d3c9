/*
 * Closes a share of the gap to the target each frame, for position and rotation alike, and holds
 * its pose without a target.
 */
#include "vehicle/main_menu_camera.h"

#include "platform/core/mathf.h"
#include "platform/core/quat.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

void MainMenuCamera::update() {
    platform::Transform* t = target.get();
    if (!t) return;
    const float f = platform::Time::deltaTime() * speed;
    platform::Transform& self = transform();
    const platform::Vec3 pos = self.position();
    // At speed 1 a 0.02 s frame covers 2 % of the gap; the clamp stops a long frame from
    // overshooting.
    self.setPosition(pos + (t->position() - pos) * platform::clamp01(f));
    self.setRotation(platform::Quat::lerp(self.rotation(), t->rotation(), f));
}

void MainMenuCamera::describe(platform::TypeBuilder<MainMenuCamera>& t) {
    t.field("target", &MainMenuCamera::target).field("speed", &MainMenuCamera::speed);
}
