#pragma once
// The scenario runner's `touch` command: makes two colliders touch through the physics world's
// own trigger dispatch (a forced overlap), as if the player drove into a trigger.
//   touch PATH enter [by PATH]     the pair starts touching; runs frames until the physics step
//                                  that delivers onTriggerEnter has passed
//   touch PATH stay N [by PATH]    keeps it touching and runs frames until N more physics steps
//                                  have passed (one onTriggerStay each)
//   touch PATH exit [by PATH]      the pair stops touching; runs frames until the step that
//                                  delivers onTriggerExit has passed
// PATH names an object or a component carrying a collider (its trigger first, then any collider,
// on the object or below it); `by` defaults to the first active object tagged "Player" that has
// a collider (its solid collider first).

namespace scenario {
class Runner;
void addTouchCommand(Runner& runner);
}  // namespace scenario
