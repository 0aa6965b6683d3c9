#pragma once
// TriggerRock: the rocks of `stones` fall when the vehicle drives in, and are cleared
// away 15 s later.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class TriggerRock : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TriggerRock>& t);

    platform::Ref<platform::GameObject> stones;

    void onTriggerEnter(platform::Collider& other) override;
    void DestroyStones();
};
