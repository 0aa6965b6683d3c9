#pragma once
// CallbackList: bindings set by scene data (target, operation name, optional fixed argument)
// plus listeners added at run time. Buttons, sliders and game callback lists use it.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace platform {

class Component;

class CallbackList {
public:
    struct Binding {
        Ref<Object> target;  // a component, or a scene object for its own operations
        std::string op;
        Value arg;            // None: no argument
        bool dynamicArg = false;  // pass the value the event carries instead of `arg`
    };

    std::vector<Binding> bindings;

    // A listener owned by a component, removable by (owner, operation name).
    void addListener(Component* owner, std::string op);
    void removeListener(Component* owner, std::string_view op);
    // A free listener; returns a token for removeListener.
    int addListener(std::function<void(const Value&)> fn);
    void removeListener(int token);
    void removeAllListeners();

    // Bindings and live listeners.
    size_t count() const;
    bool empty() const { return count() == 0; }

    // Calls every binding, then every listener, in order, on a snapshot. A failing call is
    // logged and the rest still run. `eventValue` is what a dynamic binding receives.
    void invoke(const Value& eventValue = Value()) const;

private:
    struct Listener {
        int token;
        Ref<Component> owner;
        std::string op;
        std::function<void(const Value&)> fn;
    };
    std::vector<Listener> listeners_;
    int nextToken_ = 1;
};

}  // namespace platform
