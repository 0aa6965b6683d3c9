#pragma once
// SceneGeometry: a parsed scene built into a world of its own (detached objects: no component
// runs), so the content checks can ask the engine itself where things are: world poses, the
// bounds renderers and colliders report, and the height of the ground under a point.

#include <memory>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/vec3.h"
#include "platform/scene/scene_data.h"

namespace platform {
class AssetCache;
class GameObject;
class TerrainData;
class World;
}  // namespace platform

class SceneGeometry {
public:
    // A terrain collider: its grid and its object's position (the grid's corner).
    struct Ground {
        int object = -1;
        const platform::TerrainData* data = nullptr;
        platform::Vec3 origin;
    };

    // Throws SceneError when an asset cannot be loaded.
    SceneGeometry(platform::AssetCache& assets, const platform::SceneData& data);
    ~SceneGeometry();

    // The built object of data.objects[index].
    platform::GameObject* object(int index) const { return objects_[index]; }
    const std::vector<Ground>& grounds() const { return grounds_; }

    // The highest ground among `grounds` under world (x, z); false when none covers it.
    static bool heightAt(const std::vector<const Ground*>& grounds, float x, float z, float& height);
    // The world box around what the object draws (its own renderers, not its children's);
    // false when it draws nothing.
    bool drawnBounds(int index, platform::Bounds& out) const;

private:
    std::unique_ptr<platform::World> world_;
    std::vector<platform::GameObject*> objects_;
    std::vector<Ground> grounds_;
};
