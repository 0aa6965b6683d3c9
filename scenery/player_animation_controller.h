#pragma once
// Sets its object's animator integer "param"; bound to scene controls.

#include "platform/core/component.h"

class PlayerAnimationController : public platform::Component {
public:
    void PlayAnimation(int animValue);
};
