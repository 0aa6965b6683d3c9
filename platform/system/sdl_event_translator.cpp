/*
 * Turns each SDL event into calls on Input, a SystemEvent for the app, or both. translate() is the
 * entry; it hands window events and controller changes to helpers and converts positions with the
 * sizes last given to setScreen. The translator also keeps two maps that outlive single events:
 * fingers now down with their pointer ids, and the controllers it has opened and must close.
 */
#include "platform/system/sdl_event_translator.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/system/sdl_keys.h"

namespace platform {

namespace {

// Writes `out` only when it returns true. The caller passes an uninitialised variable, so it must
// not read it after false.
bool axisOf(uint8_t sdl, GamepadAxis& out) {
    switch (sdl) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::TriggerLeft; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::TriggerRight; return true;
        default: return false;
    }
}

// Same contract as axisOf. Buttons not listed, such as the guide button and the stick clicks, are
// ignored.
bool buttonOf(uint8_t sdl, GamepadButton& out) {
    switch (sdl) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
        default: return false;
    }
}

// For events that carry no key; only KeyPressed fills in a real one.
SystemEvent event(SystemEventKind kind) { return {kind, Key::Unknown}; }

}  // namespace

SdlEventTranslator::SdlEventTranslator(Input& input) : input_(input) {}

SdlEventTranslator::~SdlEventTranslator() {
    // Each entry stands for exactly one open still held, since controllerAdded closes duplicates
    // at once.
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

void SdlEventTranslator::setScreen(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // Sizes below 1 count as 1, which keeps the divisions below from dividing by zero when a
    // window reports no area.
    drawable_ = {static_cast<float>(std::max(1, drawableWidth)), static_cast<float>(std::max(1, drawableHeight))};
    // Drawable pixels per window unit. A 1280 x 720 window with a 2560 x 1440 drawable gives 2, so
    // the mouse at (100, 50) lands on pixel (200, 100).
    scale_ = {drawable_.x / std::max(1, windowWidth), drawable_.y / std::max(1, windowHeight)};
}

Vec2 SdlEventTranslator::mousePixels(int x, int y) const { return {x * scale_.x, y * scale_.y}; }

// Touches are fractions of the window, so they need the drawable size and not scale_: (0.5, 0.25)
// on 2560 x 1440 is (1280, 360).
Vec2 SdlEventTranslator::touchPixels(float x, float y) const { return {x * drawable_.x, y * drawable_.y}; }

std::optional<SystemEvent> SdlEventTranslator::windowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: return event(SystemEventKind::Quit);
        case SDL_WINDOWEVENT_MINIMIZED: return event(SystemEventKind::Minimized);
        case SDL_WINDOWEVENT_RESTORED:
        // A window that comes back maximised counts as restored too.
        case SDL_WINDOWEVENT_MAXIMIZED: return event(SystemEventKind::Restored);
        case SDL_WINDOWEVENT_HIDDEN: return event(SystemEventKind::Hidden);
        case SDL_WINDOWEVENT_SHOWN: return event(SystemEventKind::Shown);
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys let go while another window has the focus would otherwise stay held.
            input_.releaseAll();
            // Fingers still on the screen are forgotten as well: their later motion and lift find
            // no entry and are ignored, so Input gets no release for a pointer it has already let
            // go.
            touches_.clear();
            return event(SystemEventKind::FocusLost);
        case SDL_WINDOWEVENT_FOCUS_GAINED: return event(SystemEventKind::FocusGained);
        default: return std::nullopt;
    }
}

// Takes a device index, which is valid only for opening. The map is keyed by the instance id
// instead, because that is what the removal event and the map lookup in controllerRemoved use.
void SdlEventTranslator::controllerAdded(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        log::info(std::string("game controller not opened: ") + SDL_GetError());
        return;
    }
    const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (controllers_.count(instance)) {
        // SDL counts opens of the same pad, so this close undoes only the second one and the pad
        // in the map stays open.
        SDL_GameControllerClose(pad);  // SDL reports pads present at start twice
        return;
    }
    controllers_[instance] = pad;
    const char* name = SDL_GameControllerName(pad);
    log::info(std::string("game controller: ") + (name ? name : "unnamed"));
    input_.setGamepadConnected(true);
}

