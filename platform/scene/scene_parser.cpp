/*
 * Turns a scene or prefab JSON file into a flat SceneData, in two steps. The first walks the JSON,
 * appends objects and components, and queues each component field value in pending_ unconverted.
 * The second, convertFields, checks and converts the queued values once the objects they may refer
 * to exist. Each file read, and each use of a prefab, gets its own scope, so ids and names are
 * looked up per file and not across the whole scene. A prefab runs both steps before its instance
 * changes anything, then the instance's own keys, overrides, components and children follow in
 * that order. Any fault throws out of the run, so no partly filled result is returned.
 */
#include "platform/scene/scene_parser.h"

#include <algorithm>
#include <initializer_list>

#include "platform/core/type_registry.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/parse_run.h"

namespace platform {

namespace {

// Bounds the recursion through children and prefabs. The root is at depth 0, so an object at depth
// 200 still parses and one at 201 fails.
constexpr int kMaxDepth = 200;

// Calls onUnknown for each key that is not in the allowed list; the callers here pass a function
// that throws, so the first unknown key ends the parse. Missing keys are not reported, so the
// caller checks for those it requires.
template <class OnUnknown>
void checkKeys(const Json& j, std::initializer_list<std::string_view> allowed, OnUnknown onUnknown) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.keyView()) == allowed.end()) onUnknown(it.key());
}

}  // namespace

// Does not return: callers go on to use the checked value without an else branch. An empty path
// means the document root and is shown as "/".
void ParseRun::fail(const std::string& file, const std::string& path, const std::string& what) const {
    throw SceneError(file + ": " + (path.empty() ? "/" : path) + ": " + what);
}

// Returns the index of the new scope. Each scope is a separate heap object, so the references to
// scope->file that the parse methods hold stay valid when a nested prefab makes scopes_ grow.
int ParseRun::newScope(const std::string& file) {
    auto scope = std::make_unique<Scope>();
    scope->file = file;
    scopes_.push_back(std::move(scope));
    return static_cast<int>(scopes_.size()) - 1;
}

void ParseRun::parseSceneRoot(const Json& doc, std::atomic<float>* progress) {
    const int scope = newScope(data.file);
    if (!doc.is_object()) fail(data.file, "", "a scene file must hold a JSON object");
    checkKeys(doc, {"name", "objects"},
              [&](const std::string& k) { fail(data.file, "/" + k, "unknown key '" + k + "'"); });
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) fail(data.file, "/name", "expected a string");
        data.name = doc["name"].get<std::string>();
    }
    if (!doc.contains("objects") || !doc["objects"].is_array())
        fail(data.file, "/objects", "a scene needs an array of objects");
    const Json& objects = doc["objects"];
    // The hint only saves reallocations. A wrong one is harmless, because both vectors still grow
    // as needed and objects are addressed by index.
    data.objects.reserve(objectHint_);
    children_.reserve(objectHint_);
    for (size_t k = 0; k < objects.size(); ++k) {
        int root = parseObject(objects[k], scope, -1, jsonPath("/objects", k), 0);
        scopes_[scope]->roots.push_back(root);
        // With four root objects the first one brings progress to 0.5 * 1 / 4 = 0.125 and the last
        // to 0.5. An empty array skips the loop, and convertFields then stores 1.
        if (progress) progress->store(0.5f * static_cast<float>(k + 1) / static_cast<float>(objects.size()));
    }
    // Starts at 0 because nested prefabs have already converted and removed their own entries;
    // what is left was queued by the scene file itself. Waiting until here lets a field refer to
    // an object that comes later in the file.
    convertFields(0, progress, 0.5f, 1.0f);
}

// A prefab file holds one object, which becomes the only root of its scope. The result takes that
// object's name, or "GameObject" if neither it nor a prefab it is based on gives one.
void ParseRun::parsePrefabRoot(const Json& doc) {
    const int scope = newScope(data.file);
    int root = parseObject(doc, scope, -1, "", 0);
    scopes_[scope]->roots.push_back(root);
    data.name = data.objects[root].name;
    convertFields(0, nullptr, 0, 0);
}

