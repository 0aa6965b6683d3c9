/*
 * Parses a terrain's JSON into a checked TerrainFile, then builds from it the TerrainData that
 * scenes refer to. Both callbacks of the asset kind look first in one process-wide map keyed by
 * resolved path, so a terrain that is already loaded is not parsed again. The map owns the
 * terrains and load hands out raw pointers into it. A bad file ends in a SceneError naming the
 * path and the key, thrown before anything enters the map.
 */
#include "platform/physics/terrain_asset.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/terrain_data.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

namespace {

// What one file says, once checked. As parseTerrain returns it, heights holds exactly columns x
// rows values and weights holds either none or that same number. size and resolution must be in
// the file, so their defaults here never reach a terrain; the heightScale of 1 does when the key
// is left out.
struct TerrainFile {
    int columns = 2, rows = 2;
    Vec2 size{1, 1};
    float heightScale = 1;
    std::vector<float> heights;
    std::vector<Vec4> weights;
    bool noise = false;
    TerrainNoise noiseSettings;
};

// Keys are taken in whatever order the file has them, so the loop checks each value by itself.
// Checks that need two keys, such as the number of heights against the resolution, wait until the
// loop is done.
TerrainFile parseTerrain(ContentFiles& files, const std::string& path) {
    const std::shared_ptr<const JsonDocument> doc = files.json(path);
    const JsonNode& root = doc->root();
    // Always throws. The checks below count on that: the lines after a failed one read the value
    // without testing it again.
    auto fail = [&](const std::string& where, const std::string& what) -> void {
        throw SceneError(path + ": " + where + ": " + what);
    };
    auto positiveNumber = [&](const JsonNode& n, const std::string& where) {
        // The comparison is negated so that NaN fails as well as zero and negative numbers.
        if (!n.is_number() || !(n.number() > 0) || !std::isfinite(n.number())) fail(where, "expected a positive number");
        return static_cast<float>(n.number());
    };
    auto count = [&](const JsonNode& n, const std::string& where) {
        // Two samples are the least that enclose a cell: 257 samples a side make 256 cells. The
        // range is checked before the cast, so narrowing to int cannot change the value.
        if (!n.is_number_integer() || n.integer() < 2 || n.integer() > 8193)
            fail(where, "expected a whole number of samples from 2 to 8193");
        return static_cast<int>(n.integer());
    };
    if (!root.is_object()) fail("(top)", "a terrain is a JSON object");
    TerrainFile parsed;
    bool hasSize = false, hasResolution = false, hasHeights = false;
    for (const auto& member : root) {
        const std::string key = member.key();
        const JsonNode& v = member.value();
        if (key == "size") {
            if (!v.is_array() || v.size() != 2) fail(key, "expected [x, z] in metres");
            parsed.size = {positiveNumber(v[size_t{0}], "size[0]"), positiveNumber(v[size_t{1}], "size[1]")};
            hasSize = true;
        } else if (key == "resolution") {
            if (v.is_array()) {
                if (v.size() != 2) fail(key, "expected a number of samples or [columns, rows]");
                parsed.columns = count(v[size_t{0}], "resolution[0]");
                parsed.rows = count(v[size_t{1}], "resolution[1]");
            } else {
                parsed.columns = parsed.rows = count(v, key);
            }
            hasResolution = true;
        } else if (key == "heightScale") {
            // Zero and negative scales pass here, unlike the sizes, which must be positive.
            if (!v.is_number() || !std::isfinite(v.number())) fail(key, "expected a number");
            parsed.heightScale = static_cast<float>(v.number());
        } else if (key == "heights") {
            if (!v.is_array()) fail(key, "expected a list of numbers");
            parsed.heights.reserve(v.size());
            for (size_t k = 0; k < v.size(); ++k) {
                if (!v[k].is_number() || !std::isfinite(v[k].number()))
                    fail("heights[" + std::to_string(k) + "]", "expected a number");
                parsed.heights.push_back(static_cast<float>(v[k].number()));
            }
            hasHeights = true;
        } else if (key == "weights") {
            // A length divisible by four keeps v[k + n] in range in the loop below. Whether there
            // are enough samples is checked at the end, once the resolution is known.
            if (!v.is_array() || v.size() % 4 != 0) fail(key, "expected four layer weights per sample");
            parsed.weights.reserve(v.size() / 4);
            for (size_t k = 0; k < v.size(); k += 4) {
                float w[4];
                for (size_t n = 0; n < 4; ++n) {
                    if (!v[k + n].is_number() || !std::isfinite(v[k + n].number()) || v[k + n].number() < 0)
                        fail("weights[" + std::to_string(k + n) + "]", "expected a number, 0 or more");
                    w[n] = static_cast<float>(v[k + n].number());
                }
                parsed.weights.push_back({w[0], w[1], w[2], w[3]});
            }
        } else if (key == "noise") {
            if (!v.is_object()) fail(key, "expected an object");
            // Set even for an empty object, so "noise": {} asks for noise with the defaults of
            // TerrainNoise.
            parsed.noise = true;
            for (const auto& n : v) {
                const std::string k = n.key();
                const JsonNode& x = n.value();
                const std::string where = "noise." + k;
                if (k == "seed") {
                    // The sign is checked before the cast, since -1 would wrap to a huge unsigned
                    // seed.
                    if (!x.is_number_integer() || x.integer() < 0) fail(where, "expected a whole number, 0 or more");
                    parsed.noiseSettings.seed = static_cast<uint64_t>(x.integer());
                } else if (k == "octaves") {
                    if (!x.is_number_integer() || x.integer() < 1 || x.integer() > 16) fail(where, "expected 1 to 16");
                    parsed.noiseSettings.octaves = static_cast<int>(x.integer());
                } else if (k == "frequency") {
                    parsed.noiseSettings.frequency = positiveNumber(x, where);
                } else if (k == "persistence") {
                    parsed.noiseSettings.persistence = positiveNumber(x, where);
                } else {
                    fail(where, "unknown setting (seed, octaves, frequency, persistence)");
                }
            }
        } else {
            // Unknown keys are errors, so a misspelt optional key is reported and does not quietly
            // leave its default in place.
            fail(key, "unknown key (size, resolution, heightScale, heights, weights, noise)");
        }
    }
    if (!hasSize) fail("size", "missing");
    if (!hasResolution) fail("resolution", "missing");
    if (hasHeights && parsed.noise) fail("noise", "give heights or noise, not both");
    // Samples, not numbers in the file: a 3 x 2 grid wants 6 heights, and 24 weight numbers that
    // were packed into 6 Vec4.
    const size_t want = static_cast<size_t>(parsed.columns) * static_cast<size_t>(parsed.rows);
    if (hasHeights && parsed.heights.size() != want)
        fail("heights", "a " + std::to_string(parsed.columns) + " x " + std::to_string(parsed.rows) + " grid needs " +
                            std::to_string(want) + " heights, got " + std::to_string(parsed.heights.size()));
    // Flat ground when the file gives neither heights nor noise. With noise, the zeros give
    // setGrid a list of the right length before generateNoise runs.
    if (!hasHeights) parsed.heights.assign(want, 0.0f);
    // An empty weights list passes and counts as none given.
    if (!parsed.weights.empty() && parsed.weights.size() != want)
        fail("weights", "a " + std::to_string(parsed.columns) + " x " + std::to_string(parsed.rows) + " grid needs " +
                            std::to_string(want * 4) + " weights (four per sample), got " +
                            std::to_string(parsed.weights.size() * 4));
    return parsed;
}

// Terrains by file, for the life of the process (assets outlive the scenes that use them).
std::map<std::string, std::unique_ptr<TerrainData>>& loaded() {
    // The unique_ptr keeps each terrain at a fixed address while the map grows, and nothing here
    // erases entries, so pointers handed out by load stay valid.
    static std::map<std::string, std::unique_ptr<TerrainData>> m;
    return m;
}

}  // namespace