void SdlEventTranslator::controllerRemoved(int32_t instance) {
    auto it = controllers_.find(instance);
    // Also reached for a pad that could not be opened, which never got an entry.
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    // Input knows only whether there is a gamepad, not how many, so it hears of a removal when the
    // last one goes.
    if (controllers_.empty()) {
        input_.releaseAll();
        input_.setGamepadConnected(false);
    }
}

// Returns a value only for what the app must act on. A `break` leads to the empty result at the
// end, whether Input took the event or it was ignored.
std::optional<SystemEvent> SdlEventTranslator::translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: return event(SystemEventKind::Quit);

        case SDL_APP_WILLENTERBACKGROUND:
        // Both steps into the background give the same event, so the app may get Background twice
        // in a row and has to cope with that.
        case SDL_APP_DIDENTERBACKGROUND: return event(SystemEventKind::Background);
        case SDL_APP_DIDENTERFOREGROUND: return event(SystemEventKind::Foreground);
        case SDL_APP_LOWMEMORY: log::info("the system is low on memory"); break;

        case SDL_WINDOWEVENT: return windowEvent(e.window);

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;  // a held key is held; Input counts one press
            const Key key = keyFromSdl(e.key.keysym.sym);
            if (key == Key::Unknown) break;
            const bool down = e.type == SDL_KEYDOWN;
            // Input is told before the app sees KeyPressed, so a handler that asks Input finds the
            // key already down. A release goes to Input alone.
            input_.keyEvent(key, down);
            if (down) return SystemEvent{SystemEventKind::KeyPressed, key};
            break;
        }

        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. Letting them through would move pointer
            // 0 along with the finger's own pointer.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches come as fingers
            input_.pointerMove(0, mousePixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input_.pointerEvent(0, mousePixels(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
            break;

        case SDL_FINGERDOWN: {
            // The lowest id free, so a second finger is 2 while the first is still down.
            if (touches_.count(e.tfinger.fingerId)) break;
            // Ids are reused: with fingers 1 and 2 down, lifting the first frees 1, and the next
            // finger gets 1 again. Starting at 1 keeps 0 for the mouse.
            int id = 1;
            while (std::any_of(touches_.begin(), touches_.end(), [id](const auto& t) { return t.second == id; })) ++id;
            touches_[e.tfinger.fingerId] = id;
            input_.pointerEvent(id, touchPixels(e.tfinger.x, e.tfinger.y), true);
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = touches_.find(e.tfinger.fingerId);
            // A finger without an entry went down before the last focus loss, or its press was
            // never seen, so its motion is dropped.
            if (it != touches_.end()) input_.pointerMove(it->second, touchPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            auto it = touches_.find(e.tfinger.fingerId);
            if (it == touches_.end()) break;
            // The release is sent while the entry still exists, since it supplies the pointer id;
            // erasing it then frees the id for the next finger.
            input_.pointerEvent(it->second, touchPixels(e.tfinger.x, e.tfinger.y), false);
            touches_.erase(it);
            break;
        }

        // `which` means different things in these two events: a device index when added, an
        // instance id when removed.
        case SDL_CONTROLLERDEVICEADDED: controllerAdded(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(e.cdevice.which); break;
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis axis;
            if (!axisOf(e.caxis.axis, axis)) break;
            // The raw range is lopsided: 32767 gives 1, but -32768 gives about -1.00003, which the
            // clamp brings back to -1. Triggers start at 0 and so stay within 0..1.
            input_.gamepadAxisEvent(axis, std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f));
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton button;
            if (buttonOf(e.cbutton.button, button)) input_.gamepadButtonEvent(button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }

        case SDL_SENSORUPDATE: {
            // Finds only opened sensors, hence the null check; DeviceSubsystems opens the
            // accelerometer.
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
            if (sensor && SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL) {
                // SDL reads m/s² with +Y up for an upright phone at rest; Input keeps g with gravity
                // pulling the other way, (0, -1, 0) upright.
                const float* d = e.sensor.data;
                // One negative divisor changes both unit and sign: a phone upright at rest reads
                // d[1] = 9.80665, which becomes -1.
                const float g = -SDL_STANDARD_GRAVITY;
                input_.setAcceleration({d[0] / g, d[1] / g, d[2] / g});
            }
            break;
        }
        default: break;
    }
    return std::nullopt;
}

}  // namespace platform
