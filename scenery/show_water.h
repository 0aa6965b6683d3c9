#pragma once
// The water effect on the player's vehicle, shown while this component is enabled and hidden
// when it is disabled (a wet stretch of road switches it with its own object).

#include "platform/core/component.h"
#include "platform/core/named_call.h"

class ShowWater : public platform::Component {
public:
    void onEnable() override;
    void onDisable() override;

    // The `water` object of the trigger router on the level controller's selected vehicle;
    // null while there is no level controller, no vehicle or no water effect.
    static platform::GameObject* playerWater();

    // The level controller and the vehicle's trigger router are not written yet: until they
    // are, they are reached by name.
    static constexpr platform::NamedCall kNamedCalls[] = {
        {.type = "LevelManger",
         .name = "selectPlayer",
         .member = platform::NamedCall::Member::Field,
         .target = platform::NamedCall::Target::Instance,
         .awaitingType = true},
        {.type = "TriggerObject",
         .name = "water",
         .member = platform::NamedCall::Member::Field,
         .target = platform::NamedCall::Target::On,
         .awaitingType = true},
    };
};
