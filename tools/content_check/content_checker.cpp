/*
 * Checks a content folder by parsing its scenes and prefabs and collecting what is wrong, so that
 * one bad file does not hide the next. A run gathers scene files from the folder and the build
 * list and parses them first, because the prefabs they refer to are added to the list walked
 * afterwards. Parsed files go through further checks, which share the problem list and a list of
 * the animation controllers in use. Once the files are done, that second list gives the controller
 * count and the notes on unused ones.
 */
#include "tools/content_check/content_checker.h"

#include <algorithm>
#include <set>

#include "platform/animation/animator.h"
#include "platform/core/type_registry.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/build_list.h"
#include "platform/scene/content_files.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_parser.h"

namespace {

namespace fs = std::filesystem;

// The .json files below `folder` of the content folder, relative to it, sorted.
std::vector<std::string> jsonFiles(const fs::path& root, const char* folder) {
    // A folder that does not exist gives an empty list and is no error, so content without prefabs
    // or animations can still be checked.
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root / folder, ec)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back(fs::relative(entry.path(), root).generic_string());
    // Directory order is unspecified. Sorting makes the order of checks, and so of the reports,
    // the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// A scene error reads "file: path: message".
ContentProblem problemOf(const std::string& file, const std::string& what) {
    // With the file "scenes/a.json", the text "scenes/a.json: /objects/0: bad value" splits into
    // the path "/objects/0" and the message "bad value". Text without the file in front, or
    // without a second ": ", is reported at "/".
    const std::string prefix = file + ": ";
    if (what.rfind(prefix, 0) != 0) return {file, "/", what};
    const std::string rest = what.substr(prefix.size());
    const size_t colon = rest.find(": ");
    if (colon == std::string::npos) return {file, "/", rest};
    return {file, rest.substr(0, colon), rest.substr(colon + 2)};
}

// Walks from the object up through its parents, putting each name in front, until a negative
// parent index marks the root. A Wheel below a Car gives "/Car/Wheel".
std::string objectPath(const platform::SceneData& data, int index) {
    std::string path;
    for (int k = index; k >= 0; k = data.objects[k].parent) path = "/" + data.objects[k].name + path;
    return path;
}

std::string arguments(size_t n) { return std::to_string(n) + " argument" + (n == 1 ? "" : "s"); }

}  // namespace

ContentChecker::ContentChecker(std::filesystem::path contentDir) : root_(std::move(contentDir)) {}

std::vector<ContentProblem> ContentChecker::run() {
    // Results live in members, so they are cleared first and a second run does not add to the
    // first.
    problems_.clear();
    usedControllers_.clear();
    notes.clear();
    warnings.clear();
    scenes = prefabs = controllers = levels = objects = checks = 0;
    platform::ContentFiles files(root_);
    platform::AssetCache assets(files);

    std::vector<std::string> sceneFiles = jsonFiles(root_, "scenes");
    // A build list that cannot be loaded becomes one problem, and the scenes found in the folder
    // are still checked.
    try {
        const platform::BuildList list = platform::BuildList::load(files);
        for (int k = 0; k < list.count(); ++k) sceneFiles.push_back(list.at(k)->file);
    } catch (const platform::SceneError& e) {
        problems_.push_back(problemOf("build.json", e.what()));
    }
    // A scene is often both in the folder and in the build list. Sorting brings equal names
    // together, as unique needs, so it is parsed and counted once.
    std::sort(sceneFiles.begin(), sceneFiles.end());
    sceneFiles.erase(std::unique(sceneFiles.begin(), sceneFiles.end()), sceneFiles.end());

    std::vector<std::string> prefabFiles = jsonFiles(root_, "prefabs");
    for (const std::string& file : sceneFiles) checkFile(files, assets, file, false, prefabFiles);
    // Prefabs that scenes name outside the prefabs folder join the list as they turn up.
    std::set<std::string> done;
    // The loop goes by index and reads the size anew each time, because checkFile may append to
    // this vector, which would invalidate iterators. The set skips names already checked, so
    // prefabs that refer to each other do not keep the loop going.
    for (size_t k = 0; k < prefabFiles.size(); ++k)
        if (done.insert(prefabFiles[k]).second) checkFile(files, assets, prefabFiles[k], true, prefabFiles);

    // A controller is recorded at each use, so repeats are removed before counting. The binary
    // search below also depends on this order.
    std::sort(usedControllers_.begin(), usedControllers_.end());
    usedControllers_.erase(std::unique(usedControllers_.begin(), usedControllers_.end()), usedControllers_.end());
    controllers = static_cast<int>(usedControllers_.size());
    for (const std::string& file : jsonFiles(root_, "animations"))
        if (!std::binary_search(usedControllers_.begin(), usedControllers_.end(), file))
            notes.push_back(file + ": no scene or prefab uses it; its events are checked where one does");
    return problems_;
}

