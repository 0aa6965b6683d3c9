#pragma once
// EnableEffect: an effect object that a finish volume switches on when the vehicle reaches it.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class EnableEffect : public platform::Component {
public:
    static void describe(platform::TypeBuilder<EnableEffect>& t);

    platform::Ref<platform::GameObject> Effect;

    void EnableFinsihEffect();
};
