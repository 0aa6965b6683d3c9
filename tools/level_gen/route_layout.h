#pragma once
// The shape of a level's route as the world generator and the planner see it: the leg ends, the
// flat pads its stations stand on, the straights fit for flight, and the checks that keep a
// route clear of itself.

#include <array>
#include <vector>

#include "tools/level_gen/json_parts.h"

namespace level_gen {

using Pad = std::array<double, 3>;  // x, z, radius

// [0] the start, [k + 1] the end of leg k, headed along leg k. `start` is [x, z, heading],
// `legs` [[turn, length], ...], both already checked.
std::vector<Pose> walkLegs(const Json& start, const Json& legs);

// The flat pad of every station the description's "events" list (refinery and park-refinery
// bays, parking bays, hookup sidings).
std::vector<Pad> stationPads(const Json& description, const std::vector<Pose>& ends);

// The legs at least kFlightLength long that carry no event.
std::vector<int> flightLegs(const Json& description, const std::vector<Pose>& ends);

// The closest two legs that are not neighbours come (an empty route: a large number), and
// which legs they are.
struct Closest {
    double distance = 1e9;
    int a = -1, b = -1;
};
Closest closestLegs(const std::vector<Pose>& ends);

double routeLength(const std::vector<Pose>& ends);

}  // namespace level_gen
