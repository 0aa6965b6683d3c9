/*
 * Turns a path into a tap on a UI control. The handler resolves the path to an object, picks the
 * control on it, brings the layout up to date and aims at the centre of the control's rect. It
 * then sends a pointer down and a pointer up through the game's input, running one frame after
 * each. Its own error checks all come before the first pointer event, so a rejected line leaves no
 * touch held down.
 */
#include "app/scenario/press_command.h"

#include <sstream>

#include "app/scenario/runner.h"
#include "platform/core/field_traits.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace scenario {

namespace {

// The button a path names, else the first control on its object that takes presses.
platform::Component* controlOf(platform::Object* o) {
    if (auto* b = platform::convertRef<platform::Button>(o)) return b;
    platform::GameObject* object = platform::convertRef<platform::GameObject>(o);
    if (!object) return nullptr;
    // Components are tried in the object's own order, so of two controls on one object the first
    // wins. Destroyed ones still in the list are passed over.
    for (const auto& c : object->components()) {
        auto* t = dynamic_cast<platform::PointerTarget*>(c.get());
        if (t && t->acceptsPress() && !c->isDestroyed()) return c.get();
    }
    return nullptr;
}

std::string where(platform::Vec2 p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

}  // namespace

void addPressCommand(Runner& runner) {
    runner.addCommand("press", [](Runner& r, TextCursor& args) {
        if (args.atEnd()) throw ScriptError("expected 'press PATH'");
        const std::string path = args.wordOrQuoted();
        if (!args.atEnd()) throw ScriptError("unexpected text: " + args.rest());
        platform::UISystem* ui = platform::UISystem::of(r.world());
        if (!ui) throw ScriptError("'press' needs the UI system, and the game has none");

        const platform::Value v = r.paths().resolve(path).value;
        platform::Object* named = v.kind() == platform::Value::Kind::Object ? v.asObject() : nullptr;
        if (!named) throw ScriptError("'" + path + "' is not a button or an object");
        platform::Component* control = controlOf(named);
        if (!control) throw ScriptError("'" + path + "' has no Button");
        if (!control->gameObject().activeInHierarchy())
            throw ScriptError("'" + path + "' is not active: there is nothing on screen to press");

        // Layout controllers (grids, safe areas) may not have run since the scene was built.
        ui->updateLayout();
        const platform::ElementLayout l = platform::layoutOf(control->gameObject());
        if (!l.valid()) throw ScriptError("'" + path + "' is not on an enabled canvas");
        // The rect is in the element's local space, while hit testing and pointer events take
        // screen positions.
        const platform::Vec2 at = l.localToScreen(l.rect.center());

        std::string note = "press " + path + " at " + where(at);
        platform::Component* taker = ui->pressableAt(at);
        // A covered control is not an error: the log note names what is in the way, and the touch
        // still goes to the same point.
        if (taker != control) {
            const platform::Graphic* hit = ui->hitTest(at);
            note += hit ? ": covered by " + platform::describeObject(hit) : ": nothing there takes pointers";
        }
        platform::log::info(note);

        platform::Input& input = ui->input();
        input.pointerEvent(kPressPointerId, at, true);
        r.runFrames(1);
        // The same id and position as the touch down, so the two events form one tap that does not
        // move.
        input.pointerEvent(kPressPointerId, at, false);
        r.runFrames(1);
    });
}

}  // namespace scenario
