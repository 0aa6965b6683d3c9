/*
 * Turns a sky reference, either a preset name or a path ending in .json, into a SkyMaterial. A
 * constant table holds the presets, and a sky file starts from one of them and overrides single
 * values. Loaded materials sit in function-local static maps, so repeated requests for one sky
 * share one object and the returned pointers stay valid while the program runs. The asset kind's
 * check and load both go through parseSkyFile, so they apply the same rules, but the check throws
 * where the load logs and returns null.
 */
#include "platform/render/sky.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/content_reader.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

namespace {

// The rows of kPresets fill these fields by position. Several neighbours share a type, so
// reordering them here would still compile and silently swap colours.
struct Preset {
    std::string_view name;
    Color zenith, horizon, ground, sun;
    float sunSize, exponent;
    Color fog, ambient;
};

constexpr Preset kPresets[] = {
    {"clearDay", {0.22f, 0.46f, 0.86f, 1}, {0.7f, 0.83f, 0.96f, 1}, {0.38f, 0.36f, 0.33f, 1}, {1, 0.95f, 0.82f, 1},
     2.5f, 0.55f, {0.72f, 0.8f, 0.9f, 1}, {0.36f, 0.4f, 0.48f, 1}},
    {"evening", {0.16f, 0.2f, 0.42f, 1}, {0.98f, 0.56f, 0.3f, 1}, {0.22f, 0.16f, 0.14f, 1}, {1, 0.62f, 0.3f, 1},
     4.0f, 0.35f, {0.8f, 0.52f, 0.38f, 1}, {0.34f, 0.28f, 0.3f, 1}},
    {"overcast", {0.52f, 0.55f, 0.6f, 1}, {0.74f, 0.76f, 0.78f, 1}, {0.35f, 0.35f, 0.35f, 1}, {0.1f, 0.1f, 0.1f, 1},
     8.0f, 0.8f, {0.7f, 0.72f, 0.74f, 1}, {0.46f, 0.47f, 0.5f, 1}},
    {"desertHaze", {0.45f, 0.58f, 0.78f, 1}, {0.92f, 0.82f, 0.64f, 1}, {0.6f, 0.5f, 0.38f, 1}, {1, 0.92f, 0.74f, 1},
     3.0f, 0.45f, {0.88f, 0.78f, 0.62f, 1}, {0.45f, 0.4f, 0.34f, 1}},
    {"snow", {0.55f, 0.66f, 0.8f, 1}, {0.88f, 0.91f, 0.95f, 1}, {0.8f, 0.82f, 0.86f, 1}, {0.9f, 0.92f, 1, 1},
     2.0f, 0.7f, {0.86f, 0.89f, 0.93f, 1}, {0.5f, 0.54f, 0.6f, 1}},
};

const Preset* findPreset(std::string_view name) {
    for (const Preset& p : kPresets)
        if (p.name == name) return &p;
    return nullptr;
}

// Writes every field SkyMaterial declares, so nothing set earlier shows through; a field added to
// the material needs a line here and a column in the table.
void applyPreset(SkyMaterial& m, const Preset& p) {
    m.name = std::string(p.name);
    m.zenithColor = p.zenith;
    m.horizonColor = p.horizon;
    m.groundColor = p.ground;
    m.sunColor = p.sun;
    m.sunSize = p.sunSize;
    m.exponent = p.exponent;
    m.fogColor = p.fog;
    m.ambientColor = p.ambient;
}

std::string presetList() {
    std::string out;
    for (const Preset& p : kPresets) out += (out.empty() ? "" : ", ") + std::string(p.name);
    return out;
}

// The size must exceed 5, so a bare ".json" without a stem is not a file. The comparison is
// case-sensitive.
bool isFile(const std::string& p) { return p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0; }

// Parses a sky file into `m`.
void parseSkyFile(ContentFiles& files, const std::string& path, SkyMaterial& m) {
    auto doc = files.json(path);
    const JsonNode& root = doc->root();
    ContentReader in(path);
    in.requireObject(root, "", "a sky object");
    in.checkKeys(root, "", {"preset", "zenithColor", "horizonColor", "groundColor", "sunColor", "sunSize", "exponent",
                            "fogColor", "ambientColor"});
    // Used when the file names no preset. The lookup below is dereferenced without a test, so this
    // name has to stay in kPresets.
    std::string preset = "clearDay";
    if (const JsonNode* v = root.find("preset")) {
        preset = in.string(*v, "/preset");
        if (!findPreset(preset)) in.fail("/preset", "unknown sky preset '" + preset + "' (known: " + presetList() + ")");
    }
    // The preset goes in before any key is read, so keys the file leaves out keep the preset's
    // values.
    applyPreset(m, *findPreset(preset));
    // Replaces the preset's name, which applyPreset has just written, so the material is
    // identified by its file.
    m.name = path;
    struct ColorKey {
        const char* key;
        Color SkyMaterial::*field;
    };
    for (const ColorKey& k : {ColorKey{"zenithColor", &SkyMaterial::zenithColor}, ColorKey{"horizonColor", &SkyMaterial::horizonColor},
                              ColorKey{"groundColor", &SkyMaterial::groundColor}, ColorKey{"sunColor", &SkyMaterial::sunColor},
                              ColorKey{"fogColor", &SkyMaterial::fogColor}, ColorKey{"ambientColor", &SkyMaterial::ambientColor}})
        if (const JsonNode* v = root.find(k.key)) m.*k.field = in.color(*v, std::string("/") + k.key);
    if (const JsonNode* v = root.find("sunSize")) {
        m.sunSize = in.number(*v, "/sunSize");
        if (m.sunSize < 0 || m.sunSize > 90) in.fail("/sunSize", "expected 0 to 90 degrees");
    }
    if (const JsonNode* v = root.find("exponent")) {
        m.exponent = in.number(*v, "/exponent");
        // Written as a negation so that a NaN would be rejected too.
        if (!(m.exponent > 0)) in.fail("/exponent", "expected a number above 0");
    }
}

}  // namespace

