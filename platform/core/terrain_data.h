#pragma once
// TerrainData: a height grid for terrain colliders and terrain rendering, and the ground layers
// the terrain draws over it.
//
// The grid has `columns` samples along X and `rows` along Z, spread evenly over `size` metres:
// sample (x, z) lies at local (x * size.x / (columns - 1), height, z * size.z / (rows - 1)), so
// the terrain's corner is at its object's origin and it spreads over +X and +Z. A stored
// height h stands h * heightScale metres above the origin. Each grid cell is split into two
// triangles along the diagonal from (x + 1, z) to (x, z + 1), the split heightAt() and the
// physics use alike.
//
// Weights: optionally one Vec4 per sample (the layers' shares, in layer order, same indexing as
// heights()), painted by a content tool; a Terrain drawing with blendMode Weights uses them when
// it was given no weights of its own.
//
// Layers: at most kMaxLayers (what the terrain shader blends), each tiled every `tileSize`
// metres in world X and Z. A layer's texture is a render texture asset; the core only carries
// it. With none the terrain draws plain grass.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"
#include "platform/core/vec3.h"
#include "platform/core/vec4.h"

namespace platform {

struct TerrainNoise {
    uint64_t seed = 1;
    int octaves = 4;
    float frequency = 0.01f;  // cycles per metre of the first octave
    float persistence = 0.5f;  // amplitude factor from one octave to the next
};

// One ground layer. With the terrain's HeightAndSlope blend it covers the samples whose height
// (metres above the terrain's origin) and slope (degrees from flat) lie within its ranges.
struct TerrainLayer : Record {
    static void describe(RecordBuilder<TerrainLayer>& t);

    Ref<Object> texture;  // a Texture; null draws grass on the first layer, white on others
    Vec2 tileSize{700, 700};
    float minHeight = -100000;
    float maxHeight = 100000;
    float minSlope = 0;
    float maxSlope = 90;
};

class TerrainData final : public Object {
public:
    static constexpr int kMaxLayers = 4;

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

    const std::vector<TerrainLayer>& layers() const { return layers_; }
    // Refuses (returns false with `error`, keeping the layers it had) more than kMaxLayers.
    bool setLayers(std::vector<TerrainLayer> layers, std::string* error = nullptr);

    const std::vector<Vec4>& weights() const { return weights_; }
    // Refuses (returns false with `error`, keeping the weights it had) a count that is neither 0
    // nor columns * rows, or a weight that is not finite. A later setGrid() of another size
    // drops them.
    bool setWeights(std::vector<Vec4> weights, std::string* error = nullptr);

    // Bumped by every change of the grid, so colliders know to rebuild.
    uint64_t revision() const { return revision_; }
    // Bumped by every change of the layers or the weights.
    uint64_t layersRevision() const { return layersRevision_; }

private:
    void touch();

    int columns_ = 2;
    int rows_ = 2;
    Vec2 size_{1, 1};
    float heightScale_ = 1;
    std::vector<float> heights_;
    std::vector<TerrainLayer> layers_;
    std::vector<Vec4> weights_;
    uint64_t revision_ = 1;
    uint64_t layersRevision_ = 1;
    mutable bool rangeKnown_ = false;
    mutable float min_ = 0, max_ = 0;
};

}  // namespace platform
