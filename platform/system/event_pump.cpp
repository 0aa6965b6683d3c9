/*
 * Takes events off SDL's queue one at a time, lets the translator feed Input, and passes on what
 * it returns until the handler answers false.
 */
#include "platform/system/event_pump.h"

#include <SDL.h>

#include "platform/system/sdl_event_translator.h"

namespace platform {

EventPump::EventPump(Input& input) : translator_(std::make_unique<SdlEventTranslator>(input)) {}

EventPump::~EventPump() = default;

void EventPump::setScreen(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    translator_->setScreen(windowWidth, windowHeight, drawableWidth, drawableHeight);
}

bool EventPump::drain(const std::function<bool(const SystemEvent&)>& handle, int waitMilliseconds) {
    SDL_Event e;
    auto take = [&] {
        const std::optional<SystemEvent> app = translator_->translate(e);
        return !app || handle(*app);
    };
    // The wait already takes an event off the queue into e, so it must be handled before
    // SDL_PollEvent overwrites it.
    if (waitMilliseconds > 0 && SDL_WaitEventTimeout(&e, waitMilliseconds) && !take()) return false;
    while (SDL_PollEvent(&e))
        if (!take()) return false;
    return true;
}

}  // namespace platform
