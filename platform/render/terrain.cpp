/*
 * Builds a heightfield's drawable chunks lazily and hands them to the renderer as one item each.
 * Anything that needs the chunks goes through rebuildIfNeeded(), which compares the data, its
 * revisions, the blend settings and the weights with those of the last build, and remakes all
 * chunks when one differs. A rebuild first works out the layer weights of every grid sample, then
 * stores them as vertex colours beside the positions and normals. Blend settings can be written
 * directly, since their hash shows the change.
 */
#include "platform/render/terrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

// 0 outside lo..hi, 1 inside, ramping over `band` centred on each edge.
float band(float v, float lo, float hi, float width) {
    // Without a fade the range is a hard step that includes both ends. With one, the edge itself
    // gets half: for lo 10, hi 20 and width 4, a value of 8 gives 0, 10 gives 0.5 and 12 gives 1.
    if (width <= 0) return v >= lo && v <= hi ? 1.0f : 0.0f;
    const float up = std::clamp((v - lo) / width + 0.5f, 0.0f, 1.0f);
    const float down = std::clamp((hi - v) / width + 0.5f, 0.0f, 1.0f);
    return std::min(up, down);
}

// Takes the running hash as its start, so calls can be chained over several values, as
// settingsHash() does.
uint64_t mixHash(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t k = 0; k < bytes; ++k) h = (h ^ p[k]) * 1099511628211ull;
    return h;
}

}  // namespace

Terrain::~Terrain() = default;

// Only marks the change; the chunks follow on the next use. An empty vector hands control back to
// the weights the TerrainData carries.
void Terrain::setWeights(std::vector<Vec4> weights) {
    weights_ = std::move(weights);
    ++weightsRevision_;
}

// The shader has variants for 1 to 4 layers (gles_shaders.h), and the draw carries four.
static_assert(TerrainData::kMaxLayers == 4);

// Covers the public fields that have no revision counter of their own. A new field that affects
// the blend must be mixed in here, or changing it would leave the old chunks in place.
uint64_t Terrain::settingsHash() const {
    uint64_t h = 1469598103934665603ull;
    const float b[2] = {heightBlend, slopeBlend};
    h = mixHash(h, b, sizeof b);
    const int mode = static_cast<int>(blendMode);
    return mixHash(h, &mode, sizeof mode);
}

Vec4 Terrain::sampleWeights(int x, int z) const {
    const TerrainData* d = terrainData.get();
    // With one layer or none there is nothing to blend, so the first takes everything, even
    // outside its height and slope range.
    if (!d || d->layers().size() <= 1) return {1, 0, 0, 0};
    const std::vector<TerrainLayer>& layers = d->layers();
    const int count = static_cast<int>(layers.size());
    x = std::clamp(x, 0, d->columns() - 1);
    z = std::clamp(z, 0, d->rows() - 1);
    float w[4] = {0, 0, 0, 0};
    if (blendMode == TerrainBlend::Weights) {
        // Its own weights first, else the ones its data carries.
        const std::vector<Vec4>& source = weights_.empty() ? d->weights() : weights_;
        // Samples are stored row by row along X. A weight array that is too short leaves the
        // remaining samples at zero, and they fall back to the first layer below.
        const size_t index = static_cast<size_t>(z) * d->columns() + x;
        if (index < source.size()) {
            const Vec4 v = source[index];
            w[0] = std::max(0.0f, v.x), w[1] = std::max(0.0f, v.y), w[2] = std::max(0.0f, v.z), w[3] = std::max(0.0f, v.w);
        }
    } else {
        const float h = d->sampleHeight(x, z);
        // Metres per cell: there is one cell fewer than samples. normalAt() takes metres, while
        // sampleHeight() takes grid indices.
        const float sx = d->size().x / (d->columns() - 1), sz = d->size().y / (d->rows() - 1);
        const Vec3 n = d->normalAt(x * sx, z * sz);
        // The normal's Y is the cosine of the slope, so flat ground gives 0 degrees. The clamp
        // keeps a rounding error just above 1 from making acos return NaN.
        const float slope = std::acos(std::clamp(n.y, -1.0f, 1.0f)) * kRad2Deg;
        for (int k = 0; k < count; ++k) {
            const TerrainLayer& l = layers[k];
            w[k] = band(h, l.minHeight, l.maxHeight, heightBlend) * band(slope, l.minSlope, l.maxSlope, slopeBlend);
        }
    }
    // Weights for layers that don't exist must go before the total is taken, or they would claim a
    // share. With two layers, {1, 1, 2, 0} becomes {0.5, 0.5, 0, 0}.
    for (int k = count; k < 4; ++k) w[k] = 0;
    const float total = w[0] + w[1] + w[2] + w[3];
    if (total <= 1e-6f) return {1, 0, 0, 0};
    return {w[0] / total, w[1] / total, w[2] / total, w[3] / total};
}

