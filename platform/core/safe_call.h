#pragma once
// Runs a component hook so that no exception leaves it: a failure is logged with the
// component, its object and the hook, and the frame goes on.

#include <exception>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

void logHookFailure(const Component& component, const char* hook, const char* what);

template <class F>
inline void safeCall(Component& component, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        logHookFailure(component, hook, e.what());
    } catch (...) {
        logHookFailure(component, hook, "unknown exception");
    }
}

}  // namespace platform
