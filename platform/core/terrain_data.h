#pragma once
// TerrainData: a height grid for terrain colliders and (later) terrain rendering.
//
// The grid has `columns` samples along X and `rows` along Z, spread evenly over `size` metres:
// sample (x, z) lies at local (x * size.x / (columns - 1), height, z * size.z / (rows - 1)), so
// the terrain's corner is at its object's origin and it spreads over +X and +Z. A stored
// height h stands h * heightScale metres above the origin. Each grid cell is split into two
// triangles along the diagonal from (x + 1, z) to (x, z + 1), the split heightAt() and the
// physics use alike.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"
#include "platform/core/vec3.h"

namespace platform {

struct TerrainNoise {
    uint64_t seed = 1;
    int octaves = 4;
    float frequency = 0.01f;  // cycles per metre of the first octave
    float persistence = 0.5f;  // amplitude factor from one octave to the next
};

class TerrainData final : public Object {
public:
    static void describe(TypeBuilder<TerrainData>& t);

    TerrainData();
    // A flat grid (every height 0).
    TerrainData(int columns, int rows, Vec2 size, float heightScale);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    Vec2 size() const { return size_; }
    float heightScale() const { return heightScale_; }
    // Raw heights, row by row along Z, X fastest: heights()[z * columns() + x].
    const std::vector<float>& heights() const { return heights_; }

    // Refuses (returns false with `error`) a grid under 2 x 2, a height count that is not
    // columns * rows, or sizes and heights that are not finite and positive.
    bool setGrid(int columns, int rows, std::vector<float> heights, std::string* error = nullptr);
    bool setSize(Vec2 size, std::string* error = nullptr);
    bool setHeightScale(float heightScale, std::string* error = nullptr);
    // Fills the grid with fractal value noise in 0..1, the same for the same seed.
    void generateNoise(const TerrainNoise& noise);

    // The height in metres of sample (x, z), indices clamped to the grid.
    float sampleHeight(int x, int z) const;
    // The surface height in metres at local (x, z), on the triangles; clamped to the grid.
    float heightAt(float x, float z) const;
    // The unit surface normal at local (x, z).
    Vec3 normalAt(float x, float z) const;
    float minHeight() const;  // metres
    float maxHeight() const;

    // Bumped by every change, so colliders know to rebuild.
    uint64_t revision() const { return revision_; }

private:
    void touch();

    int columns_ = 2;
    int rows_ = 2;
    Vec2 size_{1, 1};
    float heightScale_ = 1;
    std::vector<float> heights_;
    uint64_t revision_ = 1;
    mutable bool rangeKnown_ = false;
    mutable float min_ = 0, max_ = 0;
};

}  // namespace platform
