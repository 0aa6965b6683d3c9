/*
 * Reads a terrain asset's JSON text into a height grid and answers height queries on it in world
 * coordinates. The static factory checks the size, resolution and scale before it builds the grid,
 * then fills it from listed heights or from noise, and last records where the grid's corner lies
 * in the world. Height queries subtract that corner, so they depend on both the grid and the
 * corner having been set together.
 */
#include "tools/level_gen/terrain_ground.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/terrain_data.h"
#include "tools/level_gen/level_gen.h"

namespace level_gen {

// These are defaulted here because the header only forward-declares TerrainData, and unique_ptr
// needs the complete type wherever it may delete one.
TerrainGround::TerrainGround() = default;
TerrainGround::~TerrainGround() = default;
TerrainGround::TerrainGround(TerrainGround&&) noexcept = default;
TerrainGround& TerrainGround::operator=(TerrainGround&&) noexcept = default;

TerrainGround TerrainGround::fromAsset(const std::string& text, const std::string& source) {
    using Json = nlohmann::json;
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw LevelGenError(source + ": " + e.what());
    }
    auto bad = [&](const std::string& where, const std::string& what) {
        return LevelGenError(source + ": " + where + ": " + what);
    };
    if (!doc.is_object()) throw bad("/", "expected a terrain object");
    if (!doc.contains("size") || !doc["size"].is_array() || doc["size"].size() != 2 ||
        !doc["size"][0].is_number() || !doc["size"][1].is_number())
        throw bad("/size", "expected [metres along X, metres along Z]");
    int columns = 0, rows = 0;
    // A missing key gives 2, the smallest grid accepted below. The const reference keeps the
    // temporary returned by value() alive. Only JSON integers pass, so 33 means 33 by 33 samples
    // but 33.0 is refused.
    const Json& res = doc.value("resolution", Json(2));
    if (res.is_number_integer()) {
        columns = rows = res.get<int>();
    } else if (res.is_array() && res.size() == 2 && res[0].is_number_integer() && res[1].is_number_integer()) {
        columns = res[0].get<int>();
        rows = res[1].get<int>();
    } else {
        throw bad("/resolution", "expected samples per side, or [columns, rows]");
    }
    if (columns < 2 || rows < 2) throw bad("/resolution", "at least 2 samples per side");
    const platform::Vec2 size{doc["size"][0].get<float>(), doc["size"][1].get<float>()};
    const Json& scale = doc.value("heightScale", Json(1));
    if (!scale.is_number()) throw bad("/heightScale", "expected a number");
    auto data = std::make_unique<platform::TerrainData>(columns, rows, size, scale.get<float>());
    // Listed heights win: when both keys are present the noise is not read. With neither, the grid
    // stays as its constructor left it.
    if (doc.contains("heights")) {
        const Json& h = doc["heights"];
        if (!h.is_array()) throw bad("/heights", "expected a list of heights");
        std::vector<float> heights;
        heights.reserve(h.size());
        for (size_t k = 0; k < h.size(); ++k) {
            if (!h[k].is_number()) throw bad("/heights/" + std::to_string(k), "expected a number");
            heights.push_back(h[k].get<float>());
        }
        std::string error;
        if (!data->setGrid(columns, rows, std::move(heights), &error)) throw bad("/heights", error);
    } else if (doc.contains("noise")) {
        const Json& n = doc["noise"];
        if (!n.is_object()) throw bad("/noise", "expected {\"seed\": ..., ...}");
        platform::TerrainNoise noise;
        // Each key left out keeps the value TerrainNoise starts with.
        noise.seed = n.value("seed", noise.seed);
        noise.octaves = n.value("octaves", noise.octaves);
        noise.frequency = n.value("frequency", noise.frequency);
        noise.persistence = n.value("persistence", noise.persistence);
        data->generateNoise(noise);
    }
    TerrainGround ground;
    // The y of size is the length along Z. A 200 by 100 terrain gets the corner (-100, -50), so
    // world (0, 0) is looked up at (100, 50), its middle.
    ground.cornerX_ = -size.x / 2.0;
    ground.cornerZ_ = -size.y / 2.0;
    ground.data_ = std::move(data);
    return ground;
}

double TerrainGround::height(double x, double z) const {
    // There is no grid after default construction or after being moved from; both then act as flat
    // ground.
    if (!data_) return 0;
    return data_->heightAt(static_cast<float>(x - cornerX_), static_cast<float>(z - cornerZ_));
}

}  // namespace level_gen
