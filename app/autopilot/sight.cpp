/*
 * Turns a PanelKind into a short fixed label through a switch without a default, so compilers that
 * check enum switches can point out an enumerator added without a label.
 */
#include "app/autopilot/sight.h"

namespace autopilot {

const char* panelName(PanelKind kind) {
    switch (kind) {
        case PanelKind::None: return "none";
        case PanelKind::Objective: return "objective";
        case PanelKind::Pause: return "pause";
        case PanelKind::Continue: return "continue";
        case PanelKind::TimeUp: return "time-up";
        case PanelKind::Revive: return "revive";
        case PanelKind::FreeRevive: return "free revive";
        case PanelKind::Fail: return "fail";
        case PanelKind::Complete: return "complete";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace autopilot
