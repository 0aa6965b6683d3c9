/*
 * Keeps a terrain's height grid and answers height, normal and range queries on it. Setters check
 * their input before storing it, so a refused call leaves the old state in place. Changes to
 * heights, size or scale end in touch(), which raises the grid's revision and drops the cached
 * height range; layers and weights raise a separate counter, so repainting does not look like a
 * new shape. Heights are stored raw and scaled as they are read, and the queries find the grid
 * cell under a local point, then the triangle within it.
 */
#include "platform/core/terrain_data.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/type_builder.h"

namespace platform {

namespace {

// Returns false itself, so a setter can fill in the message and refuse in one statement. The error
// pointer may be null.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A well-mixed 64-bit hash of a lattice point, for value noise.
uint64_t mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// The top 24 bits of the hash fit a float exactly, and dividing by 2^24 gives a value from 0 up to
// but not including 1. The two axes use different multipliers, so (1, 2) and (2, 1) are different
// inputs to the hash.
float lattice(uint64_t seed, int64_t x, int64_t z) {
    const uint64_t h = mix(seed ^ mix(static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^
                                      static_cast<uint64_t>(z) * 0xC2B2AE3D27D4EB4FULL));
    return static_cast<float>(h >> 40) / static_cast<float>(1ULL << 24);
}

float smooth(float t) { return t * t * (3 - 2 * t); }

float valueNoise(uint64_t seed, double x, double z) {
    // Flooring, unlike a plain cast, also works below zero: x = -0.25 gives cell -1 and fraction
    // 0.75.
    const double fx = std::floor(x), fz = std::floor(z);
    const auto ix = static_cast<int64_t>(fx), iz = static_cast<int64_t>(fz);
    const float tx = smooth(static_cast<float>(x - fx)), tz = smooth(static_cast<float>(z - fz));
    const float a = lattice(seed, ix, iz), b = lattice(seed, ix + 1, iz);
    const float c = lattice(seed, ix, iz + 1), d = lattice(seed, ix + 1, iz + 1);
    return lerpUnclamped(lerpUnclamped(a, b, tx), lerpUnclamped(c, d, tx), tz);
}

}  // namespace

// Four heights match the default 2 x 2 grid, so a new object can be queried at once.
TerrainData::TerrainData() : heights_(4, 0.0f) {}

// Starts from the valid default grid, since a refused setter changes nothing. With columns = 1 the
// vector is sized for 2, setGrid() refuses the count, and the 2 x 2 grid stays.
TerrainData::TerrainData(int columns, int rows, Vec2 size, float heightScale) : TerrainData() {
    setGrid(columns, rows, std::vector<float>(static_cast<size_t>(std::max(columns, 2)) * std::max(rows, 2), 0.0f));
    setSize(size);
    setHeightScale(heightScale);
}

void TerrainData::touch() {
    ++revision_;
    rangeKnown_ = false;
}

bool TerrainData::setGrid(int columns, int rows, std::vector<float> heights, std::string* error) {
    if (columns < 2 || rows < 2) return fail(error, "a terrain grid needs at least 2 x 2 samples");
    if (heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
        return fail(error, "a " + std::to_string(columns) + " x " + std::to_string(rows) + " grid needs " +
                               std::to_string(static_cast<size_t>(columns) * rows) + " heights, got " +
                               std::to_string(heights.size()));
    for (float h : heights)
        if (!std::isfinite(h)) return fail(error, "terrain heights must be finite");
    columns_ = columns;
    rows_ = rows;
    heights_ = std::move(heights);
    // Weights pair with heights by index, so they cannot outlive a change in the number of
    // samples.
    if (!weights_.empty() && weights_.size() != heights_.size()) {
        weights_.clear();
        ++layersRevision_;
    }
    touch();
    return true;
}

bool TerrainData::setWeights(std::vector<Vec4> weights, std::string* error) {
    const size_t want = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    // An empty vector is accepted and removes the weights.
    if (!weights.empty() && weights.size() != want)
        return fail(error, "a " + std::to_string(columns_) + " x " + std::to_string(rows_) + " grid needs " +
                               std::to_string(want) + " weights, got " + std::to_string(weights.size()));
    for (const Vec4& w : weights)
        if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z) || !std::isfinite(w.w))
            return fail(error, "a weight is not a finite number");
    weights_ = std::move(weights);
    ++layersRevision_;
    return true;
}

