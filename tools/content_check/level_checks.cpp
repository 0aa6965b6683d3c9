// The content check's look at the level controller's data: vehicle templates, level groups,
// their start markers and checkpoint chains, and the tags inside the groups.

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/type_registry.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/scene_data.h"
#include "platform/scene/scene_error.h"
#include "tools/content_check/content_checker.h"
#include "tools/content_check/known_tags.h"

namespace {

using platform::ComponentData;
using platform::ObjectData;
using platform::SceneData;
using platform::Value;

// Climbs the parent links and puts each name in front, so a "Coin" under the root "World" gives
// "/World/Coin". An index of -1 gives an empty path.
std::string pathOf(const SceneData& data, int index) {
    std::string path;
    for (int k = index; k >= 0; k = data.objects[k].parent) path = "/" + data.objects[k].name + path;
    return path;
}

// Looks the name up in the registry and asks with isA, so a base name such as "Collider" also
// matches components of derived types. A name that is not registered matches nothing.
bool isType(const ComponentData& c, std::string_view name) {
    const platform::TypeInfo* t = platform::registry().find(name);
    return t && c.type && c.type->isA(*t);
}

// The first match in component order wins. The pointer leads into the object's own component list,
// so it must not outlive the scene data.
const ComponentData* componentOf(const ObjectData& o, std::string_view name) {
    for (const ComponentData& c : o.components)
        if (isType(c, name)) return &c;
    return nullptr;
}

// The last value given for a field (an override comes after the prefab's own).
const Value* fieldOf(const ComponentData& c, std::string_view name) {
    const Value* found = nullptr;
    for (const auto& [info, value] : c.fields)
        if (info->name == name) found = &value;
    return found;
}

// The object a reference value names, or -1 for a null, an asset or no value.
int objectOf(const SceneData& data, const Value* v) {
    if (!v || v->pendingRefIndex() < 0) return -1;
    return data.refs[v->pendingRefIndex()].object;
}

// The walk starts at the object itself, so a group's root counts as within its own group.
bool within(const SceneData& data, int object, int root) {
    for (int k = object; k >= 0; k = data.objects[k].parent)
        if (k == root) return true;
    return false;
}

}  // namespace

