#pragma once
// StartFlying: on a take-off zone. Enabled, it shows the level controller's fly button.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class StartFlying : public platform::Component {
public:
    static void describe(platform::TypeBuilder<StartFlying>& t);

    void onEnable() override;
};
