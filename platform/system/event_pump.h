#pragma once
// EventPump: the window system's event queue, drained once per loop of the window. Input
// events go to Input as they are read (see SdlEventTranslator); the events the app must act on
// go to the app's handler.

#include <functional>
#include <memory>

#include "platform/system/system_event.h"

namespace platform {

class Input;
class SdlEventTranslator;

class EventPump {
public:
    explicit EventPump(Input& input);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // See SdlEventTranslator::setScreen.
    void setScreen(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Reads the events waiting, after waiting up to `waitMilliseconds` for one when none is
    // (0: no wait), and hands the app's to `handle` as they come, in order with the input
    // events around them. Stops, leaving the rest queued, once `handle` answers false; false
    // then.
    bool drain(const std::function<bool(const SystemEvent&)>& handle, int waitMilliseconds = 0);

private:
    std::unique_ptr<SdlEventTranslator> translator_;
};

}  // namespace platform
