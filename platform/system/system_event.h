#pragma once
// SystemEvent: what the window system tells the app that is not input: quitting, the window
// minimised or hidden, the app's trips to the background, and key presses (for the app's own
// keys; the game reads keys from Input).

#include "platform/input/key.h"

namespace platform {

enum class SystemEventKind {
    Quit,        // the window was closed, or the system ends the app
    Minimized,
    Restored,    // out of minimised (or maximised)
    Hidden,
    Shown,
    Background,  // the app is going to, or went to, the background
    Foreground,  // the app is back in the foreground
    FocusLost,   // another window took the keyboard focus
    FocusGained,
    KeyPressed,  // a key went down (not an auto-repeat); `key` says which
};

struct SystemEvent {
    SystemEventKind kind = SystemEventKind::Quit;
    Key key = Key::Unknown;
    bool operator==(const SystemEvent&) const = default;
};

}  // namespace platform
