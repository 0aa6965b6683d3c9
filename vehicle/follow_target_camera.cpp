/*
 * Covers a fraction of the remaining gap each frame, with separate rates for position and
 * rotation. After SetTarget the next update starts from wherever the camera stands, so it glides
 * to a new target instead of jumping.
 */
#include "vehicle/follow_target_camera.h"

#include "platform/core/mathf.h"
#include "platform/core/quat.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

using platform::Quat;
using platform::Vec3;

void FollowTargetCamera::SetTarget(platform::Transform* objectTransform) { Target = objectTransform; }

void FollowTargetCamera::update() {
    platform::Transform* t = Target.get();
    if (!t) return;
    const float dt = platform::Time::deltaTime();
    Vec3 heading = t->forward();
    heading.y = 0;
    // A target pointing straight up or down has no level heading once y is dropped, and a zero
    // vector gives no direction to look along, so world forward stands in.
    heading = heading.sqrMagnitude() > 0 ? heading.normalized() : Vec3::forward();

    platform::Transform& self = transform();
    const Vec3 pos = self.position();
    // At force 5 a slow frame of 0.3 s gives 1.5; the clamp makes that 1, which lands on the
    // target instead of beyond it.
    self.setPosition(pos + (t->position() - pos) * platform::clamp01(PositionFolowForce * dt));
    self.setRotation(Quat::slerp(self.rotation(), Quat::lookRotation(heading), RotationFolowForce * dt));
}

void FollowTargetCamera::describe(platform::TypeBuilder<FollowTargetCamera>& t) {
    t.field("Target", &FollowTargetCamera::Target)
        .field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce)
        .field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce)
        .op("SetTarget", &FollowTargetCamera::SetTarget);
}
