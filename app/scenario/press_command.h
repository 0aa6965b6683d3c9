#pragma once
// The scenario runner's `press` command: taps a UI control as a player's finger would.
//   press PATH      PATH names a Button, or an object carrying one (or another control that
//                   takes presses: a hold button, a slider, ...)
// A touch goes down at the centre of the control's screen rect, stays for one frame and is
// lifted in the next, through the same pointer routing as real touches: whatever is topmost
// at that point gets the press, and a button that is not interactable does nothing. Runs the
// two frames.

namespace scenario {
class Runner;

// The touch the command presses with; no real finger gets an id this high.
inline constexpr int kPressPointerId = 4242;

void addPressCommand(Runner& runner);
}  // namespace scenario
