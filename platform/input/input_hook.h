#pragma once
// InputHook: a look at (and a hand in) the input each frame polls. A recorder copies what a
// frame received; a player of recorded input replaces it, so that the same events reach the
// same polls. Both polls hand over what arrived since the previous poll, in arrival order.

#include <string>
#include <vector>

#include "platform/core/vec2.h"
#include "platform/core/vec3.h"

namespace platform {

enum class InputSource;

// One event as Input queues it. The accelerometer and the gamepad's connection are set, not
// queued; with a hook they show up here as events when they changed since the last poll.
struct RawInputEvent {
    enum class Kind { Key, PointerDown, PointerUp, PointerMove, GamepadAxis, GamepadButton, Acceleration, GamepadConnected };
    Kind kind = Kind::Key;
    int code = 0;       // the key, pointer id, pad axis or pad button
    Vec2 position{};    // pointers
    float value = 0;    // a pad axis
    bool down = false;  // keys, pad buttons, the connection
    Vec3 vector{};      // the accelerometer
    bool operator==(const RawInputEvent&) const = default;
};

// One call a source made on the virtual axes and buttons.
struct VirtualInputWrite {
    enum class Kind { Axis, Press, Release, Tap, ReleaseAll };
    Kind kind = Kind::Axis;
    InputSource source{};
    std::string name;  // empty for ReleaseAll
    float value = 0;   // Axis
    bool operator==(const VirtualInputWrite&) const = default;
};

class InputHook {
public:
    virtual ~InputHook() = default;
    // Input's poll, before it applies `events`.
    virtual void rawPoll(std::vector<RawInputEvent>& events) = 0;
    // VirtualInput's poll, before it applies `writes` and reads the keyboard and the pad.
    virtual void virtualPoll(std::vector<VirtualInputWrite>& writes) = 0;
};

}  // namespace platform
