/*
 * Loads the log, builds the header this run would have and compares the two. On a match the
 * recorded values replace those in the options, a given --seed or --size included; on a refusal
 * the options stay untouched.
 */
#include "app/game/replay_choice.h"

#include <exception>

#include "app/game/session.h"
#include "app/replay/input_log.h"
#include "app/replay/run_identity.h"

ReplayChoice applyReplayLog(Options& options, std::string& error) {
    replay::InputLog log;
    try {
        log = replay::InputLog::load(options.replay);
    } catch (const std::exception& e) {
        error = e.what();
        return ReplayChoice::Refused;
    }
    const replay::InputLogHeader& recorded = log.header;
    // Starting from a copy makes every field not set below count as equal. With level 4 recorded,
    // --level 5 is a mismatch, while leaving --level out matches on that field.
    replay::InputLogHeader here = recorded;
    here.build = replay::buildId();
    try {
        here.content = replay::contentId(GameSession::contentDir(options));
    } catch (const std::exception& e) {
        error = e.what();
        return ReplayChoice::Refused;
    }
    if (options.level) here.level = *options.level;
    if (options.series) here.series = *options.series;
    if (options.vehicle) here.vehicle = *options.vehicle;
    if (options.mode) here.mode = *options.mode;
    const std::string differs = replay::headerMismatch(recorded, here);
    if (!differs.empty()) {
        error = options.replay + ": refused, the log is of another run: " + differs;
        return ReplayChoice::Refused;
    }
    options.level = recorded.level;
    options.series = recorded.series;
    options.vehicle = recorded.vehicle;
    options.mode = recorded.mode;
    options.seed = recorded.seed;
    // Pointers land where they did on a screen of the recorded size.
    options.width = recorded.screenWidth;
    options.height = recorded.screenHeight;
    return ReplayChoice::Fine;
}
