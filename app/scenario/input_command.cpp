/*
 * Adds a script command that sets axes, buttons and keys. The first word picks the kind, the
 * second names the target, and that kind's branch reads the rest. Axes and buttons go to the
 * virtual input marked as coming from the script; keys go to the keyboard input as plain key
 * events, with no such mark.
 */
#include "app/scenario/input_command.h"

#include <cmath>

#include "app/scenario/runner.h"
#include "platform/input/input.h"
#include "platform/input/key.h"
#include "platform/input/virtual_input.h"

namespace scenario {

void addInputCommand(Runner& runner) {
    runner.addCommand("input", [](Runner& r, TextCursor& args) {
        auto& virtualInput = platform::VirtualInput::current();
        const std::string kind = args.word();
        const std::string name = args.wordOrQuoted();
        if (kind == "axis") {
            const platform::Value v = r.paths().parseValue(args.rest());
            // The value may also be a path to a field of the game, so its type and range are
            // checked here. The finite test is needed for NaN, which would pass the range test; -1
            // and 1 themselves are allowed.
            if (!v.isNumber() || !std::isfinite(v.asFloat()) || std::fabs(v.asFloat()) > 1.0f)
                throw ScriptError("an axis value is a number from -1 to 1");
            virtualInput.setAxis(platform::InputSource::Script, name, v.asFloat());
        } else if (kind == "button") {
            const std::string action = args.word();
            if (action == "hold") virtualInput.pressButton(platform::InputSource::Script, name);
            else if (action == "down") virtualInput.tapButton(platform::InputSource::Script, name);
            else if (action == "up") virtualInput.releaseButton(platform::InputSource::Script, name);
            else throw ScriptError("expected hold, down or up, got '" + action + "'");
        } else if (kind == "key") {
            const platform::Key key = platform::keyFromName(name);
            if (key == platform::Key::Unknown) throw ScriptError("unknown key '" + name + "'");
            platform::Input& keyboard = platform::Input::current();
            const std::string action = args.word();
            if (action == "hold") {
                // Sends only the press; the release has to come from a later 'up'.
                keyboard.keyEvent(key, true);
            } else if (action == "down") {
                // Down and up before the same poll: pressed and released in one frame.
                keyboard.keyEvent(key, true);
                keyboard.keyEvent(key, false);
            } else if (action == "up") {
                keyboard.keyEvent(key, false);
            } else {
                throw ScriptError("expected hold, down or up, got '" + action + "'");
            }
        } else {
            throw ScriptError(
                "expected 'input axis NAME VALUE', 'input button NAME hold|down|up' or 'input key NAME hold|down|up'");
        }
        if (!args.atEnd()) throw ScriptError("unexpected text: " + args.rest());
    });
}

}  // namespace scenario
