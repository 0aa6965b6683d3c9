#pragma once
// SafeArea: fits its object's rect to the screen's safe area (UISystem::safeArea: clear of
// notches and rounded corners), by anchors inside its parent, usually the canvas. Put the
// controls that must stay reachable below it.

#include "platform/core/component.h"
#include "platform/ui/pointer_target.h"

namespace platform {

class SafeArea : public Component, public LayoutController {
public:
    void fit();
    void applyLayout(int phase) override {
        if (phase == 0) fit();
    }
};

}  // namespace platform
