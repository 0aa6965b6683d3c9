/*
 * Adds OnScreenJoystick to the type registry under the "joystick" module, or nothing when
 * beginModule returns false.
 */
#include "platform/packages/joystick/joystick_types.h"

#include "platform/core/type_registry.h"
#include "platform/packages/joystick/on_screen_joystick.h"

namespace platform {

void registerJoystickTypes(TypeRegistry& r) {
    if (!r.beginModule("joystick")) return;
    r.component<OnScreenJoystick>("OnScreenJoystick");
}

}  // namespace platform
