#pragma once
// ScreenShotTaker: the photo moment. Driving in shows the photo camera, slows time to
// 0.15 and flashes the shutter; 0.4 s of game time later all is back to normal. In a window the
// frame it fires in is also written to the data folder as photo-N.png (never over an earlier one).

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class ScreenShotTaker : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ScreenShotTaker>& t);

    static constexpr const char* kPictureName = "photo";

    platform::Ref<platform::GameObject> camera;

    void onTriggerEnter(platform::Collider& other) override;
    void OffCameraShutter();
};