bool TerrainData::setLayers(std::vector<TerrainLayer> layers, std::string* error) {
    if (layers.size() > static_cast<size_t>(kMaxLayers))
        return fail(error, "a terrain draws at most " + std::to_string(kMaxLayers) + " layers, got " +
                               std::to_string(layers.size()));
    layers_ = std::move(layers);
    ++layersRevision_;
    return true;
}

bool TerrainData::setSize(Vec2 size, std::string* error) {
    // Written as a negated test so that NaN, which fails every comparison with zero, is refused
    // too.
    if (!(size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y)))
        return fail(error, "a terrain's size must be positive");
    size_ = size;
    touch();
    return true;
}

bool TerrainData::setHeightScale(float heightScale, std::string* error) {
    // Zero and negative scales are accepted, so code that reads scaled heights cannot assume they
    // keep the raw order.
    if (!std::isfinite(heightScale)) return fail(error, "a terrain's height scale must be finite");
    heightScale_ = heightScale;
    touch();
    return true;
}

void TerrainData::generateNoise(const TerrainNoise& noise) {
    const int octaves = std::clamp(noise.octaves, 1, 16);
    float total = 0, amplitude = 1;
    // The sum of the amplitudes is what the noise is divided by to return to 0..1. Four octaves at
    // persistence 0.5 give 1 + 0.5 + 0.25 + 0.125 = 1.875.
    for (int o = 0; o < octaves; ++o, amplitude *= noise.persistence) total += amplitude;
    for (int z = 0; z < rows_; ++z)
        for (int x = 0; x < columns_; ++x) {
            // Noise is sampled at positions in metres, so a finer grid over the same size shows
            // the same hills in more detail.
            const double px = static_cast<double>(x) * size_.x / (columns_ - 1);
            const double pz = static_cast<double>(z) * size_.y / (rows_ - 1);
            float sum = 0, a = 1;
            double f = noise.frequency;
            // Each octave shifts the seed. Without that, all octaves would read the same lattice
            // value at the origin, where doubling the frequency changes nothing.
            for (int o = 0; o < octaves; ++o, a *= noise.persistence, f *= 2)
                sum += a * valueNoise(noise.seed + static_cast<uint64_t>(o) * 7919u, px * f, pz * f);
            // A negative persistence can cancel the total, as 1 - 1 does over two octaves; the
            // height is then 0 instead of a division by zero.
            heights_[static_cast<size_t>(z) * columns_ + x] = total > 0 ? sum / total : 0;
        }
    touch();
}

float TerrainData::sampleHeight(int x, int z) const {
    x = std::clamp(x, 0, columns_ - 1);
    z = std::clamp(z, 0, rows_ - 1);
    return heights_[static_cast<size_t>(z) * columns_ + x] * heightScale_;
}

float TerrainData::heightAt(float x, float z) const {
    // Turns metres into grid units: with size 100 and 11 columns, x = 25 gives 2.5, halfway
    // between samples 2 and 3.
    const float gx = clamp(x / size_.x * (columns_ - 1), 0.0f, static_cast<float>(columns_ - 1));
    const float gz = clamp(z / size_.y * (rows_ - 1), 0.0f, static_cast<float>(rows_ - 1));
    // On the far edge the cell index stops one short and the fraction becomes 1. With 11 columns,
    // gx = 10 gives cell 9 and fx = 1, so ix + 1 is still a sample.
    const int ix = std::min(static_cast<int>(gx), columns_ - 2);
    const int iz = std::min(static_cast<int>(gz), rows_ - 2);
    const float fx = gx - ix, fz = gz - iz;
    const float h00 = sampleHeight(ix, iz), h10 = sampleHeight(ix + 1, iz);
    const float h01 = sampleHeight(ix, iz + 1), h11 = sampleHeight(ix + 1, iz + 1);
    // The cell's diagonal runs from (1, 0) to (0, 1).
    if (fx + fz <= 1) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    // The far triangle is measured back from h11. With h00 = 0, h10 = 1, h01 = 2, h11 = 5 and both
    // fractions 0.75, this gives 5 - 0.75 - 1 = 3.25. Both formulas agree on the diagonal, so the
    // surface has no step there.
    return h11 + (h01 - h11) * (1 - fx) + (h10 - h11) * (1 - fz);
}

