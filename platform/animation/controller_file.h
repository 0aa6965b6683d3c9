#pragma once
// Animator controller files: reading, checking and the "animator" asset kind.
//
// {
//   "parameters": [{"name": "Open", "type": "bool", "default": false},     // bool, int, float, trigger
//                  {"name": "Slam", "type": "trigger"}],
//   "clips": {
//     "Opening": {
//       "length": 1.0,                                        // optional: the last key or event
//       "tracks": [{"path": "Bar", "property": "localRotation",   // localPosition, localRotation
//                   "keys": [{"time": 0, "value": [0, 0, 0]},   //   (Euler degrees), localScale,
//                            {"time": 1, "value": [0, 0, 80]}]}],  //   active (true/false, steps)
//       "events": [{"time": 1.0, "op": "OnGateOpened", "arg": 2}]  // arg: int, number or string
//     }
//   },
//   "states": [{"name": "Closed"},                             // a state without a clip holds still
//              {"name": "Opening", "clip": "Opening", "speed": 1, "loop": false}],
//   "defaultState": "Closed",                                  // optional: the first state
//   "transitions": [
//     {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open", "mode": "true"}]},
//     {"from": "Opening", "to": "Closed", "exitTime": 1.0, "duration": 0.25},
//     {"from": "any", "to": "Closed", "conditions": [{"parameter": "Slam"}]}
//   ]
// }
//
// Condition modes: bool "true"/"false"; int and float "greater", "less", "equals", "notEquals"
// with a "value"; a trigger takes no mode. A track path is relative to the animator's object
// ("" for the object itself); whether the child exists is only known when the clip plays.

#include <string>

#include "platform/animation/animator_controller.h"

namespace platform {

class ContentFiles;
class JsonNode;

// Reads and checks a controller file completely; throws SceneError naming the file and the JSON
// path of the first fault. Safe on a loader thread.
AnimatorControllerData parseAnimatorController(ContentFiles& files, const std::string& path);
AnimatorControllerData parseAnimatorController(const JsonNode& root, const std::string& file);

// The controller of a file, parsed once per content folder and kept for the life of the program.
// Main thread; throws SceneError.
AnimatorController* loadAnimatorController(ContentFiles& files, const std::string& path);

// Registers the "animator" asset kind (done by registerAnimationTypes).
void registerAnimatorAssetKind();

}  // namespace platform