// Returns the object's index in data.objects. An object is appended before its children are
// parsed, so a parent's index is lower than those of its children.
int ParseRun::parseObject(const Json& j, int scope, int parent, const std::string& path, int depth) {
    const std::string& file = scopes_[scope]->file;
    if (depth > kMaxDepth) fail(file, path, "objects nest deeper than " + std::to_string(kMaxDepth));
    if (!j.is_object()) fail(file, path, "an object must be a JSON object");
    if (j.contains("prefab")) return parsePrefabInstance(j, scope, parent, path, depth);
    const int index = static_cast<int>(data.objects.size());
    // data.objects and children_ grow together, so one index serves both. Code below uses that
    // index and not a reference, since parsing children can reallocate the vectors.
    data.objects.emplace_back();
    children_.emplace_back();
    data.objects[index].name = "GameObject";
    data.objects[index].parent = parent;
    // Children are listed in file order, which decides which one an override path finds when
    // siblings share a name. A prefab's root is linked here too, so parsePrefabInstance must not
    // link it again.
    if (parent >= 0) children_[parent].push_back(index);
    applyObjectKeys(j, index, scope, path, {"components", "children"});
    if (j.contains("components")) parseComponents(j["components"], index, scope, jsonPath(path, "components"));
    if (j.contains("children")) parseChildren(j["children"], index, scope, jsonPath(path, "children"), depth);
    return index;
}

// Parses the prefab in a scope of its own, beneath the instance's parent, then treats its root as
// the instance. The order of the later steps matters: overrides come before the instance's own
// components and children, so they can address only what the prefab brought.
int ParseRun::parsePrefabInstance(const Json& j, int scope, int parent, const std::string& path, int depth) {
    const std::string& file = scopes_[scope]->file;
    const Json& ref = j["prefab"];
    if (!ref.is_string()) fail(file, jsonPath(path, "prefab"), "expected the path of a prefab file");
    const std::string prefabFile = ref.get<std::string>();
    // prefabStack_ holds the prefabs being parsed right now, so using one prefab twice side by
    // side is fine and only nesting is refused. The file the run started with is never pushed,
    // hence the separate comparison with data.file.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), prefabFile) != prefabStack_.end() ||
        prefabFile == data.file)
        fail(file, jsonPath(path, "prefab"), "prefab '" + prefabFile + "' contains itself");

    std::shared_ptr<const JsonDocument> doc;
    // Reports a prefab that cannot be loaded at the place that refers to it, with the original
    // message kept as the last part.
    try {
        doc = files_.json(prefabFile);
    } catch (const SceneError& e) {
        fail(file, jsonPath(path, "prefab"), e.what());
    }
    docs_.push_back(doc);
    const int inner = newScope(prefabFile);
    // Marks where the prefab's fields begin in the queue. Entries before it belong to the
    // enclosing files and must wait until their objects are complete.
    const size_t firstPending = pending_.size();
    prefabStack_.push_back(prefabFile);
    // The path restarts at the root because errors inside the prefab are reported against its own
    // file. The extra level makes chains of prefabs count towards kMaxDepth.
    const int root = parseObject(doc->root(), inner, parent, "", depth + 1);
    prefabStack_.pop_back();
    scopes_[inner]->roots.push_back(root);
    // The prefab's references go by the names in its own file: resolve them before this
    // instance renames anything.
    convertFields(firstPending, nullptr, 0, 0);

    // Uses the outer scope, so an "id" given here is known in the enclosing file while the
    // prefab's own ids stay in the inner scope. Two instances of one prefab therefore do not clash
    // over the ids inside it.
    applyObjectKeys(j, root, scope, path, {"prefab", "overrides", "components", "children"});
    if (j.contains("overrides")) applyOverrides(j["overrides"], root, scope, jsonPath(path, "overrides"));
    if (j.contains("components")) parseComponents(j["components"], root, scope, jsonPath(path, "components"));
    if (j.contains("children")) parseChildren(j["children"], root, scope, jsonPath(path, "children"), depth);
    return root;
}

