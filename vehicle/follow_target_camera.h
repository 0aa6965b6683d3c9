#pragma once
// FollowTargetCamera: each frame moves towards its target and turns to look along the target's
// level heading. Without a target it keeps its pose.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Transform;
}

class FollowTargetCamera : public platform::Component {
public:
    static void describe(platform::TypeBuilder<FollowTargetCamera>& t);

    platform::Ref<platform::Transform> Target;
    float PositionFolowForce = 5;
    float RotationFolowForce = 5;

    void SetTarget(platform::Transform* objectTransform);
    void update() override;
};
