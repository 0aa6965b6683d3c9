#pragma once
// Sets its object's animator integer "param"; bound to scene controls.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class PlayerAnimationController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<PlayerAnimationController>& t);

    void PlayAnimation(int animValue);
};
