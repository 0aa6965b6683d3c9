#pragma once
// Window: the desktop (and phone) window with an OpenGL ES 3.0 context, through SDL2.
//
// The context has no multisampling and no depth buffer on the window's own framebuffer: the
// renderer draws into offscreen targets and only copies the finished picture to the window.
// On X11 the ES context comes from EGL (Mesa's llvmpipe under Xvfb included), not from GLX's
// ES profile, so the GLES library the renderer links against is the one that answers.
//
// Sizes: the window size is in window units (what mouse coordinates use); the drawable size is
// in pixels (what GL and the UI use). They differ on high-DPI screens.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/window_geometry.h"

struct SDL_Window;

namespace platform {

struct WindowConfig {
    std::string title = "Crude Courier";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // the desktop's resolution, no mode switch
    bool vsync = true;
    bool resizable = true;
    // Where the player left the window last time: used instead of width, height and fullscreen,
    // once placeWindow has checked it against the displays there are now.
    std::optional<WindowGeometry> restore;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

class Window {
public:
    // Opens the window and makes its context current on the calling thread. Null, with the
    // reason in `whyNot`, when there is no display or no ES 3.0 context can be made.
    static std::unique_ptr<Window> open(const WindowConfig& config, std::string* whyNot = nullptr);
    // The displays' rectangles in window units, the primary first (empty before a window opens).
    static std::vector<ScreenRect> displayBounds();
    // The reason `open` gives when there is no display at all.
    static const char* const kNoDisplay;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    PixelSize drawableSize() const;
    PixelSize windowSize() const;

    // Position and size in window units, and the fullscreen flag, as they are now.
    WindowGeometry geometry() const;

    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    // Whether swaps wait for the display (the driver may refuse; then this is false).
    bool vsync() const { return vsync_; }
    void swap();

    // The refresh rate of the display the window is on, in Hz (60 when it does not say).
    int refreshRate() const;

    unsigned id() const;
    SDL_Window* sdlWindow() const { return window_; }
    // "EGL, llvmpipe (LLVM 15.0.6, 256 bits), OpenGL ES 3.2 Mesa 22.3.6" and the like.
    const std::string& description() const { return description_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool ownsVideo_ = false;
    std::string description_;
};

}  // namespace platform
