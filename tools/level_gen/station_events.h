#pragma once
// The mission stations a description can list under "events":
//   {"kind": "refinery", "leg": k, "before": m, "completeLevel": b}
//       a refinery filling bay on the road `before` metres short of leg k's end (default 22):
//       the "Park" zone, the filling marker, the tank, the gantry with its hose, the station
//       camera and an OilRefainery (a full tank ends the level unless completeLevel is false).
//   {"kind": "parkRefinery", ...}  the same bay with a "FuelPark" zone and an OilParkRefainery.
//   {"kind": "hookup", "leg": k, "before": m, "second": b}
//       a trailer standing on a siding right of the road, the "Attach" zone on the road beside
//       it, a look-alike truck per vehicle template reversing onto it, the cut-scene camera and
//       a TruckAttachHandler; the hookup takes the place of leg k's checkpoint in the chain
//       (its own checkpoint has no volume: the handler moves the chain on). With "second" it
//       hooks the second trailer: hidden until the level's first hookup starts, which it then
//       switches off so only one cut-scene runs.
//   {"kind": "parking", "leg": k, "before": m}
//       a parking bay on the road (TriggerParking: trigger, marking, scan light), the guard on a
//       path round the held truck (a stop of 2 s at its rear, the scan finished at its end) and
//       the gate across the road ahead of the bay.
// The stations' on-screen parts (fill buttons, fill bar, the driving controls they hide) are the
// HUD's; the gameplay scene wires them to each station with an override on the level content.

#include "tools/level_gen/level_events.h"

namespace level_gen {

void buildHookup(EventSite& site);
void buildParking(EventSite& site);
void buildRefinery(EventSite& site);
void buildParkRefinery(EventSite& site);

}  // namespace level_gen
