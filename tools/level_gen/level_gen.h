#pragma once
// Expands the compact mission descriptions (content/levels/missions.json) into the prefab of
// every mission content group (prefabs/levels/missions.json). A description gives the start, the
// route as legs (turn, then drive), the coins per leg, the legs with a pond or a fail pit beside
// them and the parking cones before the finish; the expansion lays the road, the checkpoint
// chain, the coins, the hazards and the finish out along it. Same input, same bytes out.

#include <stdexcept>
#include <string>

class LevelGenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace level_gen {
class TerrainGround;
}

// The prefab text for a description's text; `source` names it in messages. Every object stands
// on `ground` (without it, on flat ground at height 0).
std::string expandMissions(const std::string& descriptionText, const std::string& source,
                           const level_gen::TerrainGround& ground);
std::string expandMissions(const std::string& descriptionText, const std::string& source);

// content/levels/routes.json: every level's route (start, leg ends, finish), road width, station
// pads and flight legs, one level a line. It needs no terrain: the terrain is made from it.
std::string missionRoutes(const std::string& descriptionText, const std::string& source);

// Every level as a full description (the compact lines planned), as a JSON list.
std::string resolvedMissions(const std::string& descriptionText, const std::string& source);
