#pragma once
// WingsController: on a vehicle. Only the winged series shows the wings: each time the vehicle
// is enabled the wings are shown and opened there, and hidden everywhere else.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class WingsController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<WingsController>& t);

    platform::Ref<platform::GameObject> wings;

    void onEnable() override;
};
