#pragma once
// SceneLayout: which part of a scene an object belongs to, for the checks that need the ground
// under it. The level controller's environment groups (`EnvOffRoad`) are shown one at a time,
// the level groups (`AllLevelContent`) too; a level shows the environment its LevelProperties
// names, and free drive (and whatever sits outside every group) shows the first one. Objects
// stand on the terrains that are shown with them.

#include <string>
#include <vector>

#include "tools/content_check/scene_geometry.h"

struct SceneLayout {
    // Reads the first LevelManger of the scene; without one there are no groups.
    SceneLayout(const platform::SceneData& data, const SceneGeometry& geometry);

    std::vector<int> envs;      // objects, -1 for a missing entry
    std::vector<int> levels;    // objects, -1 for a missing entry
    std::vector<int> levelEnv;  // per level: the environment it shows
    std::vector<int> envOf;     // per object: the environment group it is in, or -1
    std::vector<int> levelOf;   // per object: the level group it is in, or -1

    // The environment shown with the object, or -1 when the scene has none.
    int envShownWith(int object) const;
    // The terrains shown with environment `env` and level `level` (-1: outside every level).
    std::vector<const SceneGeometry::Ground*> grounds(const SceneGeometry& geometry, int env, int level) const;
    // Whether an object of environment `env` and level `level` is there at the same time.
    bool shownWith(int object, int env, int level) const;
};
