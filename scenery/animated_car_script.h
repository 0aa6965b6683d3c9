#pragma once
// A scenery car: moving, with its flare lit, whenever it is enabled.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

class AnimatedCarScript : public platform::Component {
public:
    float tireRotationSpeed = 1;
    bool isMoving = true;
    platform::Ref<platform::GameObject> flare;
    std::vector<platform::Ref<platform::Transform>> tires;

    void onEnable() override;
};
