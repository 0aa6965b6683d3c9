#pragma once
// SceneParser: reads a scene or prefab file into SceneData and checks it completely, so that a
// scene that parses can be built without errors. Any fault (unknown type or field, wrong value
// type, dangling reference, bad JSON) is a SceneError that names the file and the JSON path.
//
// Scene file:   {"name": "MenuScene", "objects": [OBJECT, ...]}
// Prefab file:  OBJECT
// OBJECT:       {"id": "truck", "name": "Truck", "tag": "Player", "layer": 8, "active": true,
//                "transform": {"position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z]},
//                "components": [{"type": "TriggerObject", "enabled": true, "fields": {...}}],
//                "children": [OBJECT, ...]}
//            or  {"prefab": "prefabs/truck.json", "id": ..., "name": ..., "transform": ...,
//                "overrides": {"Body/Wheel": {"active": false,
//                                             "components": {"Rigidbody": {"fields": {...}}}}},
//                "components": [...], "children": [...]}
// References:   "#id", "#id/Child/Leaf", "/Root/Child", any of them with ":Type" or ":Type[1]"
//               for a component, "prefab:prefabs/x.json" for a template, "kind:path" for assets.
// Bindings:     [{"target": "#panel:UIManagerObject", "op": "SetControlls", "arg": 2}]

#include <atomic>
#include <string>

#include "platform/scene/scene_data.h"

namespace platform {

class ContentFiles;
class AssetCache;

class SceneParser {
public:
    SceneParser(ContentFiles& files, AssetCache& assets) : files_(files), assets_(assets) {}

    // `progress`, when given, rises from 0 to 1 as the parse goes on.
    SceneData parseScene(const std::string& file, std::atomic<float>* progress = nullptr);
    SceneData parsePrefab(const std::string& file);

private:
    ContentFiles& files_;
    AssetCache& assets_;
};

}  // namespace platform