void Terrain::rebuildIfNeeded() const {
    const TerrainData* d = terrainData.get();
    const uint64_t settings = settingsHash();
    // A chunk mesh that wants its data again also forces a rebuild, since the vertices are made
    // only here. A null `d` never counts as up to date and falls through to the clearing below.
    if (d == builtData_ && d && d->revision() == builtRevision_ && d->layersRevision() == builtLayers_ &&
        settings == builtSettings_ && weightsRevision_ == builtWeights_ &&
        std::none_of(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.mesh->dataWanted(); }))
        return;
    if (!d) {
        chunks_.clear();
        builtData_ = nullptr;
        return;
    }
    builtData_ = d;
    builtRevision_ = d->revision();
    builtLayers_ = d->layersRevision();
    builtSettings_ = settings;
    builtWeights_ = weightsRevision_;

    const std::vector<TerrainLayer>& layers = d->layers();
    TerrainLayers drawLayers;
    const int count = static_cast<int>(layers.size());
    // At least one layer is drawn, so data without layers still shows the grass fallback of slot
    // 0.
    drawLayers.count = std::max(1, count);
    for (int k = 0; k < TerrainData::kMaxLayers; ++k) {
        const TerrainLayer* l = k < count ? &layers[k] : nullptr;
        // A reference to something that is not a Texture counts as no texture.
        const Texture* texture = l ? dynamic_cast<const Texture*>(l->texture.get()) : nullptr;
        drawLayers.textures[k] = texture ? texture : (k == 0 ? findTexture("grass") : nullptr);
        const Vec2 tile = l ? l->tileSize : Vec2{700, 700};
        // Stored as repeats per metre: a 4 m tile gives 0.25. A size of zero or less becomes 1,
        // which avoids dividing by zero.
        drawLayers.tiling[k] = {tile.x > 0 ? 1.0f / tile.x : 1.0f, tile.y > 0 ? 1.0f / tile.y : 1.0f};
    }

    const int columns = d->columns(), rows = d->rows();
    const float sx = d->size().x / (columns - 1), sz = d->size().y / (rows - 1);
    // Weights once per sample: chunks share their edge samples.
    std::vector<Color> weights(static_cast<size_t>(columns) * rows);
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < columns; ++x) {
            const Vec4 w = sampleWeights(x, z);
            weights[static_cast<size_t>(z) * columns + x] = {w.x, w.y, w.z, w.w};
        }

    const int cellsX = columns - 1, cellsZ = rows - 1;
    // Rounds up so a partial chunk covers the rest: 100 cells make 4 chunks, the last one 4 cells
    // wide.
    const int chunksX = (cellsX + kChunkCells - 1) / kChunkCells, chunksZ = (cellsZ + kChunkCells - 1) / kChunkCells;
    chunks_.clear();
    chunks_.resize(static_cast<size_t>(chunksX) * chunksZ);
    for (int cz = 0; cz < chunksZ; ++cz)
        for (int cx = 0; cx < chunksX; ++cx) {
            const int x0 = cx * kChunkCells, z0 = cz * kChunkCells;
            // These are inclusive sample indices, so neighbouring chunks both hold the samples on
            // their common edge and no gap opens. A full chunk is thus 33 samples wide.
            const int x1 = std::min(cellsX, x0 + kChunkCells), z1 = std::min(cellsZ, z0 + kChunkCells);
            const int w = x1 - x0 + 1;
            MeshData m;
            std::vector<Color> colors;
            int shown = 1;  // layers up to the last one with any weight in the chunk
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    // Positions are relative to the terrain's corner, not the chunk's, which lets
                    // collect() give all chunks the same world matrix.
                    m.positions.push_back({x * sx, d->sampleHeight(x, z), z * sz});
                    m.normals.push_back(d->normalAt(x * sx, z * sz));
                    m.uvs.push_back({static_cast<float>(x) / cellsX, static_cast<float>(z) / cellsZ});
                    const Color c = weights[static_cast<size_t>(z) * columns + x];
                    colors.push_back(c);
                    // Counts up to the highest layer in use, because a draw takes its layers from
                    // the front: a chunk showing only the third still needs 3.
                    shown = std::max(shown, c.a > 0 ? 4 : c.b > 0 ? 3 : c.g > 0 ? 2 : 1);
                }
            for (int z = 0; z < z1 - z0; ++z)
                for (int x = 0; x < x1 - x0; ++x) {
                    // Corners of one cell within the chunk's own vertices. With w = 33 the first
                    // cell has a 0, b 1, c 33 and e 34, giving triangles 0, 33, 1 and 1, 33, 34.
                    const uint32_t a = z * w + x, b = a + 1, c = a + w, e = c + 1;
                    // Split along (x + 1, z)-(x, z + 1), clockwise seen from above.
                    m.indices.insert(m.indices.end(), {a, c, b, b, c, e});
                }
            Chunk& chunk = chunks_[static_cast<size_t>(cz) * chunksX + cx];
            chunk.mesh = std::make_unique<Mesh>();
            chunk.mesh->name = "Terrain chunk";
            chunk.mesh->gpuOnly = true;  // physics keeps heights of its own
            chunk.mesh->setData(std::move(m), std::move(colors));
            // Layers no sample of the chunk shows are left out of its draw: they add nothing
            // but their texture reads.
            chunk.layers = drawLayers;
            chunk.layers.count = std::min(drawLayers.count, shown);
        }
}

