/*
 * Reads the list of scenes and answers lookups by index or name. Loading checks each entry in file
 * order and stops at the first fault, so a list that is returned has at least one scene, no
 * repeated name and only file paths that resolve accepts. An entry's position in the array is its
 * build index.
 */
#include "platform/scene/build_list.h"


#include "platform/scene/content_files.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/scene_error.h"

namespace platform {

BuildList BuildList::load(ContentFiles& files, const std::string& file) {
    // Passing false keeps the parse out of the file cache. This local owns the nodes that doc
    // points to, so it has to outlive them.
    auto document = files.json(file, false);
    const JsonNode* doc = &document->root();
    auto fail = [&](const std::string& path, const std::string& what) {
        throw SceneError(file + ": " + path + ": " + what);
    };
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array())
        fail("/scenes", "expected an array of scenes");
    BuildList list;
    const auto& scenes = (*doc)["scenes"];
    for (size_t k = 0; k < scenes.size(); ++k) {
        const auto& s = scenes[k];
        const std::string path = "/scenes/" + std::to_string(k);
        if (!s.is_object()) fail(path, "expected {\"name\", \"file\"}");
        if (!s.contains("name") || !s["name"].is_string()) fail(path + "/name", "expected the scene's name");
        if (!s.contains("file") || !s["file"].is_string()) fail(path + "/file", "expected the scene file");
        Entry e{s["name"].get<std::string>(), s["file"].get<std::string>()};
        // The list holds only the entries accepted so far: if entries 0 and 2 share a name, the
        // fault is at /scenes/2/name.
        if (list.indexOf(e.name) >= 0) fail(path + "/name", "scene '" + e.name + "' is listed twice");
        try {
            files.resolve(e.file);  // refuses paths outside the content folder
        } catch (const SceneError& err) {
            fail(path + "/file", err.what());
        }
        list.scenes_.push_back(std::move(e));
    }
    if (list.scenes_.empty()) fail("/scenes", "the build lists no scene");
    return list;
}

const BuildList::Entry* BuildList::at(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &scenes_[index];
}

int BuildList::indexOf(std::string_view name) const {
    for (int k = 0; k < count(); ++k)
        if (scenes_[k].name == name) return k;
    return -1;
}

}  // namespace platform
