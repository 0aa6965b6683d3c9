#pragma once
// The scenario runner's `input` command: feeds the virtual axes and buttons as a player would.
//   input axis NAME VALUE              e.g. input axis Vertical 1
//   input button NAME hold|down|up     hold: press and keep holding; down: a one-frame tap;
//                                      up: release
// The change takes effect at the next frame's input poll.

namespace scenario {
class Runner;
void addInputCommand(Runner& runner);
}  // namespace scenario