void ContentChecker::checkLevelController(platform::AssetCache& assets, const SceneData& data) {
    // Each LevelManger in the file is checked on its own; a file without one passes through here
    // with nothing reported.
    for (size_t o = 0; o < data.objects.size(); ++o) {
        const ComponentData* manager = componentOf(data.objects[o], "LevelManger");
        if (!manager) continue;
        const std::string where = pathOf(data, static_cast<int>(o));
        auto problem = [&](const std::string& path, const std::string& message) {
            problems_.push_back({data.file, path, message});
        };

        const Value* players = fieldOf(*manager, "Players");
        if (!players || players->items().empty()) problem(where, "LevelManger.Players: no vehicle templates");
        // The test of `players` skips the loop when the field was never given; that case has
        // already been reported once above.
        for (size_t k = 0; players && k < players->items().size(); ++k) {
            const Value& entry = players->items()[k];
            const std::string name = "LevelManger.Players[" + std::to_string(k) + "]";
            // A negative index means the entry holds no reference. It has to be skipped here,
            // because the index is used on data.refs just below.
            if (entry.pendingRefIndex() < 0) {
                problem(where, name + ": the vehicle template is missing");
                continue;
            }
            const platform::RefTarget& ref = data.refs[entry.pendingRefIndex()];
            bool router = false;
            std::string what;
            // A prefab is read through the asset cache and judged by its first object, its root.
            // An object in the scene itself is only asked for a TriggerObject; the full template
            // check runs for prefabs alone, and only once the TriggerObject is found.
            if (ref.assetKind == "prefab") {
                what = "prefab '" + ref.assetPath + "'";
                try {
                    const auto prefab = assets.prefabData(ref.assetPath);
                    router = componentOf(prefab->objects.front(), "TriggerObject") != nullptr;
                    if (router) checkVehicleTemplate(data.file, where, name, ref.assetPath, prefab->objects.front());
                } catch (const platform::SceneError&) {
                    router = true;  // the parser has reported the file already
                }
            } else if (ref.object >= 0) {
                what = "'" + pathOf(data, ref.object) + "'";
                router = componentOf(data.objects[ref.object], "TriggerObject") != nullptr;
            }
            if (!router) problem(where, name + ": " + what + " has no TriggerObject at its root");
        }

        const Value* groups = fieldOf(*manager, "AllLevelContent");
        // Messages give both numbers, since the list counts from 0 and levels from 1: entry 4 is
        // "level group 4 (level 5)".
        for (size_t i = 0; groups && i < groups->items().size(); ++i) {
            const std::string level =
                "level group " + std::to_string(i) + " (level " + std::to_string(i + 1) + ")";
            const int g = objectOf(data, &groups->items()[i]);
            if (g < 0) {
                problem(where, "LevelManger.AllLevelContent[" + std::to_string(i) + "]: " + level + " is missing");
                continue;
            }
            const std::string gpath = pathOf(data, g);
            const ComponentData* props = componentOf(data.objects[g], "LevelProperties");
            // Without a LevelProperties there is no start marker field to look at, so just the
            // missing component is reported. Either way the scan of the group's contents below
            // still runs.
            if (!props) {
                problem(gpath, level + ": '" + gpath + "' has no LevelProperties");
            } else if (objectOf(data, fieldOf(*props, "playerposition")) < 0) {
                problem(gpath, level + ": LevelProperties.playerposition of '" + gpath + "' is missing");
            }
            // Parents come before their children in the data, so nothing before index g can belong
            // to the group. Objects of other groups may follow, which is why each one is still
            // tested with within().
            for (size_t c = static_cast<size_t>(g); c < data.objects.size(); ++c) {
                if (!within(data, static_cast<int>(c), g)) continue;
                const ObjectData& object = data.objects[c];
                const std::string cpath = pathOf(data, static_cast<int>(c));
                // Objects with a collider have their tags checked with every other collider's.
                if (!known_tags::isKnown(object.tag) && !componentOf(object, "Collider") &&
                    known_tags::nearMiss(object.tag).empty())
                    warnings.push_back(data.file + ": " + cpath + ": " + level + ": unknown tag '" + object.tag + "'");
                // A group may hold several chains, and each is checked. checkRoutes, by contrast,
                // drives only the first one it finds.
                const ComponentData* chain = componentOf(object, "CheckpointController");
                if (!chain) continue;
                const Value* list = fieldOf(*chain, "CheckpointsList");
                if (!list || list->items().empty()) {
                    problem(cpath, level + ": the CheckpointController of '" + cpath + "' has an empty chain");
                    continue;
                }
                for (size_t k = 0; k < list->items().size(); ++k) {
                    const std::string entry = level + ": CheckpointsList[" + std::to_string(k) + "] of '" + cpath + "'";
                    // objectOf gives -1 for an empty entry and for an asset alike, so both are
                    // reported as missing. A checkpoint that exists but sits under another level's
                    // group fails the second test instead.
                    const int target = objectOf(data, &list->items()[k]);
                    if (target < 0)
                        problem(cpath, entry + " is missing");
                    else if (!within(data, target, g))
                        problem(cpath, entry + " is '" + pathOf(data, target) + "', outside the level's group");
                }
            }
        }
    }
}

// Every tag on an object with a collider, and every tag in the file that is a near miss of a
// known one.
void ContentChecker::checkTags(const SceneData& data) {
    for (size_t o = 0; o < data.objects.size(); ++o) {
        const ObjectData& object = data.objects[o];
        if (known_tags::isKnown(object.tag)) continue;
        const std::string path = pathOf(data, static_cast<int>(o));
        // The near miss is tested before the collider, so "Finsh" is a problem even on an object
        // without one. A tag close to nothing known gives a warning here only on a collider;
        // checkLevelController warns about those without a collider inside level groups, so no tag
        // is warned about by both.
        if (const std::string near = known_tags::nearMiss(object.tag); !near.empty())
            problems_.push_back({data.file, path, "tag '" + object.tag + "' is not a tag the game knows: '" + near + "'?"});
        else if (componentOf(object, "Collider"))
            warnings.push_back(data.file + ": " + path + ": unknown tag '" + object.tag + "' on a collider");
    }
}
