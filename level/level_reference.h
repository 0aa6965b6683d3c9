#pragma once
// LevelReference: how long a clean drive of the level takes and how long its route is, written by
// the level generator beside the LevelProperties so an autopilot can pace itself against it.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class LevelReference : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LevelReference>& t);

    float referenceTime = 0;  // seconds of game time: driving, station holds, cut-scenes, waits
    float routeLength = 0;    // metres from the start through every leg to the finish
};
