#include "app/scenario/input_command.h"

#include <cmath>

#include "app/scenario/runner.h"
#include "platform/packages/joystick/virtual_joystick.h"

namespace scenario {

void addInputCommand(Runner& runner) {
    runner.addCommand("input", [](Runner& r, TextCursor& args) {
        auto& joystick = platform::VirtualJoystick::current();
        const std::string kind = args.word();
        const std::string name = args.wordOrQuoted();
        if (kind == "axis") {
            const platform::Value v = r.paths().parseValue(args.rest());
            if (!v.isNumber() || !std::isfinite(v.asFloat()) || std::fabs(v.asFloat()) > 1.0f)
                throw ScriptError("an axis value is a number from -1 to 1");
            joystick.setAxis(platform::JoystickSource::Script, name, v.asFloat());
        } else if (kind == "button") {
            const std::string action = args.word();
            if (action == "hold") joystick.pressButton(platform::JoystickSource::Script, name);
            else if (action == "down") joystick.tapButton(platform::JoystickSource::Script, name);
            else if (action == "up") joystick.releaseButton(platform::JoystickSource::Script, name);
            else throw ScriptError("expected hold, down or up, got '" + action + "'");
        } else {
            throw ScriptError("expected 'input axis NAME VALUE' or 'input button NAME hold|down|up'");
        }
        if (!args.atEnd()) throw ScriptError("unexpected text: " + args.rest());
    });
}

}  // namespace scenario
