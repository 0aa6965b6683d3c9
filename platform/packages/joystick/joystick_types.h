#pragma once
// Registration of the joystick package: OnScreenJoystick.

namespace platform {
class TypeRegistry;
void registerJoystickTypes(TypeRegistry& registry);
}  // namespace platform
