#pragma once
// MainMenuManager: the menu scene's root: coins, settings, the privacy and quit dialogs, the
// store links, the daily prizes, and the mode choice that starts the road into a game.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class MainMenuManager : public platform::Component {
public:
    static void describe(platform::TypeBuilder<MainMenuManager>& t);

    static platform::Ref<MainMenuManager> instance;

    // The daily-rewards calendar's claim notification: pays the prize of `Day` (1 to 7).
    void Claim(int Day);
};
