#pragma once
// Scrolls the main texture of its object's own material along v with game time.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/render/renderer.h"

class WaterAnimation : public platform::Component {
public:
    static void describe(platform::TypeBuilder<WaterAnimation>& t);

    float scrollSpeed = 0.5f;
    platform::Ref<platform::Renderer> rend;

    void start() override;
    void update() override;
};
