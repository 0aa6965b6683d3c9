#include "app/autopilot/autopilot_session.h"

#include <chrono>
#include <limits>

#include "app/autopilot/autopilot.h"
#include "app/game/options.h"
#include "app/game/session.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_error.h"
#include "progress/prefs_manager.h"

namespace autopilot {

int runHeadless(GameSession& session, const Options& options, std::ostream& out) {
    const auto started = std::chrono::steady_clock::now();
    try {
        session.loadFirstScene();
    } catch (const platform::SceneError& e) {
        out << "autopilot: the level did not load: " << e.what() << "\n";
        return 1;
    }
    const auto loaded = std::chrono::steady_clock::now();
    // Nobody looks at a headless run's picture: drawing it (one frame in 30 for scripts, and
    // the first frame's textures) would cost more than the play itself. The renderer only
    // draws; the game never waits on it.
    session.world().setDrawInterval(std::numeric_limits<int>::max());
    session.world().removeSubsystem(&session.render());
    Autopilot pilot(session.world(), session.ui(), options.autopilotLimit);
    constexpr double kFrame = 1.0 / 60.0;
    // A frozen game counts no game time: past this much of the virtual real clock the run
    // ends whatever the autopilot thinks.
    const double realLimit = 4 * (options.autopilotLimit ? *options.autopilotLimit : Autopilot::kDefaultLimit) + 120;
    long frames = 0;
    while (!pilot.outcome().done() && frames * kFrame < realLimit) {
        session.world().runFrame(kFrame);
        ++frames;
    }
    session.world().addSubsystem(&session.render());
    Outcome outcome = pilot.outcome();
    if (!outcome.done()) outcome.gaveUp = true;
    const auto ended = std::chrono::steady_clock::now();
    const double load = std::chrono::duration<double>(loaded - started).count();
    const double play = std::chrono::duration<double>(ended - loaded).count();
    // How much faster than real time it played, the load left out and counted in.
    const double game = frames * kFrame;
    platform::log::info("autopilot: " + std::to_string(frames) + " frames (" + std::to_string(game) + " s) in " +
                        std::to_string(play) + " s of wall time after a load of " + std::to_string(load) + " s: " +
                        std::to_string(play > 0 ? game / play : 0) + "x real time, " +
                        std::to_string(game / (play + load)) + "x with the load");
    out << outcomeLine(PrefsManager::GetCurrentLevel(), PrefsManager::GetLevelMode(), outcome) << "\n";
    return outcome.finished ? 0 : 1;
}

}  // namespace autopilot
