#pragma once
// WorldTerrain: the world's heightfield and its ground-layer weights, made from the world
// description and the level routes. 257 x 257 samples, 4 m apart, the corner at (-512, -512).
//
// The road bed is the base terrain low-pass filtered (and scaled so that its grade stays
// under the description's limit): a function of position only, so roads that cross agree.
// Within width/2 + 3 m of a route or track the ground is the bed, blended back to the natural
// ground over 15 m; pads and landmark sites are flat. The lake basin and the cliffs keep 25 m
// from every road edge: their depth fades out where a road comes close.

#include <array>
#include <string>
#include <vector>

#include "tools/world_gen/world_description.h"

namespace world_gen {

class WorldTerrain {
public:
    static constexpr int kSamples = 257;
    static constexpr double kCell = 4;
    static constexpr double kBlend = 15;         // from the road bed back to the natural ground
    static constexpr double kBedMargin = 3;      // flat beyond the road's edge
    static constexpr double kHazardGap = 25;     // water and drops from any road edge

    WorldTerrain(const World& world, const Routes& routes);

    // On the triangles the engine uses (the split from (x + 1, z) to (x, z + 1)).
    double heightAt(double x, double z) const;
    // The road bed's height: the same for every road at a place.
    double bedHeight(double x, double z) const;
    // 0 where a hazard may not be (near a road edge), 1 where it may.
    double hazardRoom(P2 p) const;
    // The distance from `p` to the nearest road edge: level routes, the paved road and tracks.
    double roadGap(P2 p) const;

    // The lake as made (radius 0 when it had no room).
    double lakeRadius() const { return lakeRadius_; }
    double waterLevel() const { return waterLevel_; }
    bool inLake(P2 p, double margin) const;

    double sample(int x, int z) const { return heights_[static_cast<size_t>(z) * kSamples + x]; }
    const std::array<double, 4>& weights(int x, int z) const { return weights_[static_cast<size_t>(z) * kSamples + x]; }

    // The terrain asset: heights and weights one grid row per line.
    std::string assetText() const;

private:
    double natural(int x, int z) const;
    double bedSample(int x, int z) const { return bed_[static_cast<size_t>(z) * kSamples + x]; }
    void buildBase(const World& world);
    void buildBed(const World& world);
    void carve(const World& world);
    void paint(const World& world);

    const Routes& routes_;
    const World& world_;
    std::vector<double> base_, bed_, heights_;
    std::vector<double> roadDist_;  // per sample: the nearest road edge (levels, paved, tracks)
    std::vector<double> trackDist_;  // per sample: the nearest dirt edge (levels and tracks)
    std::vector<std::array<double, 4>> weights_;
    double lakeRadius_ = 0, waterLevel_ = 0;
};

// Deterministic value noise in -1..1 (fractal, `octaves` layers).
double fractalNoise(unsigned long long seed, double x, double z, int octaves, double frequency, double persistence);

}  // namespace world_gen
