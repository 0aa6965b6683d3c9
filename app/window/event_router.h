#pragma once
// EventRouter: SDL's events into the game: keys, the mouse (pointer 0), touches (their own
// pointer ids from 1), game controllers and the accelerometer go to Input in drawable pixels;
// minimising, hiding and the app's trips to the background halt the FrameLoop; losing focus
// releases everything held. What the window itself must do comes back as an action.
//
// Escape is the game's (a back button, a pause menu): it never quits.

#include <SDL_events.h>

#include <cstdint>
#include <map>

#include "platform/core/vec2.h"

namespace platform {
class Input;
}
class FrameLoop;
struct _SDL_GameController;

enum class WindowAction { None, Quit, ToggleFullscreen, Screenshot };

class EventRouter {
public:
    EventRouter(platform::Input& input, FrameLoop& frames);
    ~EventRouter();
    EventRouter(const EventRouter&) = delete;
    EventRouter& operator=(const EventRouter&) = delete;

    // The window's size in window units and in drawable pixels: mouse positions arrive in the
    // former, touches in 0..1 of the window; Input gets both in drawable pixels.
    void setScreen(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    WindowAction handle(const SDL_Event& event, double now);

    // Touches now down (for tests).
    size_t touchesDown() const { return touches_.size(); }

private:
    platform::Vec2 mousePixels(int x, int y) const;
    platform::Vec2 touchPixels(float x, float y) const;
    void windowEvent(const SDL_WindowEvent& e, double now);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(int32_t instance);

    platform::Input& input_;
    FrameLoop& frames_;
    platform::Vec2 scale_{1, 1};
    platform::Vec2 drawable_{1280, 720};
    // SDL's finger ids by the pointer ids Input knows them by.
    std::map<int64_t, int> touches_;
    std::map<int32_t, _SDL_GameController*> controllers_;
};
