/*
 * Registers a script command that forces two colliders to overlap, keeps them so, or releases
 * them, and runs frames until the physics has stepped often enough to notice. The arguments are
 * parsed completely before the world is looked at, then both colliders are resolved, and only then
 * is the overlap changed. Each action ends in runSteps, which counts steps on the physics world's
 * own counter instead of assuming a number of steps per frame. Every refusal is a ScriptError, so
 * a script stops at the command that could not do its work.
 */
#include "app/scenario/touch_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "app/scenario/runner.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace scenario {

namespace {

using platform::Collider;
using platform::GameObject;

// The object's collider (or one below it) that takes part in the physics: a trigger first when
// `trigger`, else a solid one first.
Collider* pick(const GameObject& o, bool trigger) {
    // The first simulated collider of the other sort, used only when the loop finds none of the
    // wanted sort.
    Collider* any = nullptr;
    for (Collider* c : o.getComponentsInChildren<Collider>()) {
        if (!c->isSimulated()) continue;
        if (c->isTrigger == trigger) return c;
        if (!any) any = c;
    }
    return any;
}

Collider* colliderAt(Runner& r, const std::string& path, bool trigger) {
    const platform::Value v = r.paths().resolve(path).value;
    platform::Object* o = v.kind() == platform::Value::Kind::Object ? v.asObject() : nullptr;
    if (auto* c = dynamic_cast<Collider*>(o)) {
        // A path that names a collider directly means that one: it is refused when not simulated,
        // never swapped for a neighbour, and `trigger` plays no part.
        if (!c->isSimulated()) throw ScriptError("'" + path + "' is not in the physics (disabled or inactive)");
        return c;
    }
    const GameObject* go = dynamic_cast<GameObject*>(o);
    // Any other component stands for the object that carries it, and the search goes on from
    // there.
    if (!go)
        if (auto* comp = dynamic_cast<platform::Component*>(o)) go = &comp->gameObject();
    if (!go) throw ScriptError("'" + path + "' is not a scene object or a collider");
    Collider* c = pick(*go, trigger);
    if (!c) throw ScriptError("'" + path + "' carries no collider in the physics");
    return c;
}

Collider* player(Runner& r) {
    // Tagged objects without a simulated collider are passed over, so the first one that has one
    // wins, not simply the first one tagged.
    for (const GameObject* o : r.world().findObjectsWithTag("Player"))
        if (Collider* c = pick(*o, false)) return c;
    throw ScriptError("no active object tagged \"Player\" has a collider: name the toucher with 'by PATH'");
}

// While a full-screen ad pauses the application, frames are held and bring no physics step.
void refuseWhileHeld(Runner& r, uint64_t stepsLeft, uint64_t steps) {
    if (!r.world().applicationPaused()) return;
    // The message tells how far the command got: with 5 steps asked for and 3 left it says "after
    // 2 of the steps", and nothing when none has passed.
    std::string when = stepsLeft == steps ? "" : " after " + std::to_string(steps - stepsLeft) + " of the steps";
    throw ScriptError("a full-screen ad holds the game" + when +
                      ": no physics step comes until it closes ('run' until it has closed first)");
}

// A day of physics steps: more in one command is a typing mistake.
constexpr uint64_t kMaxStays = static_cast<uint64_t>(24 * 60 * 60 / platform::Clock::kPhysicsStep + 0.5);

// Runs frames of the script's frame time until `steps` more physics steps have passed.
void runSteps(Runner& r, const platform::PhysicsWorld& physics, uint64_t steps) {
    refuseWhileHeld(r, steps, steps);
    const double scale = r.world().clock().timeScale;
    // Written as a negated comparison so that a NaN scale is refused too. It also keeps the
    // division below away from zero time per frame when the scale is 0.
    if (!(scale > 0)) throw ScriptError("time is stopped (time scale 0): no physics step would come");
    // Game time one frame brings: the frame time is capped first and scaled after.
    const double frame = std::min(r.frameTime(), platform::Clock::kMaximumDeltaTime) * scale;
    const double frames = std::ceil(static_cast<double>(steps) * platform::Clock::kPhysicsStep / frame);
    // Twice the estimate plus ten spare frames, so the loop ends even if steps stop coming. If 5
    // steps should take 10 frames, the limit is 30.
    const double limit = 2 * frames + 10;
    // An absolute count, so a frame that brings several steps counts in full; the loop may then
    // end past the target.
    const uint64_t target = physics.stepCount() + steps;
    for (double k = 0; physics.stepCount() < target; ++k) {
        // Asked again before each frame, because an ad can open during the frames run here. The
        // loop condition keeps the subtraction above zero.
        refuseWhileHeld(r, target - physics.stepCount(), steps);
        if (k > limit) throw ScriptError("the physics steps did not come (is time running?)");
        r.runFrames(1);
    }
}

}  // namespace

void addTouchCommand(Runner& runner) {
    runner.addCommand("touch", [](Runner& r, TextCursor& args) {
        const std::string usage = "expected touch PATH enter|stay N|exit [by PATH]";
        const std::string target = args.word();
        const std::string action = args.word();
        if (target.empty() || (action != "enter" && action != "stay" && action != "exit")) throw ScriptError(usage);
        uint64_t stays = 0;
        if (action == "stay") {
            const std::string n = args.word();
            const char* end = n.data() + n.size();
            const auto [ptr, ec] = std::from_chars(n.data(), end, stays);
            // The whole word must be digits: "3x" stops before its end, and "-1" does not parse as
            // an unsigned number.
            if (ec != std::errc() || ptr != end || stays == 0)
                throw ScriptError("expected a number of physics steps (1 or more), got '" + n + "'");
            if (stays > kMaxStays)
                throw ScriptError("at most " + std::to_string(kMaxStays) +
                                  " physics steps (a day) run at once, got " + n);
        }
        std::string by;
        if (!args.atEnd()) {
            if (args.word() != "by") throw ScriptError(usage);
            by = args.word();
            if (by.empty()) throw ScriptError(usage);
        }
        if (!args.atEnd()) throw ScriptError("unexpected text: " + args.rest());

        platform::PhysicsWorld* physics = platform::PhysicsWorld::of(r.world());
        if (!physics) throw ScriptError("'touch' needs a physics world, and this game has none");
        // The touched side prefers a trigger and the toucher a solid collider, so an object
        // carrying both sorts resolves by its role in the pair.
        Collider* touched = colliderAt(r, target, true);
        Collider* toucher = by.empty() ? player(r) : colliderAt(r, by, false);
        const std::string pair = platform::describeObject(touched) + " and " + platform::describeObject(toucher);

        if (action == "enter") {
            std::string why;
            // The overlap is forced before the step runs, since that step is the one to deliver
            // the enter.
            if (!physics->forceOverlap(*touched, *toucher, &why)) throw ScriptError(pair + " cannot touch: " + why);
            runSteps(r, *physics, 1);
        } else if (action == "stay") {
            // Staying does not start a touch; the pair must already be forced, with the same two
            // colliders resolved as at the enter.
            if (!physics->isOverlapForced(*touched, *toucher))
                throw ScriptError(pair + " are not touching: 'touch " + target + " enter' first");
            runSteps(r, *physics, stays);
        } else {
            if (!physics->releaseOverlap(*touched, *toucher))
                throw ScriptError(pair + " are not touching: nothing to exit");
            // The release alone is not enough: one more step has to pass for the exit to be
            // delivered.
            runSteps(r, *physics, 1);
        }
    });
}

}  // namespace scenario
