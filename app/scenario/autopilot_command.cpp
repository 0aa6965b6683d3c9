/*
 * Adds a script command that starts, stops and checks a pilot playing the level. Its calls share
 * one state object, which owns the pilot and a small subsystem that looks at the pilot's outcome
 * at the end of each frame. Starting again replaces the pilot before it.
 */
#include "app/scenario/autopilot_command.h"

#include <cmath>
#include <memory>

#include "app/autopilot/autopilot.h"
#include "app/scenario/runner.h"
#include "platform/core/log.h"
#include "platform/ui/ui_system.h"
#include "progress/prefs_manager.h"

namespace scenario {

namespace {

// The outcome line goes to the log once, when the pilot stops or is switched off.
class PilotFrame : public platform::FrameSubsystem {
public:
    explicit PilotFrame(autopilot::Autopilot& pilot) : pilot_(pilot) {}
    void endFrame() override {
        // The outcome is looked at again each frame, so reported_ keeps a finished pilot from
        // being logged twice.
        if (reported_ || !pilot_.outcome().done()) return;
        reported_ = true;
        platform::log::info(autopilot::outcomeLine(PrefsManager::GetCurrentLevel(), PrefsManager::GetLevelMode(),
                                                   pilot_.outcome()));
    }

private:
    autopilot::Autopilot& pilot_;
    bool reported_ = false;
};

struct Pilot {
    std::unique_ptr<autopilot::Autopilot> pilot;
    std::unique_ptr<PilotFrame> reporter;
    platform::World* world = nullptr;
    void stop() {
        // The world was given a bare pointer to the reporter, so it must drop it before the
        // reporter dies; the reporter refers to the pilot and so goes before it. With nothing
        // running this does nothing.
        if (reporter) world->removeSubsystem(reporter.get());
        reporter.reset();
        pilot.reset();
    }
    ~Pilot() { stop(); }
};

}  // namespace

void addAutopilotCommand(Runner& runner) {
    // The callback holds this pointer, so the pilot lives on between script lines and is stopped
    // when the last copy of the callback goes.
    auto state = std::make_shared<Pilot>();
    runner.addCommand("autopilot", [state](Runner& r, TextCursor& args) {
        const std::string what = args.word();
        if (what == "on") {
            std::optional<double> limit;
            if (!args.atEnd()) {
                const platform::Value v = r.paths().parseValue(args.rest());
                if (!v.isNumber() || !std::isfinite(v.asFloat()) || v.asFloat() <= 0)
                    throw ScriptError("'autopilot on' takes a number of seconds above 0");
                limit = v.asFloat();
            }
            platform::UISystem* ui = platform::UISystem::of(r.world());
            if (!ui) throw ScriptError("'autopilot' needs the UI system, and the game has none");
            // The limit and the UI system are checked above, so a refused 'autopilot on' leaves a
            // running pilot as it was.
            state->stop();
            state->world = &r.world();
            state->pilot = std::make_unique<autopilot::Autopilot>(r.world(), *ui, limit);
            state->reporter = std::make_unique<PilotFrame>(*state->pilot);
            r.world().addSubsystem(state->reporter.get());
        } else if (what == "off") {
            if (!args.atEnd()) throw ScriptError("unexpected text: " + args.rest());
            if (state->pilot) platform::log::info("autopilot: off");
            state->stop();
        } else if (what == "expect") {
            const std::string want = args.word();
            if (want != "finished" && want != "not-finished")
                throw ScriptError("expected 'autopilot expect finished' or 'autopilot expect not-finished'");
            if (!state->pilot) throw ScriptError("'autopilot expect' needs 'autopilot on' first");
            const bool finished = state->pilot->outcome().finished;
            // For 'expect not-finished' with a finished pilot, true != false holds and the check
            // fails.
            if (finished != (want == "finished"))
                r.fail(std::string("the autopilot is ") + (finished ? "finished" : activityName(state->pilot->activity())));
        } else {
            throw ScriptError("expected 'autopilot on', 'autopilot off' or 'autopilot expect ...'");
        }
    });
}

}  // namespace scenario