// Serves plain objects, prefab instances and override patches. Keys that are absent leave the
// object as it is, which is how an instance keeps the prefab's values. callerKeys are accepted but
// not handled here; the caller reads them itself.
void ParseRun::applyObjectKeys(const Json& j, int object, int scope, const std::string& path,
                               std::initializer_list<std::string_view> callerKeys) {
    const std::string& file = scopes_[scope]->file;
    // One pass over the members: large scenes have many objects and few keys each.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string_view key = it.keyView();
        const Json& v = it.value();
        ObjectData& o = data.objects[object];
        if (key == "name") {
            if (!v.is_string()) fail(file, jsonPath(path, "name"), "expected a string");
            o.name = v.get<std::string>();
        } else if (key == "id") {
            if (!v.is_string() || v.string().empty()) fail(file, jsonPath(path, "id"), "expected a non-empty string");
            // emplace leaves an existing entry alone and returns it, so a repeated id is caught
            // and does not redirect the first one. Ids must be unique only within one scope.
            auto [slot, fresh] = scopes_[scope]->ids.emplace(v.get<std::string>(), object);
            if (!fresh) fail(file, jsonPath(path, "id"), "id '" + slot->first + "' is used twice");
        } else if (key == "tag") {
            if (!v.is_string()) fail(file, jsonPath(path, "tag"), "expected a string");
            o.tag = v.get<std::string>();
        } else if (key == "layer") {
            if (!v.is_number_integer() || v.integer() < 0 || v.integer() > 31)
                fail(file, jsonPath(path, "layer"), "expected a layer number from 0 to 31");
            o.layer = v.get<int>();
        } else if (key == "active") {
            if (!v.is_boolean()) fail(file, jsonPath(path, "active"), "expected true or false");
            o.active = v.get<bool>();
        } else if (key == "transform") {
            applyTransform(v, o, scope, jsonPath(path, "transform"));
        } else if (std::find(callerKeys.begin(), callerKeys.end(), key) == callerKeys.end()) {
            fail(file, jsonPath(path, it.key()), "unknown key '" + it.key() + "'");
        }
    }
}

// Each part is optional and replaces the old value as a whole. An instance that gives only
// "position" keeps the prefab's rotation and scale. Rotation is written as three Euler angles and
// stored as a quaternion.
void ParseRun::applyTransform(const Json& j, ObjectData& o, int scope, const std::string& path) {
    const std::string& file = scopes_[scope]->file;
    if (!j.is_object()) fail(file, path, "expected {\"position\", \"rotation\", \"scale\"}");
    checkKeys(j, {"position", "rotation", "scale"},
              [&](const std::string& k) { fail(file, jsonPath(path, k), "unknown key '" + k + "'"); });
    if (j.contains("position")) o.position = vector3(j["position"], scope, jsonPath(path, "position"));
    if (j.contains("rotation")) o.rotation = Quat::euler(vector3(j["rotation"], scope, jsonPath(path, "rotation")));
    if (j.contains("scale")) o.scale = vector3(j["scale"], scope, jsonPath(path, "scale"));
}

// Appends the components in list order after those the object already has. Type and enabled state
// are checked at once, while field values are only queued.
void ParseRun::parseComponents(const Json& list, int object, int scope, const std::string& path) {
    const std::string& file = scopes_[scope]->file;
    if (!list.is_array()) fail(file, path, "expected an array of components");
    for (size_t k = 0; k < list.size(); ++k) {
        const Json& c = list[k];
        const std::string cpath = jsonPath(path, k);
        if (!c.is_object()) fail(file, cpath, "a component must be a JSON object");
        checkKeys(c, {"type", "enabled", "fields"},
                  [&](const std::string& key) { fail(file, jsonPath(cpath, key), "unknown key '" + key + "'"); });
        if (!c.contains("type") || !c["type"].is_string()) fail(file, jsonPath(cpath, "type"), "a component needs a type name");
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = registry().find(typeName);
        if (!type) fail(file, jsonPath(cpath, "type"), "unknown component type '" + typeName + "'");
        // Must come before the general check to give its own message: the transform is part of
        // ObjectData and is set by a separate key.
        if (typeName == "Transform")
            fail(file, jsonPath(cpath, "type"), "every object has a Transform; set it with \"transform\"");
        if (!type->isComponent || !type->create)
            fail(file, jsonPath(cpath, "type"), "'" + typeName + "' is not a component that can be added");
        ComponentData data_;
        data_.type = type;
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) fail(file, jsonPath(cpath, "enabled"), "expected true or false");
            data_.enabled = c["enabled"].get<bool>();
        }
        auto& components = data.objects[object].components;
        components.push_back(std::move(data_));
        // The queue stores this position and the object's index, not pointers, because both
        // vectors may reallocate before the fields are converted.
        const int ci = static_cast<int>(components.size()) - 1;
        if (c.contains("fields")) {
            const Json& fields = c["fields"];
            const std::string fpath = jsonPath(cpath, "fields");
            if (!fields.is_object()) fail(file, fpath, "expected an object of field values");
            for (auto it = fields.begin(); it != fields.end(); ++it)
                pending_.push_back({object, ci, it.key(), &it.value(), scope, jsonPath(fpath, it.key())});
        }
    }
}

