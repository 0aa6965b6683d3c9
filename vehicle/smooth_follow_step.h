#pragma once
// One step of the yaw-and-height follow shared by the garage camera and the plain follow camera:
// the camera eases its yaw and height towards the target's and sits `distance` behind it.

namespace platform {
class Transform;
}

void smoothFollowStep(platform::Transform& camera, const platform::Transform& target, float distance,
                      float height, float rotationDamping, float heightDamping, float dt);
