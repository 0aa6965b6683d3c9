#pragma once
// OilRefainery: the refinery filling station. When the truck completes the "Park" zone (or as
// soon as the station is enabled, for a level that starts there) it takes the screen: its camera
// shows the truck held at the filling marker with the lid open, the filling arm moves in, and the
// fill button appears. One frame of holding "Filling" starts the fill; the bar then runs to full
// by itself, and the station either ends the level or releases the truck and goes away.

#include <string>

#include "level/station_parts.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Image;
}

class OilRefainery : public platform::Component {
public:
    static void describe(platform::TypeBuilder<OilRefainery>& t);

    // Per rendered frame: about 200 frames from empty to full.
    static constexpr float kFillStep = 0.005f;
    static constexpr float kCompleteDelay = 1;

    platform::Ref<platform::GameObject> position;
    platform::Ref<platform::GameObject> animatedObject;
    platform::Ref<platform::GameObject> camera;
    platform::Ref<platform::GameObject> effect;
    platform::Ref<platform::GameObject> arrow;
    platform::Ref<platform::GameObject> fillingbutton;
    platform::Ref<platform::GameObject> fillingImage;
    platform::Ref<platform::GameObject> canvasControll;
    bool isOilRefinery = false;
    bool isCompleteLevel = false;
    bool isStartFilling = false;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void RefineryProcess();
    platform::Routine StartProcess();
    void EnableEffect();

private:
    void finish();
    platform::Image* fillImage();
    void show(platform::Ref<platform::GameObject>& object, const char* field, bool on);
    void reportOnce(const std::string& key, const std::string& what);

    StationParts parts_{"OilRefainery"};
};
