#pragma once
// EventRouter: what the window's loop does with the system's events: minimising, hiding, the
// app's trips to the background and another window taking the focus halt the FrameLoop, and what the window itself must do
// comes back as an action (quit, F11 fullscreen, F12 screenshot). Input events never come here:
// the event pump hands them to Input.
//
// Escape is the game's (a back button, a pause menu): it never quits.

#include "platform/system/system_event.h"

class FrameLoop;

enum class WindowAction { None, Quit, ToggleFullscreen, Screenshot };

class EventRouter {
public:
    explicit EventRouter(FrameLoop& frames) : frames_(frames) {}

    WindowAction handle(const platform::SystemEvent& event, double now);

private:
    FrameLoop& frames_;
};
