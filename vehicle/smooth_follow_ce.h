#pragma once
// SmoothFollow_CE: after every update, eases its yaw and height towards the target's and stays `distance`
// behind it, looking at it. Without a target it keeps its pose.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Transform;
}

class SmoothFollow_CE : public platform::Component {
public:
    static void describe(platform::TypeBuilder<SmoothFollow_CE>& t);

    platform::Ref<platform::Transform> target;
    float distance = 10;
    float height = 5;
    float rotationDamping = 0;
    float heightDamping = 0;

    void lateUpdate() override;
};
