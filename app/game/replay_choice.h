#pragma once
// The run a --replay log asks for: checked against this build and content before anything is
// opened, then written into the options (its level, series, vehicle, mode and seed).

#include <string>

#include "app/game/options.h"

enum class ReplayChoice { Fine, Refused };

// Refused: `error` names the file and everything that differs (or why it cannot be read).
// Level options given beside --replay must match the log's.
ReplayChoice applyReplayLog(Options& options, std::string& error);
