#pragma once
// The frame-time overlay: a smoothed frame time and the frames per second it means, in the
// top-left corner, sized to the screen.

#include <string>

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/ui/overlay_gui.h"

class fpsDisplay : public platform::Component, public platform::OverlayDrawer {
public:
    static void describe(platform::TypeBuilder<fpsDisplay>& t);

    float deltaTime = 0;

    void update() override;
    void onOverlayGui(platform::OverlayGui& gui) override;

    // "16.7 ms (60 fps)" for a frame time in seconds.
    static std::string label(float frameSeconds);
};
