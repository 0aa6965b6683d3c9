/*
 * Reads material JSON into plain MaterialData, builds Material objects from it and shares one per
 * file through a cache. loadMaterial is the full path: cache lookup, parse with texture check,
 * picture lookup, build, store. The asset kind registered at the end runs the same code, with its
 * check stopping after the parse. Offsets and scales live in maps by slot name, where the main
 * texture is just one more slot.
 */
#include "platform/render/material.h"

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/render/picture.h"
#include "platform/render/texture.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/content_reader.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

// Looks the slot up without inserting it, so reading never grows the map.
Vec2 Material::textureOffset(const std::string& slot) const {
    auto it = offsets_.find(slot);
    return it == offsets_.end() ? Vec2{0, 0} : it->second;
}

void Material::setTextureOffset(const std::string& slot, Vec2 offset) {
    offsets_[slot] = offset;
}

Vec2 Material::textureScale(const std::string& slot) const {
    auto it = scales_.find(slot);
    return it == scales_.end() ? Vec2{1, 1} : it->second;
}

void Material::setTextureScale(const std::string& slot, Vec2 scale) {
    scales_[slot] = scale;
}

// Copies setting by setting, so a field added to Material must be added here too or clones lose
// it. The maps are copied by value, so scrolling the clone's texture leaves the original where it
// was.
std::unique_ptr<Material> Material::clone() const {
    auto copy = std::make_unique<Material>();
    copy->name = name + " (Instance)";
    copy->color = color;
    copy->mainTexture = mainTexture;
    copy->lit = lit;
    copy->transparent = transparent;
    copy->offsets_ = offsets_;
    copy->scales_ = scales_;
    return copy;
}

// For a material that is the whole file: the empty path makes faults read as "/color", while one
// inside a model gets its own prefix.
MaterialData parseMaterial(const JsonNode& root, const std::string& file) { return parseMaterial(root, file, ""); }

MaterialData parseMaterial(const JsonNode& root, const std::string& file, const std::string& path) {
    ContentReader in(file);
    in.requireObject(root, path, "a material object");
    // The list of accepted keys; a new setting needs an entry here as well as its own read below.
    in.checkKeys(root, path, {"color", "mainTexture", "mainTextureOffset", "mainTextureScale", "lit", "transparent"});
    MaterialData m;
    // A key that is absent leaves the default from MaterialData, so an empty object is a valid
    // material: white, lit, opaque and without a texture.
    if (const JsonNode* v = root.find("color")) m.color = in.color(*v, path + "/color");
    if (const JsonNode* v = root.find("mainTexture")) m.mainTexture = in.string(*v, path + "/mainTexture");
    if (const JsonNode* v = root.find("mainTextureOffset")) m.mainTextureOffset = in.vec2(*v, path + "/mainTextureOffset");
    if (const JsonNode* v = root.find("mainTextureScale")) m.mainTextureScale = in.vec2(*v, path + "/mainTextureScale");
    if (const JsonNode* v = root.find("lit")) m.lit = in.boolean(*v, path + "/lit");
    if (const JsonNode* v = root.find("transparent")) m.transparent = in.boolean(*v, path + "/transparent");
    return m;
}

MaterialData parseMaterial(ContentFiles& files, const std::string& path) {
    auto doc = files.json(path);
    MaterialData m = parseMaterial(doc->root(), path);
    checkMaterialTexture(files, m, path);
    return m;
}

void checkMaterialTexture(ContentFiles& files, const MaterialData& m, const std::string& file,
                          const std::string& path) {
    // Generator names (and render textures) are looked up when the material is drawn; a file it
    // names must be readable now.
    if (!isTextureFileReference(m.mainTexture) && !isPicturePath(m.mainTexture)) return;
    // A fault in the texture is raised again under the material's own file and path, with the
    // texture's message kept as the text, so the report points at the material that names it.
    try {
        checkTextureReference(&files, m.mainTexture);
    } catch (const SceneError& e) {
        ContentReader(file).fail(path + "/mainTexture", e.what());
    }
}

namespace {
// Made on first use and the owner of every loaded material. Nothing here erases entries, so the
// raw pointers handed out by loadMaterial stay good.
std::map<std::string, std::unique_ptr<Material>>& materialCache() {
    static std::map<std::string, std::unique_ptr<Material>> cache;
    return cache;
}
}  // namespace

Material* loadMaterial(ContentFiles& files, const std::string& path) {
    // The root is part of the key so that the same relative path under two content folders gives
    // two materials. The newline keeps the two parts apart: without it, "a" + "bc" and "ab" + "c"
    // would share a key.
    const std::string key = files.root().string() + "\n" + path;
    auto it = materialCache().find(key);
    if (it != materialCache().end()) return it->second.get();
    // May throw, and does so before anything is stored, so a file that failed is read again at the
    // next call.
    const MaterialData d = parseMaterial(files, path);
    // Its picture is made now, with the scene, rather than at its first draw.
    if (isPicturePath(d.mainTexture)) findTexture(d.mainTexture, &files);
    std::unique_ptr<Material> m = makeMaterial(d, path);
    Material* raw = m.get();
    materialCache()[key] = std::move(m);
    // Every caller gets this same object, so a change made through it shows wherever the file is
    // used; clone() gives a separate one.
    return raw;
}

std::unique_ptr<Material> makeMaterial(const MaterialData& d, std::string name) {
    auto m = std::make_unique<Material>();
    m->name = std::move(name);
    m->color = d.color;
    m->mainTexture = d.mainTexture;
    m->lit = d.lit;
    m->transparent = d.transparent;
    // Goes through the setters because these two values are kept in the slot maps, not in fields
    // of their own.
    m->setMainTextureOffset(d.mainTextureOffset);
    m->setMainTextureScale(d.mainTextureScale);
    return m;
}

void registerMaterialAssetKind() {
    AssetKind kind;
    kind.prefix = "material";
    kind.type = typeid(Material);
    // Lets SceneError reach the caller and drops the parsed result; nothing enters the cache.
    kind.check = [](ContentFiles& files, const std::string& path) { parseMaterial(files, path); };
    // Unlike check, turns a SceneError into a logged error and a null result.
    kind.load = [](ContentFiles& files, const std::string& path) -> Object* {
        try {
            return loadMaterial(files, path);
        } catch (const SceneError& e) {
            log::error(e.what());
            return nullptr;
        }
    };
    registerAssetKind(std::move(kind));
}

void Material::describe(TypeBuilder<Material>& t) {
    t.field("name", &Material::name)
        .field("color", &Material::color)
        .field("mainTexture", &Material::mainTexture)
        .field("lit", &Material::lit)
        .field("transparent", &Material::transparent)
        .property<Vec2>(
            "mainTextureOffset", [](const Material& m) { return m.mainTextureOffset(); },
            [](Material& m, const Vec2& v) { m.setMainTextureOffset(v); })
        .property<Vec2>(
            "mainTextureScale", [](const Material& m) { return m.mainTextureScale(); },
            [](Material& m, const Vec2& v) { m.setMainTextureScale(v); })
        .op("SetTextureOffset", &Material::setTextureOffset)
        .op("GetTextureOffset", &Material::textureOffset)
        .op("SetTextureScale", &Material::setTextureScale)
        .op("GetTextureScale", &Material::textureScale);
}

}  // namespace platform
