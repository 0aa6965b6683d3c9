#pragma once
// OilParkRefainery: the park-and-fill station. When the truck completes the "FuelPark" zone the
// station holds it at its marker with the lid open, optionally swaps the tank mesh, plays its
// animation and shows an extra image during the approach, then offers the fill button. One press
// of "FillingPark" starts the fill; the bar runs to full by itself (slower than the refinery),
// and the station either ends the level or releases the truck and goes away.

#include "level/refainery_base.h"
#include "platform/core/type_builder_fwd.h"

class OilParkRefainery : public RefaineryBase {
public:
    static void describe(platform::TypeBuilder<OilParkRefainery>& t);

    OilParkRefainery() : RefaineryBase("OilParkRefainery") {}

    // Per rendered frame: 250 frames from empty to full.
    static constexpr float kFillStep = 0.004f;
    static constexpr float kCompleteDelay = 4;

    platform::Ref<platform::GameObject> oldmesh;
    platform::Ref<platform::GameObject> newmesh;
    platform::Ref<platform::GameObject> Image;
    bool isCompleteLevel = false;
    bool isChangeMesh = false;
    bool isAnimateObject = false;
    bool isPatrollevel = false;
    bool isStartFillingPark = false;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void RefineryProcess();
    platform::Routine StartProcess();

private:
    void finish();
};
