#pragma once
// Scrolls a (shared) water material in both directions each physics step.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/render/material.h"

class WaterMove : public platform::Component {
public:
    static void describe(platform::TypeBuilder<WaterMove>& t);

    float scrollSpeed = 0.9f;
    float scrollSpeed2 = 0.9f;
    float offset = 0;
    float offset2 = 0;
    platform::Ref<platform::Material> material;

    void fixedUpdate() override;
};
