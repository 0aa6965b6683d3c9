/*
 * Hands this component's own transform, the target and the tuning fields to smoothFollowStep,
 * which does the moving. It runs in the late pass so that the target has finished its own update
 * and the camera works from this frame's pose.
 */
#include "vehicle/camera_follow.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "vehicle/smooth_follow_step.h"

void CameraFollow::lateUpdate() {
    platform::Transform* t = target.get();
    if (!t) return;
    smoothFollowStep(transform(), *t, distance, height, rotationDamping, heightDamping,
                     platform::Time::deltaTime());
}

void CameraFollow::describe(platform::TypeBuilder<CameraFollow>& t) {
    t.field("target", &CameraFollow::target)
        .field("distance", &CameraFollow::distance)
        .field("height", &CameraFollow::height)
        .field("heightDamping", &CameraFollow::heightDamping)
        .field("rotationDamping", &CameraFollow::rotationDamping);
}
