/*
 * Passes a component's requests on to the world it reaches through its game object: routines go to
 * the world's routine scheduler and named delayed calls to its DelayedCalls, with the component
 * itself as the owner. These paths dereference gameObject_, so they need a component that is
 * already attached to an object. Delayed calls also need typeInfo_, since the operation is looked
 * up there by name.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/safe_call.h"
#include "platform/core/type_builder.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

World& Component::world() const { return gameObject_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored when the world is notified; a component without an object just
    // keeps it.
    if (gameObject_) gameObject_->world().onComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

std::string Component::typeName() const {
    if (typeInfo_) return typeInfo_->name;
    // Without type info the name comes from the dynamic type: typeid on a polymorphic object gives
    // the most derived class.
    return registry().nameOf(typeid(*this));
}

RoutineHandle Component::startRoutine(Routine routine) {
    return world().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { world().routines().stop(handle); }

void Component::stopAllRoutines() { world().routines().stopAll(*this); }

void Component::invoke(std::string_view op, float seconds) {
    // Resolved now, not when due: an unknown name, or one that takes arguments, is logged at once
    // and nothing is scheduled.
    const OpInfo* info = typeInfo_ ? typeInfo_->findOp(op, 0) : nullptr;
    if (!info) {
        log::error("cannot call " + typeName() + "." + std::string(op) +
                   " later: there is no such operation without arguments");
        return;
    }
    World& w = world();
    // The due time is absolute: at time 12.0 a delay of 1.5 gives 13.5, and a negative delay
    // counts as 0.
    w.delayedCalls().schedule(*this, *info, w.clock().time + (seconds > 0 ? seconds : 0));
}

void Component::cancelInvoke() { world().delayedCalls().cancel(*this); }

void Component::cancelInvoke(std::string_view op) { world().delayedCalls().cancel(*this, op); }

bool Component::isInvoking(std::string_view op) const {
    return gameObject_->world().delayedCalls().isPending(*this, op);
}

void logHookFailure(const Component& component, const char* hook, const char* what) {
    log::error(component.typeName() + "." + hook + " on '" + component.gameObject().path() +
               "' failed: " + what);
}

[[noreturn]] void throwNullReference(const char* mangledTypeName) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free is the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangledTypeName, nullptr, nullptr, &status), std::free);
    throw NullReferenceError(std::string("null reference to ") +
                             (status == 0 && demangled ? demangled.get() : mangledTypeName));
}

void Component::describe(TypeBuilder<Component>& t) {
    t.property<bool>(
            "enabled", [](const Component& c) { return c.enabled(); },
            [](Component& c, const bool& v) { c.setEnabled(v); })
        .property<Ref<GameObject>>("gameObject",
                                   [](const Component& c) { return Ref<GameObject>(&c.gameObject()); });
}

}  // namespace platform