// The normal is constant across a triangle and changes abruptly at its edges. Cell and triangle
// must be picked as in heightAt(), or the normal would belong to another face.
Vec3 TerrainData::normalAt(float x, float z) const {
    const float dx = size_.x / (columns_ - 1), dz = size_.y / (rows_ - 1);
    const float gx = clamp(x / dx, 0.0f, static_cast<float>(columns_ - 1));
    const float gz = clamp(z / dz, 0.0f, static_cast<float>(rows_ - 1));
    const int ix = std::min(static_cast<int>(gx), columns_ - 2);
    const int iz = std::min(static_cast<int>(gz), rows_ - 2);
    const float fx = gx - ix, fz = gz - iz;
    const float h00 = sampleHeight(ix, iz), h10 = sampleHeight(ix + 1, iz);
    const float h01 = sampleHeight(ix, iz + 1), h11 = sampleHeight(ix + 1, iz + 1);
    // Slopes along X and Z on the triangle the point lies on.
    const float sx = fx + fz <= 1 ? (h10 - h00) / dx : (h11 - h01) / dx;
    const float sz = fx + fz <= 1 ? (h01 - h00) / dz : (h11 - h10) / dz;
    // A surface rising by sx and sz per metre has the normal (-sx, 1, -sz): a slope of 1 along X
    // gives about (-0.71, 0.71, 0).
    return Vec3{-sx, 1, -sz}.normalized();
}

// Scans the grid on the first call after a change and fills both ends of the range; later calls
// return the cached value.
float TerrainData::minHeight() const {
    if (!rangeKnown_) {
        const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
        // A negative scale swaps the ends: raw heights 0..1 at scale -10 give a minimum of -10 and
        // a maximum of 0.
        min_ = std::min(*lo * heightScale_, *hi * heightScale_);
        max_ = std::max(*lo * heightScale_, *hi * heightScale_);
        rangeKnown_ = true;
    }
    return min_;
}

float TerrainData::maxHeight() const {
    // Called for its side effect of bringing max_ up to date.
    minHeight();
    return max_;
}

void TerrainLayer::describe(RecordBuilder<TerrainLayer>& t) {
    t.field("texture", &TerrainLayer::texture)
        .field("tileSize", &TerrainLayer::tileSize)
        .field("minHeight", &TerrainLayer::minHeight)
        .field("maxHeight", &TerrainLayer::maxHeight)
        .field("minSlope", &TerrainLayer::minSlope)
        .field("maxSlope", &TerrainLayer::maxSlope);
}

// These properties have no setter, so they are read-only by name, and changes have to go through
// the checked setters.
void TerrainData::describe(TypeBuilder<TerrainData>& t) {
    t.property<int>("columns", [](const TerrainData& t) { return t.columns(); })
        .property<int>("rows", [](const TerrainData& t) { return t.rows(); })
        .property<Vec2>("size", [](const TerrainData& t) { return t.size(); })
        .property<float>("heightScale", [](const TerrainData& t) { return t.heightScale(); })
        .property<float>("minHeight", [](const TerrainData& t) { return t.minHeight(); })
        .property<float>("maxHeight", [](const TerrainData& t) { return t.maxHeight(); })
        .opFn<float, float>("HeightAt", [](TerrainData& t, float x, float z) { return t.heightAt(x, z); });
}

}  // namespace platform
