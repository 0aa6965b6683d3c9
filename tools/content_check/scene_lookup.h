#pragma once
// Looking things up in parsed scene data by type and field name, for the content checks.

#include <string>
#include <string_view>

#include "platform/core/type_registry.h"
#include "platform/scene/scene_data.h"

namespace content_lookup {

inline std::string pathOf(const platform::SceneData& data, int index) {
    std::string path;
    for (int k = index; k >= 0; k = data.objects[k].parent) path = "/" + data.objects[k].name + path;
    return path;
}

inline bool isType(const platform::ComponentData& c, std::string_view name) {
    const platform::TypeInfo* t = platform::registry().find(name);
    return t && c.type && c.type->isA(*t);
}

inline const platform::ComponentData* componentOf(const platform::ObjectData& o, std::string_view name) {
    for (const platform::ComponentData& c : o.components)
        if (isType(c, name)) return &c;
    return nullptr;
}

// The last value given for a field (an override comes after the prefab's own).
inline const platform::Value* fieldOf(const platform::ComponentData& c, std::string_view name) {
    const platform::Value* found = nullptr;
    for (const auto& [info, value] : c.fields)
        if (info->name == name) found = &value;
    return found;
}

inline bool within(const platform::SceneData& data, int object, int root) {
    for (int k = object; k >= 0; k = data.objects[k].parent)
        if (k == root) return true;
    return false;
}

}  // namespace content_lookup
