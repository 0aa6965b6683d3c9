/*
 * Implements render targets that are looked up by name, and the asset kind that creates them. A
 * process-wide table maps each name to a live object without owning it; setName and the destructor
 * keep that table in step. Size and depth changes go through setters that raise revision_ only on
 * a real difference. The asset loader turns a path into a recipe, builds the texture under that
 * path as its name and keeps it in a cache, so a later load of the same path returns the same
 * object.
 */
#include "platform/render/render_texture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/content_reader.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

namespace {
// The table is a local static, so it is built on first use, even when a texture is created during
// static initialisation.
std::unordered_map<std::string, RenderTexture*>& byName() {
    static std::unordered_map<std::string, RenderTexture*> names;
    return names;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, bool depth, std::string name) : depth_(depth) {
    setSize(width, height);
    setName(std::move(name));
}

RenderTexture::~RenderTexture() {
    // Taking the name out of the table first keeps find() from handing out a pointer to a
    // destroyed texture.
    setName({});
    gpu_.releaseAll([](RenderDevice& d, GpuHandle h) { d.destroyTarget(h); });
}

void RenderTexture::setSize(int width, int height) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    // The comparison uses the clamped values, so asking for 5000 x 0 twice gives 4096 x 1 and
    // raises the revision at most once.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    ++revision_;
}

void RenderTexture::setDepth(bool depth) {
    if (depth == depth_) return;
    depth_ = depth;
    ++revision_;
}

void RenderTexture::setName(std::string name) {
    if (!name_.empty()) {
        auto it = byName().find(name_);
        // A newer texture may have taken this name over, so the entry is erased only while it
        // still points here.
        if (it != byName().end() && it->second == this) byName().erase(it);
    }
    name_ = std::move(name);
    if (!name_.empty()) byName()[name_] = this;
}

RenderTexture* RenderTexture::find(const std::string& name) {
    auto it = byName().find(name);
    return it == byName().end() ? nullptr : it->second;
}

RenderTextureRecipe parseRenderTextureFile(ContentFiles& files, const std::string& path) {
    auto doc = files.json(path);
    const JsonNode& root = doc->root();
    ContentReader in(path);
    in.requireObject(root, "", "a render texture object");
    in.checkKeys(root, "", {"width", "height", "depth"});
    // Keys missing from the file keep the recipe's defaults: {"width": 512} alone gives 512 x 256
    // with depth.
    RenderTextureRecipe recipe;
    for (const char* key : {"width", "height"})
        if (const JsonNode* v = root.find(key)) {
            const int n = in.integer(*v, std::string("/") + key);
            if (n < 1 || n > 4096) in.fail(std::string("/") + key, "expected 1 to 4096 pixels, got " + std::to_string(n));
            (key[0] == 'w' ? recipe.width : recipe.height) = n;
        }
    if (const JsonNode* v = root.find("depth")) recipe.depth = in.boolean(*v, "/depth");
    return recipe;
}

void registerRenderTextureAssetKind() {
    AssetKind kind;
    kind.prefix = "renderTexture";
    kind.type = typeid(RenderTexture);
    // The size test keeps p.size() - 5 from wrapping and makes a bare ".json" a plain name, while
    // "a.json" counts as a file.
    auto isFile = [](const std::string& p) { return p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0; };
    // Checking parses the file and discards the result, so errors surface as SceneError without a
    // texture being made.
    kind.check = [isFile](ContentFiles& files, const std::string& path) {
        if (path.empty()) throw SceneError("renderTexture: a render texture needs a name");
        if (isFile(path)) parseRenderTextureFile(files, path);
    };
    kind.load = [isFile](ContentFiles& files, const std::string& path) -> Object* {
        static std::map<std::string, std::unique_ptr<RenderTexture>> assets;
        if (auto it = assets.find(path); it != assets.end()) return it->second.get();
        RenderTextureRecipe recipe;
        try {
            if (isFile(path)) recipe = parseRenderTextureFile(files, path);
        } catch (const SceneError& e) {
            log::error(e.what());
            // A failed load is not cached, so the next request reads the file again.
            return nullptr;
        }
        auto rt = std::make_unique<RenderTexture>(recipe.width, recipe.height, recipe.depth, path);
        // The raw pointer is taken before the move, which leaves rt empty; the map owns the
        // texture from then on.
        RenderTexture* raw = rt.get();
        assets.emplace(path, std::move(rt));
        return raw;
    };
    registerAssetKind(std::move(kind));
}

// Writes go through the setters, so they get the same clamping, revision and name table updates as
// calls from code; setting one dimension passes the other's current value.
void RenderTexture::describe(TypeBuilder<RenderTexture>& t) {
    t.property<int>("width", [](const RenderTexture& t) { return t.width(); },
                       [](RenderTexture& t, const int& w) { t.setSize(w, t.height()); })
        .property<int>("height", [](const RenderTexture& t) { return t.height(); },
                       [](RenderTexture& t, const int& h) { t.setSize(t.width(), h); })
        .property<bool>("depth", [](const RenderTexture& t) { return t.depth(); },
                        [](RenderTexture& t, const bool& d) { t.setDepth(d); })
        .property<std::string>("name", [](const RenderTexture& t) { return t.name(); },
                               [](RenderTexture& t, const std::string& n) { t.setName(n); });
}

}  // namespace platform
