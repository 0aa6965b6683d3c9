#pragma once
// Chooses the route of a compact level line, e.g.
//     {"legs": 5, "events": ["landslide", {"kind": "photo", "leg": 1}], "ground": 2, "hazards": 2}
// and writes it out as a full level description (start, legs, coins, hazards, events, ...).
// The choice is a function of the seed, the level number and the places the levels before it
// took: the same file always gives the same routes. Later levels get longer legs and narrower
// roads; "ground" (0 centre .. 3 rim, by default rising with the level) says how far out on the
// map the route runs, where the world is hillier.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/level_gen/json_parts.h"
#include "tools/level_gen/level_events.h"

namespace level_gen {

// Where a level stands on the map, for keeping the next ones clear of it.
struct LevelFootprint {
    double startX = 0, startZ = 0, finishX = 0, finishZ = 0;
    std::vector<std::array<double, 3>> pads;  // x, z, radius of each station's flat pad
};

// The metres a level's start and finish keep from another level's start, finish and pads.
constexpr double kLevelClearance = 45;
// A leg at least this long with no event on it is a straight fit for take-off and landing.
constexpr double kFlightLength = 140;
// Route points keep this far inside the map's edge (the terrain spans -512..512).
constexpr double kRouteHalf = 445;

using Fail = std::function<void(const std::string& where, const std::string& what)>;

// A round place on the map no route may run through (a landmark of the world): x, z, radius.
using KeepOut = std::array<double, 3>;

// The first keep-out the road of `ends` (this wide) runs into, or none.
const KeepOut* blockedBy(const std::vector<Pose>& ends, double width, const std::vector<KeepOut>& keepOut);

// The full description of the compact line `line` of level number `level` (its JSON pointer
// `where`), kept clear of `others` and of `keepOut`. `fail` throws.
Json planCompactLevel(const Json& line, int level, uint64_t seed, const std::vector<LevelFootprint>& others,
                      const std::vector<KeepOut>& keepOut, const std::string& where, const Fail& fail);

// True for a compact line ("legs" a count rather than a list).
bool isCompact(const Json& line);

}  // namespace level_gen
