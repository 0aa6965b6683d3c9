#pragma once
// The scenario runner's `crash` command: the process dies of SIGABRT on the spot, as a failed
// check or an uncaught exception would make it, so that the crash report can be tried end to
// end. Only scripts have it; the game has no other way to do this on purpose.
//   crash

namespace scenario {
class Runner;

void addCrashCommand(Runner& runner);
}  // namespace scenario
