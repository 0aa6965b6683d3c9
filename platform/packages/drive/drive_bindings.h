#pragma once
// The keys and pad controls the driving controls read beside the two axes (see kKeyboardAxes):
// one table, so that what the controls do and what the game says they do cannot part.

#include "platform/input/input.h"
#include "platform/input/key.h"

namespace platform {

// Keys that hold a virtual button while down.
struct DriveKey {
    Key key;
    const char* button;
};
inline constexpr DriveKey kDriveKeys[] = {
    {Key::Space, "Handbrake"},
    {Key::LeftShift, "Nitro"},
    {Key::N, "Nitro"},
};

// A connected pad: the triggers are the pedals, two face buttons the handbrake and nitro.
inline constexpr GamepadAxis kThrottleTrigger = GamepadAxis::TriggerRight;
inline constexpr GamepadAxis kBrakeTrigger = GamepadAxis::TriggerLeft;
inline constexpr GamepadButton kHandbrakeButton = GamepadButton::A;
inline constexpr GamepadButton kNitroButton = GamepadButton::X;

}  // namespace platform
