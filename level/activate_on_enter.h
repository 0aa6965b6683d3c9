#pragma once
// ActivateOnEnter: a sensor volume that switches `target` on when an object tagged
// `tagName` enters it (the take-off and landing zones show their buttons this way).

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class ActivateOnEnter : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ActivateOnEnter>& t);

    platform::Ref<platform::GameObject> target;
    std::string tagName = "Player";

    void onTriggerEnter(platform::Collider& other) override;
};
