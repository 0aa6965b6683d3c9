#pragma once
// AssetCache: the data a scene refers to by "kind:path": prefab templates ("prefab:...") and
// whatever other kinds the engine modules register (sounds, textures, ...). Checking an asset
// may run on a loader thread; loading it runs on the main thread.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <typeindex>

#include "platform/core/ref.h"
#include "platform/core/vec2.h"
#include "platform/scene/scene_data.h"

namespace platform {

class ContentFiles;
class World;
class GameObject;

struct AssetKind {
    std::string prefix;                 // "clip", "texture", ...
    std::type_index type = typeid(void);  // what load() returns
    // Throws SceneError when the asset cannot be used. Called from a loader thread.
    std::function<void(ContentFiles&, const std::string& path)> check;
    // Main thread; the returned object lives as long as the module that made it.
    std::function<Object*(ContentFiles&, const std::string& path)> load;
    // Optional (textures): the size in pixels of the picture file `path` names, (0, 0) when it
    // names none; throws SceneError as check does. Called from a loader thread.
    std::function<Vec2(ContentFiles&, const std::string& path)> pictureSize;
};

// Registers an asset kind for every asset cache (engine modules call this at start-up).
void registerAssetKind(AssetKind kind);
const AssetKind* findAssetKind(const std::string& prefix);

class AssetCache {
public:
    explicit AssetCache(ContentFiles& files) : files_(files) {}

    // The parsed template of a prefab, checked once and cached. Throws SceneError.
    std::shared_ptr<const SceneData> prefabData(const std::string& path);
    // The built template of a prefab: detached objects that are never part of a scene.
    GameObject* prefab(World& world, const std::string& path);
    // Checks an asset of any kind (the prefab template, or the kind's own check).
    void check(const std::string& kind, const std::string& path);
    Object* load(World& world, const std::string& kind, const std::string& path);

private:
    ContentFiles& files_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const SceneData>> prefabData_;
    std::set<std::string> parsing_;  // prefabs being parsed on this call chain (cycles)
    std::map<std::string, Ref<GameObject>> templates_;
    std::set<std::pair<std::string, std::string>> checked_;
};

}  // namespace platform
