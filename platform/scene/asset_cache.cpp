/*
 * Keeps one registry of asset kinds for the whole program, and per cache the parsed prefabs, their
 * built templates and the assets that passed their check. A prefab goes from path to parsed data
 * to a built object, each step falling back on the one before it. Other kinds are handed to the
 * functions their module registered. The mutex guards the parsed data and the checked set but not
 * the built templates.
 */
#include "platform/scene/asset_cache.h"

#include <algorithm>
#include <vector>

#include "platform/core/world.h"
#include "platform/scene/content_files.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_parser.h"

namespace platform {

namespace {
std::vector<AssetKind>& kinds() {
    static std::vector<AssetKind> k;
    return k;
}
// The prefabs being parsed by this thread, innermost last: a template that refers to itself
// through its own references would never finish.
thread_local std::vector<std::string> t_parsing;
}  // namespace

void registerAssetKind(AssetKind kind) {
    auto& list = kinds();
    // Registering a prefix again replaces the earlier kind, so a prefix has at most one entry.
    std::erase_if(list, [&](const AssetKind& k) { return k.prefix == kind.prefix; });
    list.push_back(std::move(kind));
}

const AssetKind* findAssetKind(const std::string& prefix) {
    // The result points into the registry's vector, so a later registerAssetKind can leave it
    // dangling.
    for (const AssetKind& k : kinds())
        if (k.prefix == prefix) return &k;
    return nullptr;
}

std::shared_ptr<const SceneData> AssetCache::prefabData(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        auto it = prefabData_.find(path);
        if (it != prefabData_.end()) return it->second;
    }
    if (std::find(t_parsing.begin(), t_parsing.end(), path) != t_parsing.end())
        throw SceneError("prefab '" + path + "' refers to itself");
    t_parsing.push_back(path);
    std::shared_ptr<const SceneData> data;
    try {
        // The mutex is not held here because parsing can come back into prefabData for a nested
        // prefab, and std::mutex cannot be locked twice by one thread. Two threads may therefore
        // parse the same path; the later store wins.
        SceneParser parser(files_, *this);
        data = std::make_shared<const SceneData>(parser.parsePrefab(path));
    } catch (...) {
        t_parsing.pop_back();
        throw;
    }
    t_parsing.pop_back();
    std::lock_guard lock(mutex_);
    prefabData_[path] = data;
    return data;
}

GameObject* AssetCache::prefab(World& world, const std::string& path) {
    auto it = templates_.find(path);
    if (it != templates_.end())
        if (GameObject* built = it->second.get()) return built;
    auto data = prefabData(path);
    SceneBuilder builder(world, *this);
    std::vector<GameObject*> roots = builder.build(*data);
    GameObject* root = roots.empty() ? nullptr : roots.front();
    templates_[path] = root;
    return root;
}

void AssetCache::check(const std::string& kind, const std::string& path) {
    if (kind == "prefab") {
        prefabData(path);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Only passed checks are remembered, so a failing asset is checked again on the next call.
        if (checked_.count({kind, path})) return;
    }
    const AssetKind* k = findAssetKind(kind);
    if (!k) throw SceneError("unknown asset kind '" + kind + "'");
    // A module's check that fails some other way is still a load error, not the end of the game.
    try {
        if (k->check) k->check(files_, path);
    } catch (const SceneError&) {
        throw;
    } catch (const std::exception& e) {
        throw SceneError(kind + ":" + path + ": " + e.what());
    }
    std::lock_guard lock(mutex_);
    checked_.insert({kind, path});
}

Object* AssetCache::load(World& world, const std::string& kind, const std::string& path) {
    if (kind == "prefab") return prefab(world, path);
    const AssetKind* k = findAssetKind(kind);
    if (!k || !k->load) return nullptr;
    return k->load(files_, path);
}

}  // namespace platform
