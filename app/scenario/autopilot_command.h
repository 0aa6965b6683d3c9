#pragma once
// The scenario runner's `autopilot` command: lets the autopilot play the running level.
//   autopilot on [SECONDS]   it drives from the next frame on, through the player's inputs,
//                            until the level is finished (it then stops on the results) or it
//                            gives up after SECONDS of game time (default: twice the level's
//                            reference time)
//   autopilot off            it lets go of every input and stops
//   autopilot expect finished|not-finished
//                            checks how it went so far
// Its outcome line ("autopilot: level 1 series 0 finished: ...") goes to the log when it stops.

namespace scenario {
class Runner;
void addAutopilotCommand(Runner& runner);
}  // namespace scenario
