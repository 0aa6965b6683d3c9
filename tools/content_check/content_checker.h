#pragma once
// ContentChecker: every operation the game's data names must be a registered operation of the
// type it reaches, with the right number of arguments: button, slider and other callback-list
// bindings (path point events and tween ends among them) in every scene and prefab, and the
// events of every animator controller a scene or prefab uses, against the components on the
// animator's object. Scenes and prefabs are read by the scene parser, which checks the
// bindings (and everything else) as a load would.
//
// It also checks what the level controller (`LevelManger`) will index without looking: every
// `Players` entry is a vehicle template with a TriggerObject; every `AllLevelContent` group has a
// LevelProperties with a start marker; every CheckpointController in a group has a chain whose
// entries are there and belong to that group. Those are problems naming the group index, the
// level number and the object. Tags the game does not know are only warnings.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class AssetCache;
class ContentFiles;
struct SceneData;
}  // namespace platform

struct ContentProblem {
    std::string file;     // relative to the content folder
    std::string path;     // the JSON path, or the object's path in the scene
    std::string message;  // names the bad type or operation

    std::string text() const { return file + ": " + path + ": " + message; }
};

class ContentChecker {
public:
    // The registry must hold every game type.
    explicit ContentChecker(std::filesystem::path contentDir);

    std::vector<ContentProblem> run();

    // What was checked, and what could not be (controllers no scene or prefab uses).
    int scenes = 0;
    int prefabs = 0;
    int controllers = 0;
    std::vector<std::string> notes;
    std::vector<std::string> warnings;

private:
    void checkFile(platform::ContentFiles& files, platform::AssetCache& assets, const std::string& file, bool prefab,
                   std::vector<std::string>& morePrefabs);
    void checkAnimationEvents(platform::ContentFiles& files, const platform::SceneData& data);
    void checkLevelController(platform::AssetCache& assets, const platform::SceneData& data);

    std::filesystem::path root_;
    std::vector<ContentProblem> problems_;
    std::vector<std::string> usedControllers_;
};
