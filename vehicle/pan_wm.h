#pragma once
// PanWM: on the flight camera's first child. It pans a few degrees towards the pointer and adds
// a shake whose shared strength a crash sets to 1 and which fades by 2 % a frame.

#include "platform/core/component.h"
#include "platform/core/quat.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"

namespace platform {
class Transform;
}

class PanWM : public platform::Component {
public:
    static void describe(platform::TypeBuilder<PanWM>& t);

    platform::Vec2 degrees{5, 3};
    platform::Vec2 shake{5, 3};
    static float shake_value;
    static float shake_speed;
    float range = 1;
    float t = 0;
    platform::Ref<platform::Transform> mTrans;
    platform::Quat mStart;
    platform::Vec2 mRot{0, 0};

    void start() override;
    void update() override;
};
