/*
 * Works out which environment and which level each object belongs to, so that checks can tell what
 * is shown together. The constructor takes the first LevelManger, turns its lists into object
 * indexes and marks everything below them; the queries then only read those tables. An entry of -1
 * means the object belongs to no environment or no level and so is not limited by it.
 */
#include "tools/content_check/scene_layout.h"

#include "level/level_manger.h"
#include "level/level_properties.h"
#include "platform/core/game_object.h"
#include "tools/content_check/scene_lookup.h"

namespace {

int indexOf(const std::vector<platform::GameObject*>& objects, const platform::GameObject* o) {
    for (size_t k = 0; k < objects.size(); ++k)
        if (objects[k] == o) return static_cast<int>(k);
    return -1;
}

}  // namespace

SceneLayout::SceneLayout(const platform::SceneData& data, const SceneGeometry& geometry)
    : envOf(data.objects.size(), -1), levelOf(data.objects.size(), -1) {
    std::vector<platform::GameObject*> objects(data.objects.size());
    const LevelManger* manager = nullptr;
    for (size_t k = 0; k < data.objects.size(); ++k) {
        objects[k] = geometry.object(static_cast<int>(k));
        if (!manager) manager = objects[k]->getComponent<LevelManger>();
    }
    if (!manager) return;
    // A null entry is kept as -1 so that positions in envs still match the manager's environment
    // numbers.
    for (const auto& env : manager->EnvOffRoad) envs.push_back(env ? indexOf(objects, env.get()) : -1);
    for (const auto& group : manager->AllLevelContent) {
        const int g = group ? indexOf(objects, group.get()) : -1;
        levels.push_back(g);
        int env = 0;
        if (g >= 0)
            if (const auto* props = objects[g]->getComponent<LevelProperties>()) env = static_cast<int>(props->CurrentLevelEnv);
        // An environment number outside the list falls back to 0, so this list stays as long as
        // `levels` and never holds a negative index.
        levelEnv.push_back(env >= 0 && env < static_cast<int>(envs.size()) ? env : 0);
    }
    // Groups come before their contents in the data.
    for (size_t k = 0; k < data.objects.size(); ++k) {
        const int parent = data.objects[k].parent;
        // Marks are inherited first, then replaced if the object is itself listed, so a nested
        // group overrides the one around it.
        if (parent >= 0) envOf[k] = envOf[parent], levelOf[k] = levelOf[parent];
        for (size_t e = 0; e < envs.size(); ++e)
            if (envs[e] == static_cast<int>(k)) envOf[k] = static_cast<int>(e);
        for (size_t l = 0; l < levels.size(); ++l)
            if (levels[l] == static_cast<int>(k)) levelOf[k] = static_cast<int>(l);
    }
}

// An object's own environment comes first, then that of its level; anything else is placed in the
// first environment.
int SceneLayout::envShownWith(int object) const {
    if (envs.empty()) return -1;
    if (envOf[object] >= 0) return envOf[object];
    if (levelOf[object] >= 0) return levelEnv[levelOf[object]];
    return 0;
}

bool SceneLayout::shownWith(int object, int env, int level) const {
    return (envOf[object] < 0 || envOf[object] == env) && (levelOf[object] < 0 || levelOf[object] == level);
}

std::vector<const SceneGeometry::Ground*> SceneLayout::grounds(const SceneGeometry& geometry, int env,
                                                                int level) const {
    std::vector<const SceneGeometry::Ground*> out;
    for (const SceneGeometry::Ground& g : geometry.grounds())
        if (shownWith(g.object, env, level)) out.push_back(&g);
    return out;
}
