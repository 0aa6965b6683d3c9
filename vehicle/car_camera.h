#pragma once
// CarCamera: the flight camera rig. It closes on the flying vehicle each physics step and turns
// towards its rotation each frame; without a target it holds its pose.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

namespace platform {
class Transform;
}

class CarCamera : public platform::Component {
public:
    static void describe(platform::TypeBuilder<CarCamera>& t);

    platform::Ref<platform::Transform> target;
    float rotSpeed = 10;
    float movSpeed = 10;
    platform::Vec3 refe{0, 0, 0};

    void fixedUpdate() override;
    void update() override;
};
