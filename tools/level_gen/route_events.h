#pragma once
// The route events a mission description may list: the landslide warning and its falling rocks,
// the boom gate, the photo moment, the passenger pick-up and drop-off, the bend signs and the
// dropped evidence (route_events.cpp), the chase and the race (route_characters.cpp). Each
// builder checks its own keys and places its objects beside (or across) the road of its leg.

#include "tools/level_gen/level_events.h"

namespace level_gen {

// {"kind": "landslide", "leg": k, "at": metres into the leg (15), "rocks": 2..12 (6)}:
// the warning volume at "at", the rockfall 25 m further on under a cliff to the right.
void buildLandslide(EventSite& site);
// {"kind": "gate", "leg": k, "at": metres (30)}: a boom across the road at "at" that swings up
// when the truck reaches the sensor 14 m before it.
void buildGate(EventSite& site);
// {"kind": "photo", "leg": k, "at": metres (30)}: the photo volume across the road at "at" and
// the photographer's camera beside the road further on, looking back at it.
void buildPhoto(EventSite& site);
// {"kind": "pickup", "leg": k, "at": metres (35), "dropLeg": a later leg (last), "dropAt":
// metres (30)}: the passenger waits at the pick-up zone; the drop-off zone appears once aboard.
void buildPickup(EventSite& site);
// {"kind": "proof", "leg": k, "at": metres (40)}: evidence tagged "Proof" off the right of the
// road at "at", and an arrow on a post near the leg's start that turns to it.
void buildProof(EventSite& site);
// {"kind": "race", "leg": 0, "speed": m/s (9), "rival": name ("Rival")}: a rival truck starts
// beside the player and drives the route by waypoints to the finish; the standings show both.
void buildRace(EventSite& site);
// {"kind": "arrows", "leg": k}: a chevron board on the outside of the bend at the end of leg k,
// facing the oncoming truck, its arrows scrolling into the turn.
void buildArrows(EventSite& site);
// {"kind": "chase", "leg": k, "speed": m/s (7)}: a thief tagged "Enemy" runs from 20 m into the
// leg over the later legs' ends to his hideout past the finish, an arrow at the roadside turns
// to follow him, and two policemen tagged "Police" run to block the road at the hideout.
void buildChase(EventSite& site);

}  // namespace level_gen
