/*
 * Turns each window event into either a change of one halt reason on the frame loop or an action
 * returned to the caller. Halting events return None, since the frame loop has already been told.
 */
#include "app/window/event_router.h"

#include "app/window/frame_loop.h"
#include "platform/system/window_keys.h"

using platform::SystemEventKind;

WindowAction EventRouter::handle(const platform::SystemEvent& e, double now) {
    switch (e.kind) {
        case SystemEventKind::Quit: return WindowAction::Quit;
        // Each pair of events sets and clears its own reason, so they may overlap in any order.
        // After Minimized and FocusLost, Restored clears only the first, and the loop stays halted
        // until FocusGained.
        case SystemEventKind::Minimized: frames_.setHalted(HaltReason::Minimized, true, now); break;
        case SystemEventKind::Restored: frames_.setHalted(HaltReason::Minimized, false, now); break;
        case SystemEventKind::Hidden: frames_.setHalted(HaltReason::Hidden, true, now); break;
        case SystemEventKind::Shown: frames_.setHalted(HaltReason::Hidden, false, now); break;
        case SystemEventKind::Background: frames_.setHalted(HaltReason::Background, true, now); break;
        case SystemEventKind::Foreground: frames_.setHalted(HaltReason::Background, false, now); break;
        case SystemEventKind::FocusLost: frames_.setHalted(HaltReason::Unfocused, true, now); break;
        case SystemEventKind::FocusGained: frames_.setHalted(HaltReason::Unfocused, false, now); break;
        case SystemEventKind::KeyPressed:
            if (e.key == platform::kFullscreenKey) return WindowAction::ToggleFullscreen;
            if (e.key == platform::kScreenshotKey) return WindowAction::Screenshot;
            break;
    }
    return WindowAction::None;
}
