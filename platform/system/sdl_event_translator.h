#pragma once
// SdlEventTranslator: SDL's events into the engine's. Keys, the mouse (pointer 0), touches
// (their own pointer ids from 1), game controllers and the accelerometer go to Input in
// drawable pixels; losing the focus releases everything held. What the app must act on comes
// back as a SystemEvent.
//
// Escape is the game's (a back button, a pause menu): it is a key like any other, never a quit.

#include <SDL_events.h>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/core/vec2.h"
#include "platform/system/system_event.h"

struct _SDL_GameController;

namespace platform {

class Input;

class SdlEventTranslator {
public:
    explicit SdlEventTranslator(Input& input);
    ~SdlEventTranslator();
    SdlEventTranslator(const SdlEventTranslator&) = delete;
    SdlEventTranslator& operator=(const SdlEventTranslator&) = delete;

    // The window's size in window units and in drawable pixels: mouse positions arrive in the
    // former, touches in 0..1 of the window; Input gets both in drawable pixels.
    void setScreen(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    std::optional<SystemEvent> translate(const SDL_Event& event);

    // Touches now down (for tests).
    size_t touchesDown() const { return touches_.size(); }

private:
    Vec2 mousePixels(int x, int y) const;
    Vec2 touchPixels(float x, float y) const;
    std::optional<SystemEvent> windowEvent(const SDL_WindowEvent& e);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(int32_t instance);

    Input& input_;
    Vec2 scale_{1, 1};
    Vec2 drawable_{1280, 720};
    // SDL's finger ids by the pointer ids Input knows them by.
    std::map<int64_t, int> touches_;
    std::map<int32_t, _SDL_GameController*> controllers_;
};

}  // namespace platform
