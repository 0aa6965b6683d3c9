#pragma once
// The mission stations a description can list under "events":
//   {"kind": "refinery", "leg": k, "before": m, "completeLevel": b}
//       a refinery filling bay on the road `before` metres short of leg k's end (default 22):
//       the "Park" zone, the filling marker, the tank, the gantry with its hose, the station
//       camera and an OilRefainery (a full tank ends the level unless completeLevel is false).
//   {"kind": "parkRefinery", ...}  the same bay with a "FuelPark" zone and an OilParkRefainery.
// The stations' on-screen parts (fill buttons, fill bar, the driving controls they hide) are the
// HUD's; the gameplay scene wires them to each station with an override on the level content.

#include "tools/level_gen/level_events.h"

namespace level_gen {

void buildRefinery(EventSite& site);
void buildParkRefinery(EventSite& site);

}  // namespace level_gen
