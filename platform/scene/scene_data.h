#pragma once
// SceneData: a scene or prefab file, parsed and checked, ready to be built into objects.
// Parsing may run on a loader thread; building runs on the main thread.

#include <string>
#include <vector>

#include "platform/core/quat.h"
#include "platform/core/type_registry.h"
#include "platform/core/value.h"
#include "platform/core/vec3.h"

namespace platform {

struct ComponentData {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    // Field values in the order they were given; references are Value::pendingRef entries.
    std::vector<std::pair<const FieldInfo*, Value>> fields;
};

struct ObjectData {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Quat rotation = Quat::identity();
    Vec3 scale{1, 1, 1};
    int parent = -1;  // index into SceneData::objects; objects come parents first
    std::vector<ComponentData> components;
};

// What a pending reference points at once built.
struct RefTarget {
    int object = -1;         // index into SceneData::objects
    int component = -1;      // index into that object's components, -1 for the object itself
    std::string assetKind;   // for assets: the prefix before ':' ("prefab")
    std::string assetPath;   // for assets: the path after it
};

struct SceneData {
    std::string file;  // as given, for messages
    std::string name;
    std::vector<ObjectData> objects;
    std::vector<RefTarget> refs;
};

}  // namespace platform
