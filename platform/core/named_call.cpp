/*
 * Resolves a call described by registered names into a live object and performs it by reflection.
 * The call first goes through the type registry and a name check that problem() and run() share,
 * then the target is looked up, and finally the operation is called or the field is read. Nothing
 * is cached, so each run sees the current world. A wrong name is logged as an error, while an
 * absent target gives an empty result silently.
 */
#include "platform/core/named_call.h"

#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace platform {

namespace {

constexpr std::string_view kInstanceField = "instance";

std::string arguments(int n) { return std::to_string(n) + " argument" + (n == 1 ? "" : "s"); }

// The typeInfo() test comes first because isA() is called through that pointer. Destroyed
// components can still be in an object's list, so they are filtered here for both lookups below.
bool usable(const Component& c, const TypeInfo& type) {
    return c.typeInfo() && c.typeInfo()->isA(type) && !c.isDestroyed();
}

Component* liveComponent(const TypeInfo& type) {
    World* world = World::currentOrNull();
    if (!world) return nullptr;
    Component* found = nullptr;
    // The walk goes on after a match, so the found check turns the remaining visits into no-ops
    // and keeps the first component.
    world->forEachObject([&](GameObject& o) {
        if (found || !o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (usable(*c, type) && c->isActiveAndEnabled()) {
                found = c.get();
                return;
            }
    });
    return found;
}

// Unlike liveComponent(), this accepts inactive objects and disabled components: the caller has
// already picked the object.
Component* componentOn(GameObject* object, const TypeInfo& type) {
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (usable(*c, type)) return c.get();
    return nullptr;
}

// Why the entry's member does not resolve on its registered type; empty when it does.
std::string unresolved(const NamedCall& call, const TypeInfo& info) {
    const std::string type(call.type), name(call.name);
    if (call.member == NamedCall::Member::Operation) {
        // The argument count is added only when the name exists with another arity, which tells a
        // wrong count from a misspelt name.
        if (!info.findOp(name, static_cast<size_t>(call.arity)))
            return type + " has no operation '" + name + "'" +
                   (info.hasOp(name) ? " with " + arguments(call.arity) : std::string());
    } else if (!info.findField(name)) {
        return type + " has no field '" + name + "'";
    }
    // Only Live and On need a component type, as both search component lists. Instance reads a
    // static reference field instead.
    if (call.target == NamedCall::Target::Instance) {
        const FieldInfo* instance = info.findField(kInstanceField);
        if (!instance || !instance->isStatic || instance->type.kind != FieldKind::ObjectRef)
            return type + " has no static field 'instance'";
    } else if (!info.isComponent) {
        return type + " is not a component type";
    }
    return "";
}

}  // namespace

std::string NamedCall::describe() const { return std::string(type) + "." + std::string(name); }

std::string NamedCall::problem(const TypeRegistry& registry) const {
    const TypeInfo* info = registry.find(type);
    if (!info)
        return awaitingType ? ""
                            : describe() + ": no type '" + std::string(type) + "' is registered (mark it as awaited)";
    // Checked before the member, so an entry still marked as awaited reports this first, even if
    // its member is wrong too.
    if (awaitingType)
        return describe() + ": " + std::string(type) + " is registered now: call it directly instead of by name";
    const std::string why = unresolved(*this, *info);
    return why.empty() ? why : describe() + ": " + why;
}

std::optional<Value> NamedCall::run(std::span<const Value> args, GameObject* on) const {
    const TypeInfo* info = registry().find(type);
    // An empty result here is what lets the find calls below be dereferenced without null checks.
    // The count test that follows makes args.size() equal the arity already resolved, and it also
    // rejects arguments for a field whose arity is 0.
    std::string why = !info ? "no type '" + std::string(type) + "' is registered" : unresolved(*this, *info);
    if (why.empty() && static_cast<int>(args.size()) != arity)
        why = "given " + arguments(static_cast<int>(args.size())) + " instead of " + std::to_string(arity);
    if (!why.empty()) {
        log::error("call by name " + describe() + ": " + why);
        return std::nullopt;
    }
    Object* self = nullptr;
    switch (target) {
        case Target::Live: self = liveComponent(*info); break;
        case Target::Instance: self = info->findField(kInstanceField)->get(nullptr).asObject(); break;
        case Target::On: self = componentOn(on, *info); break;
    }
    if (!self) return std::nullopt;
    // Exceptions derived from std::exception end here as a log line and an empty result, so they
    // don't reach the calling component.
    try {
        if (member == Member::Field) return info->findField(name)->get(self);
        return info->findOp(name, args.size())->call(self, args);
    } catch (const std::exception& e) {
        log::error("call by name " + describe() + " failed: " + e.what());
        return std::nullopt;
    }
}

}  // namespace platform
