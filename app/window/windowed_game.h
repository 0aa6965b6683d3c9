#pragma once
// The game in a window: the window with its ES 3.0 context, the game session drawing into
// it, and the loop (events, frames, the UI over the picture, present, screenshots).

#include <ostream>
#include <string>

#include "app/game/options.h"

namespace scenario {
struct Script;
}

// Exit code when no window or no OpenGL ES 3.0 context could be made (no display, say).
constexpr int kNoWindowExitCode = 3;

// Runs until the window closes, Application::Quit() is called, --seconds have passed or the
// --screenshot is written; with a `script`, until the script ends (its result is the exit code).
// Returns the process exit code; kNoWindowExitCode, with the reason in `whyNoWindow` and nothing
// printed, when no window opens, before anything else has started.
int runWindowed(const Options& options, std::ostream& out, std::ostream& err, std::string& whyNoWindow,
                const scenario::Script* script = nullptr);
