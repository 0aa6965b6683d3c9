#pragma once
// The --autopilot run: the chosen level from the start-up scene on, driven by the autopilot
// until it finishes or gives up, then one line on standard output.

#include <ostream>

struct Options;
class GameSession;

namespace autopilot {

// Headless, frame after frame of 1/60 s as fast as they go. 0 finished, 1 not (or the scenes
// did not load).
int runHeadless(GameSession& session, const Options& options, std::ostream& out);

}  // namespace autopilot
