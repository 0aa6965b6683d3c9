#pragma once
// Terrain: draws a TerrainData heightfield (its corner at the object's origin, spreading over
// +X and +Z; see terrain_data.h) with the data's ground layers (up to four, each a Texture
// tiled every `tileSize` metres in world X and Z; plain grass when the data has none).
//
// Layers blend per grid sample. With blendMode HeightAndSlope a layer covers the samples whose
// height (metres above the object) lies in minHeight..maxHeight and whose slope (degrees from
// flat) lies in minSlope..maxSlope, fading over `heightBlend` metres and `slopeBlend` degrees
// at each edge; where no layer covers a sample the first one shows. With blendMode Weights the
// weights come from setWeights() (one Vec4 per sample), or,
// when it was given none, from the TerrainData's own weights (a terrain asset's "weights"). Material slot 0 tints the layers.
//
// The mesh is built in chunks of 32 x 32 cells (culled one by one), again whenever the
// TerrainData, the layers or the weights change.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/field_traits.h"
#include "platform/core/ref.h"
#include "platform/core/terrain_data.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"
#include "platform/core/vec4.h"
#include "platform/render/render_item.h"
#include "platform/render/renderer.h"

namespace platform {

class GameObject;
class Mesh;
class World;

CC_ENUM(TerrainBlend, HeightAndSlope, Weights)

class Terrain : public Renderer {
public:
    static void describe(TypeBuilder<Terrain>& t);

    static constexpr int kChunkCells = 32;

    Ref<TerrainData> terrainData;
    TerrainBlend blendMode = TerrainBlend::HeightAndSlope;
    float heightBlend = 4;
    float slopeBlend = 6;
    bool castShadows = false;
    bool receiveShadows = true;

    void setWeights(std::vector<Vec4> weights);
    const std::vector<Vec4>& weights() const { return weights_; }
    // The layer weights of grid sample (x, z) as drawn (summing to 1).
    Vec4 sampleWeights(int x, int z) const;
    // Chunks of the current mesh (building it if needed).
    int chunkCount() const;
    const Mesh* chunkMesh(int index) const;

    Bounds bounds() const override;
    void collect(const RenderView& view, std::vector<RenderItem>& out) const override;

    ~Terrain() override;

private:
    void rebuildIfNeeded() const;
    uint64_t settingsHash() const;

    std::vector<Vec4> weights_;
    uint64_t weightsRevision_ = 0;
    struct Chunk {
        std::unique_ptr<Mesh> mesh;
        TerrainLayers layers;  // what its draw blends
    };
    mutable std::vector<Chunk> chunks_;
    mutable const TerrainData* builtData_ = nullptr;
    mutable uint64_t builtRevision_ = 0, builtLayers_ = 0, builtSettings_ = 0, builtWeights_ = 0;
};

// A terrain object at `position` drawing `data` and its layers (scenery code adds a collider).
GameObject* createTerrain(World& world, TerrainData* data, Vec3 position, std::string name = "Terrain");
// The same in World::current().
GameObject* createTerrain(TerrainData* data, Vec3 position);

}  // namespace platform
