#pragma once
// The scenario runner's `input` command: feeds the virtual axes and buttons, and the keyboard,
// as a player would.
//   input axis NAME VALUE              e.g. input axis Vertical 1
//   input button NAME hold|down|up     hold: press and keep holding; down: a one-frame tap;
//                                      up: release
//   input key NAME hold|down|up        a keyboard key by its name (Escape, Space, A, F11...):
//                                      held, pressed and released within one frame, or released
// The change takes effect at the next frame's input poll.

namespace scenario {
class Runner;
void addInputCommand(Runner& runner);
}  // namespace scenario