void registerTerrainAssetKind() {
    AssetKind kind;
    kind.prefix = "terrain";
    kind.type = typeid(TerrainData);
    // Parses just for the errors and drops the result. Nothing is added to the map, so a later
    // load parses the file itself.
    kind.check = [](ContentFiles& files, const std::string& path) {
        if (loaded().count(files.resolve(path).string())) return;  // checked when it was loaded
        parseTerrain(files, path);
    };
    kind.load = [](ContentFiles& files, const std::string& path) -> Object* {
        // Keyed by the resolved path, so references that resolve to the same file share one
        // TerrainData.
        const std::string key = files.resolve(path).string();
        auto& cache = loaded();
        if (auto it = cache.find(key); it != cache.end()) return it->second.get();
        TerrainFile parsed = parseTerrain(files, path);
        auto data = std::make_unique<TerrainData>();
        // The grid has to be set before the noise is generated; the other way round the zero
        // heights would replace it. The heights are moved out, so parsed.heights must not be read
        // after this.
        data->setGrid(parsed.columns, parsed.rows, std::move(parsed.heights));
        data->setSize(parsed.size);
        data->setHeightScale(parsed.heightScale);
        if (parsed.noise) data->generateNoise(parsed.noiseSettings);
        data->setWeights(std::move(parsed.weights));
        // Taken before the move, which leaves data null.
        TerrainData* raw = data.get();
        // Stored as the last step of building: if anything above throws, no half-made terrain
        // stays in the map and the next load starts afresh.
        cache.emplace(key, std::move(data));
        // The grid is kept from now on; its JSON (hundreds of thousands of numbers) is not.
        files.forget(path);
        return raw;
    };
    registerAssetKind(std::move(kind));
}

}  // namespace platform
