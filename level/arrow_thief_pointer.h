#pragma once
// ArrowThiefPointer: points at the thief (the object tagged "Enemy").

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class ArrowThiefPointer : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ArrowThiefPointer>& t);

    platform::Ref<platform::GameObject> enemy;

    void start() override;
    void fixedUpdate() override;
};
