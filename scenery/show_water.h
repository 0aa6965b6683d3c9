#pragma once
// The water effect on the player's vehicle, shown while this component is enabled and hidden
// when it is disabled (a wet stretch of road switches it with its own object).

#include "platform/core/component.h"

class ShowWater : public platform::Component {
public:
    void onEnable() override;
    void onDisable() override;

    // The `water` object of the trigger router on the level controller's selected vehicle;
    // null while there is no level controller, no vehicle or no water effect.
    static platform::GameObject* playerWater();
};
