/*
 * Answers an event by calling the bindings first, then the listeners in the order they were added.
 * Bindings and component listeners go through callOp, which finds the operation by name and
 * argument count in the target's type. A missing operation or a thrown std::exception is logged,
 * so that neither keeps the rest from running. Function listeners are removed by token, component
 * listeners by owner and operation.
 */
#include "platform/core/callback_list.h"

#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"

namespace platform {

void CallbackList::addListener(Component* owner, std::string op) {
    if (!owner) return;
    listeners_.push_back({nextToken_++, owner, std::move(op), nullptr});
}

void CallbackList::removeListener(Component* owner, std::string_view op) {
    // Removes the newest matching listener, as one subscription undoes one.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        if (it->owner.get() == owner && it->op == op) {
            // A reverse iterator's base() is one element further on, so the iterator is advanced
            // first to make base() land on the match.
            listeners_.erase(std::next(it).base());
            return;
        }
    }
}

int CallbackList::addListener(std::function<void(const Value&)> fn) {
    int token = nextToken_++;
    listeners_.push_back({token, nullptr, {}, std::move(fn)});
    return token;
}

void CallbackList::removeListener(int token) {
    std::erase_if(listeners_, [token](const Listener& l) { return l.token == token; });
}

void CallbackList::removeAllListeners() { listeners_.clear(); }

size_t CallbackList::count() const {
    size_t n = bindings.size();
    // Listeners whose owner is gone are left out, while bindings count even without a target.
    for (const Listener& l : listeners_)
        if (l.fn || l.owner) ++n;
    return n;
}

namespace {

const TypeInfo* typeOfTarget(Object* target) {
    if (auto* c = dynamic_cast<Component*>(target)) return c->typeInfo();
    return registry().find(typeid(*target));
}

void callOp(Object* target, const std::string& op, std::span<const Value> args) {
    const TypeInfo* type = typeOfTarget(target);
    const OpInfo* info = type ? type->findOp(op, args.size()) : nullptr;
    if (!info) {
        log::error("binding to " + describeObject(target) + ": no operation " + op + " with " +
                   std::to_string(args.size()) + " argument" + (args.size() == 1 ? "" : "s"));
        return;
    }
    try {
        info->call(target, args);
    } catch (const std::exception& e) {
        log::error("binding " + describeObject(target) + "." + op + " failed: " + e.what());
    }
}

}  // namespace

void CallbackList::invoke(const Value& eventValue) const {
    // Copied because a called operation may change either list. A listener removed during the call
    // is still run this time if its owner exists, and one added waits for the next.
    const std::vector<Binding> bindingSnapshot = bindings;
    const std::vector<Listener> listenerSnapshot = listeners_;
    for (const Binding& b : bindingSnapshot) {
        Object* target = b.target.get();
        if (!target) {
            log::error("binding to " + b.op + ": its target no longer exists");
            continue;
        }
        if (b.dynamicArg) {
            const Value args[1] = {eventValue};
            callOp(target, b.op, args);
        } else if (!b.arg.isNone()) {
            const Value args[1] = {b.arg};
            callOp(target, b.op, args);
        } else {
            // A None argument means no argument at all, so this looks for an operation that takes
            // zero.
            callOp(target, b.op, {});
        }
    }
    for (const Listener& l : listenerSnapshot) {
        if (l.fn) {
            try {
                l.fn(eventValue);
            } catch (const std::exception& e) {
                log::error(std::string("listener failed: ") + e.what());
            }
        } else if (Component* owner = l.owner.get()) {
            callOp(owner, l.op, {});
        }
    }
}

}  // namespace platform