void ParseRun::parseChildren(const Json& list, int object, int scope, const std::string& path, int depth) {
    if (!list.is_array()) fail(scopes_[scope]->file, path, "expected an array of objects");
    for (size_t k = 0; k < list.size(); ++k) parseObject(list[k], scope, object, jsonPath(path, k), depth + 1);
}

// Keys are child paths below the prefab's root, and fields in a patch are queued with the
// enclosing file's scope, so their references follow that file's ids.
void ParseRun::applyOverrides(const Json& overrides, int root, int scope, const std::string& path) {
    const std::string& file = scopes_[scope]->file;
    if (!overrides.is_object()) fail(file, path, "expected an object of overrides by child path");
    // Every path is found before any override applies: the keys name objects as the prefab
    // does, even when an earlier override renames one of them.
    std::vector<int> targets;
    targets.reserve(overrides.size());
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string opath = jsonPath(path, it.key());
        int target = root;
        std::string rest = it.key();
        // Walks one name per turn. "Body/Wheel" first gives "Body" with "Wheel" left over, then
        // "Wheel" with nothing left. An empty key or "." skips the loop and means the root itself.
        // Among siblings of the same name the first is taken.
        while (!rest.empty() && rest != ".") {
            const size_t slash = rest.find('/');
            const std::string name = rest.substr(0, slash);
            int next = -1;
            for (int child : children_[target])
                if (data.objects[child].name == name) {
                    next = child;
                    break;
                }
            if (next < 0) fail(file, opath, "the prefab has no child '" + it.key() + "'");
            target = next;
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        targets.push_back(target);
    }
    // Counts along with a second pass over the same unchanged JSON object, so targets[patchIndex]
    // belongs to the current key.
    size_t patchIndex = 0;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string opath = jsonPath(path, it.key());
        const int target = targets[patchIndex++];
        const Json& patch = it.value();
        if (!patch.is_object()) fail(file, opath, "expected an object");
        // "children" is not among the accepted keys, so a patch can change existing objects but
        // not add any.
        applyObjectKeys(patch, target, scope, opath, {"components"});
        if (!patch.contains("components")) continue;
        const Json& comps = patch["components"];
        const std::string cpath = jsonPath(opath, "components");
        if (!comps.is_object()) fail(file, cpath, "expected an object of components by type");
        for (auto c = comps.begin(); c != comps.end(); ++c) {
            const std::string ccpath = jsonPath(cpath, c.key());
            std::string typeName = c.key();
            int nth = 0;
            // Splits off an index counted from 0. In "Rigidbody[1]" the bracket is at 9 and the
            // length is 12, so one character from position 10 gives nth = 1 and the type name
            // becomes "Rigidbody". Without brackets nth stays 0, the first component of that type.
            if (auto open = typeName.find('['); open != std::string::npos && typeName.back() == ']') {
                try {
                    nth = std::stoi(typeName.substr(open + 1, typeName.size() - open - 2));
                } catch (...) {
                    fail(file, ccpath, "expected Type or Type[n]");
                }
                typeName = typeName.substr(0, open);
            }
            auto& list = data.objects[target].components;
            int found = -1;
            // seen goes up only when the type name matches, because && skips the right side
            // otherwise. Components of other types in between therefore do not count.
            for (int k = 0, seen = 0; k < static_cast<int>(list.size()); ++k)
                if (list[k].type->name == typeName && seen++ == nth) {
                    found = k;
                    break;
                }
            if (found < 0) fail(file, ccpath, "'" + data.objects[target].name + "' has no " + c.key() + " component");
            const Json& cpatch = c.value();
            if (!cpatch.is_object()) fail(file, ccpath, "expected {\"enabled\", \"fields\"}");
            checkKeys(cpatch, {"enabled", "fields"},
                      [&](const std::string& k) { fail(file, jsonPath(ccpath, k), "unknown key '" + k + "'"); });
            if (cpatch.contains("enabled")) {
                if (!cpatch["enabled"].is_boolean()) fail(file, jsonPath(ccpath, "enabled"), "expected true or false");
                list[found].enabled = cpatch["enabled"].get<bool>();
            }
            if (cpatch.contains("fields")) {
                const Json& fields = cpatch["fields"];
                const std::string fpath = jsonPath(ccpath, "fields");
                if (!fields.is_object()) fail(file, fpath, "expected an object of field values");
                // The prefab's own values are already converted by now, so these are converted
                // later and replace them.
                for (auto f = fields.begin(); f != fields.end(); ++f)
                    pending_.push_back({target, found, f.key(), &f.value(), scope, jsonPath(fpath, f.key())});
            }
        }
    }
}

