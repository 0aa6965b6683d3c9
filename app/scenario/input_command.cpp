#include "app/scenario/input_command.h"

#include <cmath>

#include "app/scenario/runner.h"
#include "platform/input/virtual_input.h"

namespace scenario {

void addInputCommand(Runner& runner) {
    runner.addCommand("input", [](Runner& r, TextCursor& args) {
        auto& virtualInput = platform::VirtualInput::current();
        const std::string kind = args.word();
        const std::string name = args.wordOrQuoted();
        if (kind == "axis") {
            const platform::Value v = r.paths().parseValue(args.rest());
            if (!v.isNumber() || !std::isfinite(v.asFloat()) || std::fabs(v.asFloat()) > 1.0f)
                throw ScriptError("an axis value is a number from -1 to 1");
            virtualInput.setAxis(platform::InputSource::Script, name, v.asFloat());
        } else if (kind == "button") {
            const std::string action = args.word();
            if (action == "hold") virtualInput.pressButton(platform::InputSource::Script, name);
            else if (action == "down") virtualInput.tapButton(platform::InputSource::Script, name);
            else if (action == "up") virtualInput.releaseButton(platform::InputSource::Script, name);
            else throw ScriptError("expected hold, down or up, got '" + action + "'");
        } else {
            throw ScriptError("expected 'input axis NAME VALUE' or 'input button NAME hold|down|up'");
        }
        if (!args.atEnd()) throw ScriptError("unexpected text: " + args.rest());
    });
}

}  // namespace scenario
