#pragma once
// ArrowMovement: scrolls the arrow texture of `rend` sideways over time.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Material;
}

class ArrowMovement : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ArrowMovement>& t);

    float scrollSpeed = 0.5f;
    platform::Ref<platform::Material> rend;

    void update() override;
};
