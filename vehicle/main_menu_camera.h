#pragma once
// MainMenuCamera: each frame eases the menu camera's position and rotation towards its target's.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Transform;
}

class MainMenuCamera : public platform::Component {
public:
    static void describe(platform::TypeBuilder<MainMenuCamera>& t);

    platform::Ref<platform::Transform> target;
    float speed = 1;

    void update() override;
};
