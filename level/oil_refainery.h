#pragma once
// OilRefainery: the refinery filling station. When the truck completes the "Park" zone (or as
// soon as the station is enabled, for a level that starts there) it takes the screen: its camera
// shows the truck held at the filling marker with the lid open, the filling arm moves in, and the
// fill button appears. One frame of holding "Filling" starts the fill; the bar then runs to full
// by itself, and the station either ends the level or releases the truck and goes away.

#include "level/refainery_base.h"
#include "platform/core/type_builder_fwd.h"

class OilRefainery : public RefaineryBase {
public:
    static void describe(platform::TypeBuilder<OilRefainery>& t);

    OilRefainery() : RefaineryBase("OilRefainery") {}

    // Per rendered frame: about 200 frames from empty to full.
    static constexpr float kFillStep = 0.005f;
    static constexpr float kCompleteDelay = 1;

    bool isOilRefinery = false;
    bool isCompleteLevel = false;
    bool isStartFilling = false;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void RefineryProcess();
    platform::Routine StartProcess();
};
