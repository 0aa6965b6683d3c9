#include "platform/packages/joystick/joystick_types.h"

#include "platform/core/type_registry.h"
#include "platform/packages/joystick/on_screen_joystick.h"

namespace platform {

void registerJoystickTypes(TypeRegistry& r) {
    r.component<OnScreenJoystick>("OnScreenJoystick")
        .field("knob", &OnScreenJoystick::knob)
        .field("radius", &OnScreenJoystick::radius)
        .field("horizontalAxis", &OnScreenJoystick::horizontalAxis)
        .field("verticalAxis", &OnScreenJoystick::verticalAxis)
        .property<Vec2>("value", [](const OnScreenJoystick& j) { return j.value(); });
}

}  // namespace platform