int Terrain::chunkCount() const {
    rebuildIfNeeded();
    return static_cast<int>(chunks_.size());
}

// The pointer lasts until the next rebuild, which destroys all chunk meshes. An index out of range
// gives null.
const Mesh* Terrain::chunkMesh(int index) const {
    rebuildIfNeeded();
    return index >= 0 && index < static_cast<int>(chunks_.size()) ? chunks_[index].mesh.get() : nullptr;
}

// Uses the data's height range and size, so asking for the box doesn't build any chunks.
Bounds Terrain::bounds() const {
    const TerrainData* d = terrainData.get();
    if (!d) return Renderer::bounds();
    const Bounds local = Bounds::fromMinMax({0, d->minHeight(), 0}, {d->size().x, d->maxHeight(), d->size().y});
    return transformBounds(transform().localToWorldMatrix(), local);
}

void Terrain::collect(const RenderView& view, std::vector<RenderItem>& out) const {
    // Returns before the rebuild, so a shadow pass costs nothing when the terrain casts none.
    if (view.shadowPass && !castShadows) return;
    rebuildIfNeeded();
    const Mat4& world = transform().localToWorldMatrix();
    for (const Chunk& c : chunks_) {
        RenderItem item;
        item.mesh = c.mesh.get();
        item.world = world;
        // Each chunk gets its own box rather than the whole terrain's, so chunks can be culled
        // separately.
        item.bounds = transformBounds(world, c.mesh->bounds());
        item.material = materialToDraw(0);
        item.renderer = this;
        item.castShadows = castShadows;
        item.receiveShadows = receiveShadows;
        item.ignoreDrawDistance = true;
        // Points into chunks_, as the mesh pointer does into a chunk's mesh, so the items must be
        // used before the next rebuild.
        item.terrain = &c.layers;
        out.push_back(item);
    }
}

GameObject* createTerrain(World& world, TerrainData* data, Vec3 position, std::string name) {
    GameObject* o = world.createObject(std::move(name));
    o->transform().setPosition(position);
    o->addComponent<Terrain>()->terrainData = data;
    return o;
}

GameObject* createTerrain(TerrainData* data, Vec3 position) { return createTerrain(World::current(), data, position); }

void Terrain::describe(TypeBuilder<Terrain>& t) {
    t.field("terrainData", &Terrain::terrainData)
        .field("blendMode", &Terrain::blendMode)
        .field("heightBlend", &Terrain::heightBlend)
        .field("slopeBlend", &Terrain::slopeBlend)
        .field("castShadows", &Terrain::castShadows)
        .field("receiveShadows", &Terrain::receiveShadows);
}

}  // namespace platform
