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

// The prefab text for a description's text; `source` names it in messages.
std::string expandMissions(const std::string& descriptionText, const std::string& source);
