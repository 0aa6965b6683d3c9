#pragma once
// CameraFollow: after every update, eases its yaw and height towards the target's and stays `distance`
// behind it, looking at it. Without a target it keeps its pose.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Transform;
}

class CameraFollow : public platform::Component {
public:
    static void describe(platform::TypeBuilder<CameraFollow>& t);

    platform::Ref<platform::Transform> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    void lateUpdate() override;
};
