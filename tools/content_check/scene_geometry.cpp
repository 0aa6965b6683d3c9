/*
 * Builds a parsed scene into a private world and ties each data index to its built object, so that
 * checks can ask for real poses, bounds and heights. The constructor fills the object table and
 * the list of terrains, and the queries rely on both. Objects and terrain pointers handed out are
 * valid only while this SceneGeometry lives.
 */
#include "tools/content_check/scene_geometry.h"

#include "platform/core/game_object.h"
#include "platform/core/terrain_data.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/render/terrain.h"
#include "platform/scene/scene_builder.h"

SceneGeometry::SceneGeometry(platform::AssetCache& assets, const platform::SceneData& data)
    : world_(std::make_unique<platform::World>()) {
    platform::SceneBuilder builder(*world_, assets);
    const std::vector<platform::GameObject*> roots = builder.build(data);
    // The builder makes the objects in data order and appends each to its parent's children.
    objects_.resize(data.objects.size(), nullptr);
    // Counts how many children of each parent have been matched. If entries 1 and 2 both have
    // parent 0, they take child(0) and child(1). A parent must come before its children, or its
    // slot would still be null.
    std::vector<int> childrenSeen(data.objects.size(), 0);
    size_t root = 0;
    for (size_t k = 0; k < data.objects.size(); ++k) {
        const int parent = data.objects[k].parent;
        if (parent < 0) {
            objects_[k] = roots[root++];
        } else {
            platform::Transform* child = objects_[parent]->transform().child(childrenSeen[parent]++);
            objects_[k] = &child->gameObject();
        }
        if (auto* collider = objects_[k]->getComponent<platform::TerrainCollider>(); collider && collider->terrainData)
            grounds_.push_back({static_cast<int>(k), collider->terrainData.get(), objects_[k]->transform().position()});
    }
}

SceneGeometry::~SceneGeometry() = default;

bool SceneGeometry::heightAt(const std::vector<const Ground*>& grounds, float x, float z, float& height) {
    bool found = false;
    for (const Ground* g : grounds) {
        const float lx = x - g->origin.x, lz = z - g->origin.z;
        const platform::Vec2 size = g->data->size();
        if (lx < 0 || lz < 0 || lx > size.x || lz > size.y) continue;
        const float h = g->data->heightAt(lx, lz) + g->origin.y;
        // The output is written only when a terrain covers the point, and the highest one wins
        // where several overlap.
        if (!found || h > height) height = h;
        found = true;
    }
    return found;
}

bool SceneGeometry::drawnBounds(int index, platform::Bounds& out) const {
    bool any = false;
    for (platform::Renderer* r : objects_[index]->getComponents<platform::Renderer>()) {
        if (r->isEffect() || dynamic_cast<platform::Terrain*>(r)) continue;
        const platform::Bounds b = r->bounds();
        // An empty box must not be merged, or it would stretch the result to a point where nothing
        // is drawn.
        if (b.extents == platform::Vec3{0, 0, 0}) continue;  // draws nothing (yet)
        if (!any) out = b, any = true;
        else out.encapsulate(b);
    }
    return any;
}
