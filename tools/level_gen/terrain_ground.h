#pragma once
// The ground the mission objects stand on: a terrain asset (platform/physics/terrain_asset.h's
// format) laid out centred on the world origin, sampled exactly as the game's terrain collider
// and renderer sample it.

#include <memory>
#include <string>

namespace platform {
class TerrainData;
}

namespace level_gen {

class TerrainGround {
public:
    TerrainGround();  // flat ground at height 0
    ~TerrainGround();
    TerrainGround(TerrainGround&&) noexcept;
    TerrainGround& operator=(TerrainGround&&) noexcept;

    // The asset's text; `source` names it in messages. Throws LevelGenError for a bad asset.
    static TerrainGround fromAsset(const std::string& text, const std::string& source);

    // Metres above y = 0 at world (x, z); outside the grid the edge height holds.
    double height(double x, double z) const;

private:
    std::unique_ptr<platform::TerrainData> data_;
    double cornerX_ = 0, cornerZ_ = 0;
};

}  // namespace level_gen
