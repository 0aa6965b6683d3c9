#pragma once
// TriggerGate: swings the gate open (its rotation tween) when the vehicle drives in.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class RotationTween;
}

class TriggerGate : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TriggerGate>& t);

    platform::Ref<platform::RotationTween> rotation;

    void onTriggerEnter(platform::Collider& other) override;
};
