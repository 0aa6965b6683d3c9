/*
 * Makes sprites from JSON descriptions or directly from picture files, and caches them by content
 * root and path. A description is checked and converted to SpriteData first, and only a complete
 * result becomes a cached Sprite. Picture sizes come from the asset kind registered as "texture",
 * if it offers them. Faults in a description travel as SceneError; the registered check lets them
 * through, while the registered load logs them and returns null.
 */
#include "platform/ui/sprite.h"

#include <filesystem>
#include <initializer_list>
#include <map>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

namespace {

// Builds messages such as "a.json: /rect/2: expected a number"; an empty path stands for the root
// and prints as "/". Since it never returns, callers can use the checked value right after it.
[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& what) {
    throw SceneError(file + ": " + (path.empty() ? "/" : path) + ": " + what);
}

// The caller's array must hold count floats. They are written one by one, so a throw can leave it
// partly filled.
void numbers(const JsonNode& node, const std::string& file, const std::string& path, float* out, size_t count) {
    if (!node.is_array() || node.size() != count)
        fail(file, path, "expected an array of " + std::to_string(count) + " numbers");
    for (size_t k = 0; k < count; ++k) {
        if (!node[k].is_number()) fail(file, path + "/" + std::to_string(k), "expected a number");
        out[k] = node[k].get<float>();
    }
}

bool isJson(const std::string& path) { return std::filesystem::path(path).extension() == ".json"; }

}  // namespace

SpriteData parseSprite(const JsonNode& root, const std::string& file, const PictureSizeOf& pictureSize) {
    if (!root.is_object()) fail(file, "", "expected a sprite object");
    // Rejecting unknown keys reports a misspelt name that would otherwise be ignored.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string_view key = it.keyView();
        if (key != "texture" && key != "rect" && key != "textureSize" && key != "uv" && key != "border")
            // Appended, not `"/" + std::string`: GCC 12 warns (-Wrestrict) on that front insert.
            fail(file, std::string("/").append(key), "unknown key '" + std::string(key) + "'");
    }
    SpriteData s;
    const JsonNode* texture = root.find("texture");
    if (!texture || !texture->is_string() || texture->string().empty())
        fail(file, "/texture", "expected the texture's file name");
    s.texture = texture->get<std::string>();
    Vec2 picture{0, 0};
    // Without this callback the picture's size stays (0, 0), which the code below treats as
    // unknown.
    if (pictureSize) {
        try {
            picture = pictureSize(s.texture);
        } catch (const SceneError& e) {
            // Rethrown so that the message names the sprite file and its texture entry as well as
            // the original problem.
            fail(file, "/texture", e.what());
        }
    }
    // The texture's size: a picture's own, or as the file says (and then the two must agree).
    float t[2] = {picture.x, picture.y};
    if (const JsonNode* textureSize = root.find("textureSize")) {
        numbers(*textureSize, file, "/textureSize", t, 2);
        if (!(t[0] > 0 && t[1] > 0)) fail(file, "/textureSize", "expected a positive size");
        // Compared only when the picture's own size is known; otherwise the size in the file is
        // taken as given.
        if (picture.x > 0 && (t[0] != picture.x || t[1] != picture.y))
            fail(file, "/textureSize",
                 "the picture " + s.texture + " is " + std::to_string(static_cast<int>(picture.x)) + " x " +
                     std::to_string(static_cast<int>(picture.y)) + " pixels");
    }
    // False when neither the picture nor the file gave a size. Pixel rects then cannot be
    // converted, while uv still can be read.
    const bool sized = t[0] > 0 && t[1] > 0;
    const JsonNode* rect = root.find("rect");
    if (rect && root.find("uv")) fail(file, "/uv", "give either \"rect\" or \"uv\"");
    if (rect) {
        float r[4];
        numbers(*rect, file, "/rect", r, 4);
        if (!sized) fail(file, "/textureSize", "a \"rect\" needs the texture's size");
        if (r[2] < 0 || r[3] < 0) fail(file, "/rect", "expected a non-negative width and height");
        // Position and size in pixels become two corners in fractions. In a 256 x 128 texture, the
        // rect 64, 32, 128, 64 gives 0.25, 0.25, 0.75, 0.75.
        s.uv = {r[0] / t[0], r[1] / t[1], (r[0] + r[2]) / t[0], (r[1] + r[3]) / t[1]};
        s.size = {r[2], r[3]};
    } else if (const JsonNode* uv = root.find("uv")) {
        float u[4];
        numbers(*uv, file, "/uv", u, 4);
        s.uv = {u[0], u[1], u[2], u[3]};
        // The reverse step: in a 256 x 128 texture, uv 0, 0, 0.5, 1 gives a size of 128 x 128.
        // With no known texture size, the size keeps its default.
        if (sized) s.size = {(u[2] - u[0]) * t[0], (u[3] - u[1]) * t[1]};
    } else if (sized) {
        // With neither rect nor uv, the sprite has the size of the whole texture and uv keeps its
        // default.
        s.size = {t[0], t[1]};
    }
    if (const JsonNode* border = root.find("border")) {
        float b[4];
        numbers(*border, file, "/border", b, 4);
        for (float v : b)
            if (v < 0) fail(file, "/border", "expected borders of 0 or more pixels");
        s.border = {b[0], b[1], b[2], b[3]};
    }
    return s;
}

