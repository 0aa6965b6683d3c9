#pragma once
// SceneBuilder: turns checked SceneData into objects of a world. The objects come out detached
// (no hooks have run); the caller attaches them to the scene or keeps them as templates.
// Main thread only.

#include <vector>

#include "platform/scene/scene_data.h"

namespace platform {

class World;
class GameObject;
class AssetCache;

class SceneBuilder {
public:
    SceneBuilder(World& world, AssetCache& assets) : world_(world), assets_(assets) {}

    // The root objects, in file order.
    std::vector<GameObject*> build(const SceneData& data);

private:
    World& world_;
    AssetCache& assets_;
};

}  // namespace platform