std::span<const std::string_view> skyPresetNames() {
    // Built once and kept static because the returned span only points into it; the views
    // themselves point at the table's string literals.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Preset& p : kPresets) out.push_back(p.name);
        return out;
    }();
    return names;
}

SkyMaterial* skyPreset(std::string_view name) {
    // std::less<> lets find() take the string_view directly, without building a std::string for
    // each lookup.
    static std::map<std::string, std::unique_ptr<SkyMaterial>, std::less<>> shared;
    if (auto it = shared.find(name); it != shared.end()) return it->second.get();
    const Preset* p = findPreset(name);
    // Unknown names return before anything is stored, so the map holds real presets only.
    if (!p) return nullptr;
    auto m = std::make_unique<SkyMaterial>();
    applyPreset(*m, *p);
    // Taken before the move below empties `m`. The map owns the material through a unique_ptr, so
    // later insertions don't move it.
    SkyMaterial* raw = m.get();
    shared.emplace(std::string(name), std::move(m));
    return raw;
}

// Preset names pass without touching any file. A file is parsed in full into a material that is
// then thrown away, so a bad value deep inside it is found as well.
void checkSkyReference(ContentFiles& files, const std::string& reference) {
    if (findPreset(reference)) return;
    if (!isFile(reference))
        throw SceneError(reference + ": /: unknown sky preset '" + reference + "' (known: " + presetList() + ")");
    SkyMaterial scratch;
    parseSkyFile(files, reference, scratch);
}

SkyMaterial* loadSky(ContentFiles& files, const std::string& reference) {
    if (SkyMaterial* p = skyPreset(reference)) return p;
    static std::map<std::string, std::unique_ptr<SkyMaterial>> loaded;
    // The content root is part of the key, so the same relative path under two roots gives two
    // materials.
    const std::string key = files.root().string() + "\n" + reference;
    if (auto it = loaded.find(key); it != loaded.end()) return it->second.get();
    try {
        // Rejects a reference that is neither a preset nor a .json path before the parse below
        // tries to open it.
        checkSkyReference(files, reference);
        auto m = std::make_unique<SkyMaterial>();
        parseSkyFile(files, reference, *m);
        SkyMaterial* raw = m.get();
        loaded.emplace(key, std::move(m));
        return raw;
    } catch (const SceneError& e) {
        // Nothing is stored on failure, so the next request for this reference reads the file
        // again and logs again if it still fails.
        log::error(e.what());
        return nullptr;
    }
}

void registerSkyAssetKind() {
    AssetKind kind;
    kind.prefix = "sky";
    kind.type = typeid(SkyMaterial);
    kind.check = [](ContentFiles& files, const std::string& path) { checkSkyReference(files, path); };
    kind.load = [](ContentFiles& files, const std::string& path) -> Object* { return loadSky(files, path); };
    registerAssetKind(std::move(kind));
}

void SkyMaterial::describe(TypeBuilder<SkyMaterial>& t) {
    t.field("name", &SkyMaterial::name)
        .field("zenithColor", &SkyMaterial::zenithColor)
        .field("horizonColor", &SkyMaterial::horizonColor)
        .field("groundColor", &SkyMaterial::groundColor)
        .field("sunColor", &SkyMaterial::sunColor)
        .field("sunSize", &SkyMaterial::sunSize)
        .field("exponent", &SkyMaterial::exponent)
        .field("fogColor", &SkyMaterial::fogColor)
        .field("ambientColor", &SkyMaterial::ambientColor);
}

}  // namespace platform