void ContentChecker::checkFile(platform::ContentFiles& files, platform::AssetCache& assets, const std::string& file,
                               bool prefab, std::vector<std::string>& morePrefabs) {
    platform::SceneParser parser(files, assets);
    platform::SceneData data;
    try {
        data = prefab ? parser.parsePrefab(file) : parser.parseScene(file);
    } catch (const platform::SceneError& e) {
        // A file that fails to parse gives a single problem and is left out of the counts and the
        // further checks.
        problems_.push_back(problemOf(file, e.what()));
        return;
    }
    ++(prefab ? prefabs : scenes);
    // The argument "file" can refer to an element of this same vector, and appending may move its
    // storage. It must therefore not be read from here on; data.file holds the name for later
    // messages.
    for (const platform::RefTarget& ref : data.refs)
        if (ref.assetKind == "prefab") morePrefabs.push_back(ref.assetPath);
    checkAnimationEvents(files, data);
    checkLevelController(assets, data);
    checkTags(data);
    if (!prefab) checkGeometry(assets, data);
}

// An animation event calls its operation on every component of the animator's object that has
// it: at least one must.
void ContentChecker::checkAnimationEvents(platform::ContentFiles& files, const platform::SceneData& data) {
    // Without a registered Animator type no component can be recognised as one, so there is
    // nothing to check.
    const platform::TypeInfo* animator = platform::registry().find(typeid(platform::Animator));
    if (!animator) return;
    for (size_t o = 0; o < data.objects.size(); ++o) {
        const platform::ObjectData& object = data.objects[o];
        for (const platform::ComponentData& component : object.components) {
            if (!component.type || !component.type->isA(*animator)) continue;
            for (const auto& [field, value] : component.fields) {
                // A controller field matters here only if it holds a reference still to be
                // resolved, whose index then leads into data.refs. A negative index means there is
                // none.
                if (field->name != "controller" || value.pendingRefIndex() < 0) continue;
                const platform::RefTarget& ref = data.refs[value.pendingRefIndex()];
                if (ref.assetKind != "animator") continue;
                // Recorded before the clips are looked at, so a controller without clips or events
                // still counts as used.
                usedControllers_.push_back(ref.assetPath);
                const platform::JsonNode& root = files.json(ref.assetPath)->root();
                const platform::JsonNode* clips = root.find("clips");
                if (!clips) continue;
                for (const auto& clip : *clips) {
                    const platform::JsonNode* events = clip.value().find("events");
                    // A clip may have no events, so the pointer is tested in the loop condition
                    // before its size is read.
                    for (size_t k = 0; events && k < events->size(); ++k) {
                        const platform::JsonNode& e = (*events)[k];
                        const std::string op(e["op"].string());
                        // The presence of "arg" decides which form is looked up. An operation with
                        // the right name but a different number of arguments does not count as a
                        // receiver.
                        const size_t arity = e.contains("arg") ? 1 : 0;
                        // The search covers the components of the animator's own object, not its
                        // children. The same controller is therefore checked again for every
                        // object that uses it, as the receivers may differ.
                        const bool received = std::any_of(
                            object.components.begin(), object.components.end(),
                            [&](const platform::ComponentData& c) { return c.type && c.type->findOp(op, arity); });
                        if (received) continue;
                        // The problem is placed at the object in the scene or prefab, while the
                        // message gives the spot in the controller, such as
                        // "/clips/walk/events/0/op", since either side may need the change.
                        problems_.push_back(
                            {data.file, objectPath(data, static_cast<int>(o)),
                             "animation event '" + op + "' (" + ref.assetPath + " /clips/" + clip.key() + "/events/" +
                                 std::to_string(k) + "/op): no component on the object has " + op + " with " +
                                 arguments(arity)});
                    }
                }
            }
        }
    }
}