namespace {

// The cache owns the sprites. Each is allocated separately, so pointers handed out stay valid as
// the map grows, and nothing here removes an entry.
std::map<std::string, std::unique_ptr<Sprite>>& spriteCache() {
    static std::map<std::string, std::unique_ptr<Sprite>> cache;
    return cache;
}

// The size of the picture file a texture reference names, checked; (0, 0) when it names none.
Vec2 pictureSizeIn(ContentFiles& files, const std::string& texture) {
    const AssetKind* kind = findAssetKind("texture");
    // Both the kind and its pictureSize function are optional, so each is tested before the call.
    return kind && kind->pictureSize ? kind->pictureSize(files, texture) : Vec2{0, 0};
}

SpriteData readSprite(ContentFiles& files, const std::string& path) {
    // A description may name any texture, so its size is looked up through a callback once the
    // name has been parsed. A plain picture needs no parsing and serves as its own texture.
    if (isJson(path))
        return parseSprite(files.json(path)->root(), path,
                           [&](const std::string& texture) { return pictureSizeIn(files, texture); });
    readContentFile(files, path);  // the picture must be there to be read
    SpriteData s;
    s.texture = path;
    s.size = pictureSizeIn(files, path);
    return s;
}

}  // namespace

Sprite* loadSprite(ContentFiles& files, const std::string& path) {
    // The root is part of the key because the same relative path under two roots can mean
    // different files. The newline keeps the two parts apart.
    const std::string key = files.root().string() + "\n" + path;
    auto it = spriteCache().find(key);
    if (it != spriteCache().end()) return it->second.get();
    auto sprite = std::make_unique<Sprite>();
    // This can throw. Nothing has been cached yet, so a failed path is read again at the next
    // request.
    const SpriteData read = readSprite(files, path);
    // A picture is made now, with the scene, rather than at its first draw.
    if (const AssetKind* kind = findAssetKind("texture"); kind && kind->load && pictureSizeIn(files, read.texture).x > 0)
        kind->load(files, read.texture);
    sprite->name = path;
    sprite->texture = read.texture;
    sprite->uv = read.uv;
    sprite->size = read.size;
    sprite->border = read.border;
    // Taken before the move, which leaves the unique_ptr empty.
    Sprite* raw = sprite.get();
    spriteCache()[key] = std::move(sprite);
    return raw;
}

void registerSpriteAssetKind() {
    AssetKind kind;
    kind.prefix = "sprite";
    kind.type = typeid(Sprite);
    // Reads and validates without creating or caching a sprite, and lets the exception reach the
    // caller.
    kind.check = [](ContentFiles& files, const std::string& path) { readSprite(files, path); };
    kind.load = [](ContentFiles& files, const std::string& path) -> Object* {
        try {
            // Callers get a pointer that the cache still owns, so they must not delete it.
            return loadSprite(files, path);
        } catch (const SceneError& e) {
            log::error(e.what());
            return nullptr;
        }
    };
    registerAssetKind(std::move(kind));
}

void Sprite::describe(TypeBuilder<Sprite>& t) {
    t.field("name", &Sprite::name)
        .field("texture", &Sprite::texture)
        .field("uv", &Sprite::uv)
        .field("size", &Sprite::size)
        .field("border", &Sprite::border);
}

}  // namespace platform