// Converts the entries from first to the end in the order they were queued, then removes them.
// Nested prefabs pass no progress pointer, so they do not disturb the scene's progress.
void ParseRun::convertFields(size_t first, std::atomic<float>* progress, float from, float to) {
    const size_t n = pending_.size() - first;
    for (size_t k = 0; k < n; ++k) {
        const PendingField& p = pending_[first + k];
        ComponentData& comp = data.objects[p.object].components[p.component];
        const std::string& file = scopes_[p.scope]->file;
        const FieldInfo* field = comp.type->findField(p.name);
        if (!field) fail(file, p.path, comp.type->name + " has no field '" + p.name + "'");
        // A field that exists may still be closed to scene data: it must be serialized, belong to
        // an instance and have a setter.
        if (!field->serialized || field->isStatic || !field->set)
            fail(file, p.path, "field '" + p.name + "' of " + comp.type->name + " cannot be set in scene data");
        Value v = convert(*p.value, field->type, p.scope, p.path);
        // A later value (an override) replaces an earlier one.
        auto same = std::find_if(comp.fields.begin(), comp.fields.end(),
                                 [&](const auto& fv) { return fv.first == field; });
        if (same != comp.fields.end())
            same->second = std::move(v);
        else
            comp.fields.emplace_back(field, std::move(v));
        // Progress is stored for every 256th entry and the last one, to avoid an atomic write per
        // field. With 600 fields and the range 0.5 to 1, entry 256 gives 0.5 + 0.5 * 257 / 600,
        // about 0.71.
        if (progress && (k % 256 == 0 || k + 1 == n))
            progress->store(from + (to - from) * static_cast<float>(k + 1) / static_cast<float>(n));
    }
    // Leaves the enclosing files' entries for their own call and keeps these from being converted
    // twice.
    pending_.resize(first);
    // Also covers an empty queue, where the loop stores nothing.
    if (progress) progress->store(to);
}

// doc must outlive the run, since queued fields point into its JSON tree.
SceneData SceneParser::parseScene(const std::string& file, std::atomic<float>* progress) {
    auto doc = files_.json(file, false);
    ParseRun run(files_, assets_, file);
    // Components and transforms are JSON objects too; about a third of them are scene objects.
    run.setObjectHint(doc->objectCount() / 3);
    run.parseSceneRoot(doc->root(), progress);
    // data is a member of a local object, so without the move the whole scene would be copied.
    return std::move(run.data);
}

// Works like parseScene but reports no progress and sets no size hint.
SceneData SceneParser::parsePrefab(const std::string& file) {
    auto doc = files_.json(file);
    ParseRun run(files_, assets_, file);
    run.parsePrefabRoot(doc->root());
    return std::move(run.data);
}

}  // namespace platform
