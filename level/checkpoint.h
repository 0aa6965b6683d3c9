#pragma once
// Checkpoint: one trigger volume of the route. While it is the current one its callback list
// holds the controller's advance; a vehicle tagged "Player" entering it raises the list.

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class Checkpoint : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Checkpoint>& t);

    platform::CallbackList CheckpointActivated;
    platform::Ref<platform::Transform> player;

    void onTriggerEnter(platform::Collider& other) override;
    void OffEffect();
    void ActiveCheckpoint();
};
