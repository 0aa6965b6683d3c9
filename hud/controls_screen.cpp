/*
 * Builds the text of the controls help and keeps track of which screens are open. Enabling a
 * screen stamps it with a rising number, adds it to the shared list g_open and fills its three
 * texts; disabling takes it out again, and showing() searches the list for the highest stamp. The
 * line builders are static and need no open screen. The texts are written on enabling, so a touch
 * scheme changed while the screen is up is marked at the next opening.
 */
#include "hud/controls_screen.h"

#include <map>
#include <vector>

#include "hud/back_key.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/input/virtual_input.h"
#include "platform/packages/drive/drive_bindings.h"
#include "platform/system/window_keys.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"

namespace {

// Refs: a screen destroyed without being disabled first (its world going) reads as null.
std::vector<platform::Ref<ControlsScreen>> g_open;
// Shared by all screens, so no two openings get the same stamp. It is raised before use: the first
// opening gets 1, and 0 means never opened.
long long g_order = 0;

std::string keyLabel(platform::Key key) {
    switch (key) {
        case platform::Key::LeftShift: return "Left Shift";
        case platform::Key::RightShift: return "Right Shift";
        default: return std::string(platform::keyName(key));
    }
}

// There is no default case, so a compiler that checks enum switches can point out a button added
// without a label. Count, or a value outside the enum, ends at the "?" below.
std::string padLabel(platform::GamepadButton b) {
    using platform::GamepadButton;
    switch (b) {
        case GamepadButton::A: return "A";
        case GamepadButton::B: return "B";
        case GamepadButton::X: return "X";
        case GamepadButton::Y: return "Y";
        case GamepadButton::LeftShoulder: return "left bumper";
        case GamepadButton::RightShoulder: return "right bumper";
        case GamepadButton::Back: return "Back";
        case GamepadButton::Start: return "Start";
        case GamepadButton::DpadUp: return "d-pad up";
        case GamepadButton::DpadDown: return "d-pad down";
        case GamepadButton::DpadLeft: return "d-pad left";
        case GamepadButton::DpadRight: return "d-pad right";
        case GamepadButton::Count: break;
    }
    return "?";
}

// Both axes of a stick share one label, so a line built from X and Y would name the same stick
// twice.
std::string padLabel(platform::GamepadAxis a) {
    using platform::GamepadAxis;
    switch (a) {
        case GamepadAxis::TriggerLeft: return "left trigger";
        case GamepadAxis::TriggerRight: return "right trigger";
        case GamepadAxis::LeftX: return "left stick";
        case GamepadAxis::LeftY: return "left stick";
        case GamepadAxis::RightX: return "right stick";
        case GamepadAxis::RightY: return "right stick";
        case GamepadAxis::Count: break;
    }
    return "?";
}

// The result points into the table itself, not at a copy. It is null when no axis has that name,
// and keyboardLines() then leaves out the lines for that axis.
const platform::AxisKeys* axisKeys(std::string_view axis) {
    for (const platform::AxisKeys& a : platform::kKeyboardAxes)
        if (axis == a.axis) return &a;
    return nullptr;
}

std::string pair(platform::Key a, platform::Key b) { return keyLabel(a) + " / " + keyLabel(b); }

std::string line(const std::string& action, const std::string& controls) { return action + ": " + controls + "\n"; }

}  // namespace

// Goes by stamp, not by place in the list, and skips references whose screen is gone. With stamps
// 3 and 5 open, 5 is returned; once that screen is disabled, 3 is the answer again.
ControlsScreen* ControlsScreen::showing() {
    ControlsScreen* newest = nullptr;
    for (const platform::Ref<ControlsScreen>& open : g_open) {
        ControlsScreen* s = open.get();
        if (s && (!newest || s->openedOrder_ > newest->openedOrder_)) newest = s;
    }
    return newest;
}

