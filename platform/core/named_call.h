#pragma once
// NamedCall: one game component reaching another by its registered names, for a target whose
// class is not written yet. Once the target exists the caller includes its header and calls it
// directly (or finds it with findObjectOfType<T>() or its static `instance`); until then every
// such call goes through here. Each caller keeps its entries in one constexpr table, and a test
// checks every entry against the registered game types: a misspelt name fails it, and so does a
// marked target that has landed while its call still goes by name.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace platform {

class GameObject;
class TypeRegistry;

struct NamedCall {
    // Where the member is reached.
    enum class Target : uint8_t {
        Live,      // the first active, enabled component of the type in the running world
        Instance,  // the object the type's static `instance` field holds
        On,        // the type's component on the object the caller gives
    };
    enum class Member : uint8_t { Operation, Field };

    std::string_view type;
    std::string_view name;
    Member member = Member::Operation;
    Target target = Target::Live;
    int arity = 0;              // an operation's number of arguments
    bool awaitingType = false;  // the type is not written yet

    // Calls the operation, or reads the field, on the target. A name that does not resolve (an
    // unknown type, operation or field, a wrong argument count) logs one error line naming it;
    // a target that is not there right now is the normal "nothing to do". Either way: nothing.
    std::optional<Value> run(std::span<const Value> args = {}, GameObject* on = nullptr) const;

    // What keeps the entry from resolving in `registry`; empty when it resolves as it should.
    std::string problem(const TypeRegistry& registry) const;

    // "LevelManger.ReswapnNow"
    std::string describe() const;
};

}  // namespace platform
