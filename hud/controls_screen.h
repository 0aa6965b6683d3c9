#pragma once
// ControlsScreen: what each key, pad control and touch scheme does, written out from the tables
// the controls themselves read (kKeyboardAxes, kDriveKeys and the pad constants, the back key,
// the window's keys), so the screen cannot tell the player something the game no longer does.
//
// The screen is its object: showing the object (a button's SetActive) opens it, Close() or
// Escape goes back to what was under it. In a running level the back key closes it before
// anything else (BackKey asks showing()); elsewhere its ButtonNavigation's back button does.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Text;
}

class ControlsScreen : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ControlsScreen>& t);

    platform::Ref<platform::Text> keyboardText;
    platform::Ref<platform::Text> gamepadText;
    platform::Ref<platform::Text> touchText;

    // The screen open now (the newest one opened), or null.
    static ControlsScreen* showing();

    // One line per action, "Action: control / control".
    static std::string keyboardLines();
    static std::string gamepadLines();
    // The four on-screen schemes; `chosen` (the stored one) is marked.
    static std::string touchLines(int chosen);

    void onEnable() override;
    void onDisable() override;
    void Close();

private:
    long long openedOrder_ = 0;
};
