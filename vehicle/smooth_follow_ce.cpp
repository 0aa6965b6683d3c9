/*
 * Hands its settings and the frame time to smoothFollowStep once the frame's updates have moved
 * the target.
 */
#include "vehicle/smooth_follow_ce.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "vehicle/smooth_follow_step.h"

void SmoothFollow_CE::lateUpdate() {
    platform::Transform* t = target.get();
    if (!t) return;
    // With both dampings at their default 0 the camera keeps its own yaw and height; only its
    // place behind the target and its aim follow.
    smoothFollowStep(transform(), *t, distance, height, rotationDamping, heightDamping,
                     platform::Time::deltaTime());
}

void SmoothFollow_CE::describe(platform::TypeBuilder<SmoothFollow_CE>& t) {
    t.field("target", &SmoothFollow_CE::target)
        .field("distance", &SmoothFollow_CE::distance)
        .field("height", &SmoothFollow_CE::height)
        .field("rotationDamping", &SmoothFollow_CE::rotationDamping)
        .field("heightDamping", &SmoothFollow_CE::heightDamping);
}