std::string ControlsScreen::keyboardLines() {
    std::string out;
    // Steering pairs the two opposite directions of one binding, negative / positive, then does
    // the same for the second binding. The vertical lines below instead pair the two keys that
    // share a direction. Both forms need two keys per direction in the axis row.
    if (const platform::AxisKeys* h = axisKeys("Horizontal"))
        out += line("Steer", pair(h->negative[0], h->positive[0]) + ", " + pair(h->negative[1], h->positive[1]));
    if (const platform::AxisKeys* v = axisKeys("Vertical")) {
        out += line("Accelerate", pair(v->positive[0], v->positive[1]));
        out += line("Brake / reverse", pair(v->negative[0], v->negative[1]));
    }
    // Several keys may hold one button: one line per button, in the table's order.
    std::vector<std::string> order;
    // The map gathers the keys but sorts by button name, so the vector beside it remembers the
    // order in which buttons first appear.
    std::map<std::string, std::string> keys;
    for (const platform::DriveKey& k : platform::kDriveKeys) {
        std::string& list = keys[k.button];
        // An empty string marks a button not met before, so this test has to come before the key
        // is appended. Two keys K1 and K2 on one button end up as "K1 / K2", with the button
        // listed once.
        if (list.empty()) order.push_back(k.button);
        list += (list.empty() ? "" : " / ") + keyLabel(k.key);
    }
    for (const std::string& button : order) out += line(button, keys[button]);
    out += line("Pause / back", keyLabel(kBackKey));
    out += line("Menus", "arrows move, Return / Space press");
    out += line("Fullscreen", keyLabel(platform::kFullscreenKey));
    out += line("Screenshot", keyLabel(platform::kScreenshotKey));
    return out;
}

std::string ControlsScreen::gamepadLines() {
    std::string out;
    // The stick, d-pad and menu wording in this method is literal text; only the trigger and
    // button names follow the constants. A change to a stick or d-pad binding needs an edit here
    // too.
    out += line("Steer", "left stick, d-pad left / right");
    out += line("Accelerate", padLabel(platform::kThrottleTrigger) + ", stick or d-pad up");
    out += line("Brake / reverse", padLabel(platform::kBrakeTrigger) + ", stick or d-pad down");
    out += line("Handbrake", padLabel(platform::kHandbrakeButton));
    out += line("Nitro", padLabel(platform::kNitroButton));
    out += line("Pause / back", padLabel(kBackPadButton));
    out += line("Menus", "d-pad moves, A presses");
    return out;
}

std::string ControlsScreen::touchLines(int chosen) {
    // The position in this array is the scheme number that `chosen` is compared with, so the order
    // must match the stored numbers.
    static const char* const kSchemes[] = {
        "Arrows: left and right buttons steer; the pedals drive and brake",
        "Wheel: turn the wheel to steer; the pedals drive and brake",
        "Tilt: tilt the device to steer; the pedals drive and brake",
        "Joystick: the stick steers, drives and brakes",
    };
    std::string out;
    // With `chosen` 2 the Tilt line gets the "> " mark; a number outside 0 to 3 marks no line. The
    // bound 4 has to follow the size of the array.
    for (int i = 0; i < 4; ++i) out += std::string(i == chosen ? "> " : "") + kSchemes[i] + "\n";
    out += "Change the scheme in the settings or the pause menu.\n";
    return out;
}

void ControlsScreen::onEnable() {
    openedOrder_ = ++g_order;
    g_open.push_back(this);
    // A text that is not set logs an error under its field name and the others are still filled,
    // so one missing reference does not blank the whole screen.
    auto fill = [this](const platform::Ref<platform::Text>& text, const char* field, const std::string& lines) {
        if (platform::Text* t = text.get())
            t->text = lines;
        else
            platform::log::error("ControlsScreen on '" + gameObject().path() + "': " + field + " is not set");
    };
    fill(keyboardText, "keyboardText", keyboardLines());
    fill(gamepadText, "gamepadText", gamepadLines());
    fill(touchText, "touchText", touchLines(PrefsManager::GetControlls()));
}

void ControlsScreen::onDisable() {
    // Takes out this screen and also sweeps up references that have gone null, since a screen
    // destroyed without being disabled never removed its own entry.
    std::erase_if(g_open, [this](const platform::Ref<ControlsScreen>& open) { return !open || open.get() == this; });
}

// Switches off the whole object and leaves g_open alone; the entry is removed in onDisable().
void ControlsScreen::Close() { gameObject().setActive(false); }

void ControlsScreen::describe(platform::TypeBuilder<ControlsScreen>& t) {
    t.field("keyboardText", &ControlsScreen::keyboardText)
        .field("gamepadText", &ControlsScreen::gamepadText)
        .field("touchText", &ControlsScreen::touchText)
        .op("Close", &ControlsScreen::Close);
}
