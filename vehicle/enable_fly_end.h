#pragma once
// EnableFlyEnd: on a landing zone. Enabled, it shows the level controller's land button.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class EnableFlyEnd : public platform::Component {
public:
    static void describe(platform::TypeBuilder<EnableFlyEnd>& t);

    void onEnable() override;
};
