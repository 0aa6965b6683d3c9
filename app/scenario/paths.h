#pragma once
// Paths of scenario scripts: they name components, objects, fields and values by the game's
// own type and field names.
//
//   TYPE[#K].field[.field][INDEX]...   the first live component of TYPE (or the K-th, from 0);
//                                      a static field needs no live component
//   /Root/Child[:Type[K]].field...     an object by its path, optionally one of its components
//   ...:Type                           after an object value: its component of that type
//   ...[3]  ...x                       a list element; a vector's x, y, z, w (r, g, b, a)
//
// Values: 3, -1.5, true, false, null, "text", (1, 2, 3), or a path.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace platform {
class World;
struct TypeInfo;
}

namespace scenario {

struct Place {
    platform::Value value;
    // Writes a new value; throws ScriptError. Empty when the place is read-only.
    std::function<void(const platform::Value&)> write;
};

class Paths {
public:
    explicit Paths(platform::World& world) : world_(world) {}

    Place resolve(std::string_view path) const;
    // Calls TARGET.OP with the arguments: a static operation of a type, or an operation of the
    // component or object the target names.
    platform::Value call(std::string_view target, const std::string& op,
                         const std::vector<platform::Value>& args) const;
    // A literal or a path.
    platform::Value parseValue(std::string_view text) const;
    // Comma-separated values (the inside of a call's brackets).
    std::vector<platform::Value> parseList(std::string_view text) const;

    // The n-th live component of a type, in scene order; null when there is none.
    platform::Object* liveComponent(const platform::TypeInfo& type, int nth) const;

private:
    platform::World& world_;
};

}  // namespace scenario
