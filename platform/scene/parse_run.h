#pragma once
// ParseRun: the state of one scene or prefab parse (internal to the scene parser).
//
// Files:
//   scene_parser.cpp  the tree: scene and prefab roots, objects, prefab instances and their
//                     overrides, components, children, and the field conversion pass
//   field_json.cpp    field values: JSON to Value by the field's type, references and bindings

#include <atomic>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/json_tree.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_error.h"

namespace platform {

class ContentFiles;
class AssetCache;

using Json = JsonNode;

class ParseRun {
public:
    ParseRun(ContentFiles& files, AssetCache& assets, std::string file)
        : files_(files), assets_(assets) {
        data.file = std::move(file);
    }

    void parseSceneRoot(const Json& doc, std::atomic<float>* progress);
    void parsePrefabRoot(const Json& doc);
    void setObjectHint(size_t count) { objectHint_ = count; }

    SceneData data;

private:
    // Ids and root objects of one file instance; references resolve within it.
    struct Scope {
        std::string file;
        std::unordered_map<std::string, int> ids;
        std::vector<int> roots;
        // The first root of each name, indexed up to roots[rootsIndexed] when a path asks (a
        // root's name no longer changes once it is in `roots`).
        std::unordered_map<std::string, int> rootByName;
        size_t rootsIndexed = 0;
    };
    struct PendingField {
        int object;
        int component;
        std::string name;
        const Json* value;
        int scope;
        std::string path;
    };

    [[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& what) const;

    int newScope(const std::string& file);
    int parseObject(const Json& j, int scope, int parent, const std::string& path, int depth);
    int parsePrefabInstance(const Json& j, int scope, int parent, const std::string& path, int depth);
    void parseComponents(const Json& list, int object, int scope, const std::string& path);
    void parseChildren(const Json& list, int object, int scope, const std::string& path, int depth);
    // Applies id, name, tag, layer, active and transform; other keys must be among `callerKeys`.
    void applyObjectKeys(const Json& j, int object, int scope, const std::string& path,
                         std::initializer_list<std::string_view> callerKeys);
    void applyTransform(const Json& j, ObjectData& o, int scope, const std::string& path);
    void applyOverrides(const Json& overrides, int root, int scope, const std::string& path);
    // Converts the field values pending from `first` on, and drops them from the list.
    void convertFields(size_t first, std::atomic<float>* progress, float from, float to);

    // Field values (field_json.cpp).
    Value convert(const Json& j, const FieldType& type, int scope, const std::string& path);
    Value convertAny(const Json& j, int scope, const std::string& path);
    Value convertBindings(const Json& j, int scope, const std::string& path);
    Vec3 vector3(const Json& j, int scope, const std::string& path);
    // Resolves a reference text; `required` is the C++ type the field wants.
    int reference(const std::string& text, std::type_index required, int scope, const std::string& path);
    int objectByPath(const std::string& text, size_t& end, int scope, const std::string& path);
    const TypeInfo* targetType(const RefTarget& target) const;

    ContentFiles& files_;
    AssetCache& assets_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<std::vector<int>> children_;
    std::vector<PendingField> pending_;
    std::vector<std::string> prefabStack_;
    std::vector<std::shared_ptr<const JsonDocument>> docs_;  // keeps pending field values alive
    size_t objectHint_ = 0;
    int valueDepth_ = 0;  // nesting of the field value being converted
};

// Builds "path/key" and "path/3" JSON pointer paths for messages.
inline std::string jsonPath(const std::string& path, const std::string& key) { return path + "/" + key; }
inline std::string jsonPath(const std::string& path, size_t index) {
    return path + "/" + std::to_string(index);
}

}  // namespace platform
