#pragma once
// BackKey: the back button of a running level (Escape on a keyboard, B on a pad; Android's back
// button reads as Escape). Each press closes what the player would close: the controls screen
// (back to the pause menu under it), else, through the panel manager, the pause menu (resume),
// else the objective panel (start driving); with no panel up it pauses; over any other panel
// (complete, time-up, revive, fail) it does nothing.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/input/input.h"
#include "platform/input/key.h"

class UIManagerObject;

// The back button's keys.
inline constexpr platform::Key kBackKey = platform::Key::Escape;
inline constexpr platform::GamepadButton kBackPadButton = platform::GamepadButton::B;

CC_ENUM(BackAction, Nothing, CloseControls, HidePauseMenu, DisableObjectivePanel, ShowPauseMenu)

class BackKey : public platform::Component {
public:
    static void describe(platform::TypeBuilder<BackKey>& t);

    // What a press does with the panels as they are now.
    static BackAction actionFor(const UIManagerObject& panels);

    void update() override;
    // One press: what the key does, also bound for on-screen back buttons.
    void Back();

private:
    bool saidNoPanels_ = false;
};

std::string_view backActionName(BackAction action);
