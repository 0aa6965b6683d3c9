#pragma once
// A scenery car: moving, with its flare lit, whenever it is enabled.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder_fwd.h"

class AnimatedCarScript : public platform::Component {
public:
    static void describe(platform::TypeBuilder<AnimatedCarScript>& t);

    float tireRotationSpeed = 1;
    bool isMoving = true;
    platform::Ref<platform::GameObject> flare;
    std::vector<platform::Ref<platform::Transform>> tires;

    void onEnable() override;
};
