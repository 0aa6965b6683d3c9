#include "platform/system/window.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/core/log.h"

namespace platform {

namespace {

constexpr unsigned kGlVendor = 0x1F00, kGlRenderer = 0x1F01, kGlVersion = 0x1F02;

std::string glString(unsigned name) {
    // Looked up through SDL so this library does not link GLES itself.
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = get ? get(name) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "?";
}

void fail(std::string* whyNot, const std::string& what) {
    if (whyNot) *whyNot = what;
}

bool isSet(const char* variable) {
    const char* v = SDL_getenv(variable);
    return v && *v;
}

#if defined(__linux__) && !defined(__ANDROID__)
// A Wayland compositor is named by WAYLAND_DISPLAY or listens on the default socket.
bool waylandReachable() {
    if (isSet("WAYLAND_DISPLAY")) return true;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ec);
}
#endif

}  // namespace

const char* const Window::kNoDisplay = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";

std::vector<ScreenRect> Window::displayBounds() {
    std::vector<ScreenRect> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string* whyNot) {
    // SDL's ES path on X11 is GLX's ES profile unless told to load the ES library over EGL;
    // the renderer calls libGLESv2 directly, so ask for that one. An environment variable
    // still wins over these.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Mouse and touch stay apart: touches carry their own ids into Input.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Switching to another window leaves a fullscreen game as it is: SDL would minimise it (and
    // so halt it) on every glance at another window.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");

    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool onlyX11 = false;
#if defined(__linux__) && !defined(__ANDROID__)
    // No display is a normal case (a server, CI), not an error. SDL is not even asked then: its
    // Wayland probe has libwayland print "error: XDG_RUNTIME_DIR is invalid" to stderr.
    if (!isSet("SDL_VIDEODRIVER")) {
        const bool wayland = waylandReachable();
        if (!wayland && !isSet("DISPLAY")) {
            fail(whyNot, kNoDisplay);
            return nullptr;
        }
        onlyX11 = !wayland;
    }
#endif

    std::unique_ptr<Window> w(new Window());
    if (onlyX11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    const int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (onlyX11) SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    if (initialised != 0) {
        fail(whyNot, std::string("no display: ") + SDL_GetError());
        return nullptr;
    }
    w->ownsVideo_ = true;
    // Without a display SDL falls back to its offscreen driver: a window nobody sees. Only
    // take it when asked for by name (SDL_VIDEODRIVER=offscreen, for tools).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked)) {
        fail(whyNot, kNoDisplay);
        return nullptr;
    }

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // The picture is blitted in: a multisampled window framebuffer would refuse the blit.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    WindowGeometry place;
    place.width = config.width;
    place.height = config.height;
    place.fullscreen = config.fullscreen;
    if (config.restore) {
        const WindowGeometry& saved = *config.restore;
        place = placeWindow(saved, displayBounds(), config.width, config.height);
        const std::string what = std::to_string(saved.width) + "x" + std::to_string(saved.height) + " at (" +
                                 std::to_string(saved.x) + ", " + std::to_string(saved.y) + ")";
        if (place == saved)
            log::info("window: restored to " + what + (saved.fullscreen ? ", fullscreen" : ""));
        else
            log::info("window: the saved " + what + " fits no display now; " + std::to_string(place.width) + "x" +
                      std::to_string(place.height) + " on the primary display");
    }
    if (place.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = place.positioned ? place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = place.positioned ? place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    w->window_ = SDL_CreateWindow(config.title.c_str(), x, y, place.width, place.height, flags);
    if (!w->window_) {
        fail(whyNot, std::string("cannot open a window with OpenGL ES: ") + SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        fail(whyNot, std::string("no OpenGL ES 3.0 context: ") + SDL_GetError());
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_)) != 0) {
        fail(whyNot, std::string("cannot make the OpenGL ES context current: ") + SDL_GetError());
        return nullptr;
    }
    int profile = 0, major = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    if (profile != SDL_GL_CONTEXT_PROFILE_ES || major < 3) {
        fail(whyNot, "the driver gave no OpenGL ES 3 context");
        return nullptr;
    }
    if (config.vsync) {
        // Adaptive sync first (a late frame tears instead of waiting a whole interval).
        w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        if (!w->vsync_) log::info(std::string("window: no vsync: ") + SDL_GetError());
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    w->description_ = glString(kGlRenderer) + ", " + glString(kGlVersion) + " (" + glString(kGlVendor) + ", " +
                      SDL_GetCurrentVideoDriver() + ")";
    return w;
}

Window::~Window() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

PixelSize Window::drawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

PixelSize Window::windowSize() const {
    PixelSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

WindowGeometry Window::geometry() const {
    WindowGeometry g;
    SDL_GetWindowPosition(window_, &g.x, &g.y);
    SDL_GetWindowSize(window_, &g.width, &g.height);
    g.positioned = true;
    g.fullscreen = fullscreen();
    return g;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::error(std::string("window: cannot change fullscreen: ") + SDL_GetError());
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

unsigned Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace platform
