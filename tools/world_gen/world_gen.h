#pragma once
// world_gen: the offroad world of the gameplay scene, from the world description and the
// level routes. The same inputs give the same bytes.

#include <string>

namespace world_gen {

struct WorldFiles {
    std::string terrain;       // terrains/offroad.json
    std::string world;         // prefabs/world/world.json
    std::string environments;  // prefabs/world/environments.json
    std::string freeDrive;     // prefabs/world/free_drive.json
};

// Throws WorldGenError "<file>: <json pointer>: <message>" for what it refuses.
WorldFiles expandWorld(const std::string& worldText, const std::string& worldSource, const std::string& routesText,
                       const std::string& routesSource);

// Where each file goes below the content folder, in WorldFiles order.
extern const char* const kWorldOutputs[4];

}  // namespace world_gen
