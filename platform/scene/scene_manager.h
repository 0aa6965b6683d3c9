#pragma once
// SceneManager: loads the scenes of the build list by index or name, synchronously or in the
// background with progress and held activation. A load replaces the running scene's objects,
// keep-alive ones excepted. A scene file that fails to parse is reported in the log and the
// running scene goes on unharmed.

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/build_list.h"
#include "platform/scene/content_files.h"
#include "platform/scene/scene_data.h"

namespace platform {

class SceneManager;

// A background load. Its progress rises to 0.9 while the file is read and checked on a loader
// thread and stays there while activation is held; the scene is built on the main thread at
// the end of the frame in which activation is allowed, then progress is 1 and the load is done.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // Empty unless the load failed (the running scene then stays).
    const std::string& error() const { return error_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    int index_ = -1;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    std::string error_;
    std::shared_ptr<std::atomic<float>> parsed_ = std::make_shared<std::atomic<float>>(0.0f);
    std::future<SceneData> future_;
    std::optional<SceneData> data_;
};

class SceneManager : public FrameSubsystem {
public:
    SceneManager(World& world, std::filesystem::path contentRoot);
    ~SceneManager() override;

    // The scene manager of the running game; null when there is none.
    static SceneManager* current();

    // Reads content/build.json; throws SceneError.
    void loadBuildList();
    const BuildList& buildList() const { return buildList_; }

    // Replaces the running scene at once; throws SceneError (the running scene is unharmed).
    // Not for use inside a frame: game code calls loadScene.
    void loadNow(int index);
    void loadNow(std::string_view name);

    // Loads at the end of the running frame, or at once between frames. An unknown scene is
    // refused with an error in the log.
    bool loadScene(int index);
    bool loadScene(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int index);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);

    const std::string& activeSceneName() const { return activeName_; }
    // Scenes built so far (each load that replaced the running scene).
    uint64_t sceneLoads() const { return sceneLoads_; }
    int activeSceneIndex() const { return activeIndex_; }

    // Headless runs show background progress in fixed steps per frame, so runs repeat exactly.
    void setDeterministic(bool deterministic) { deterministic_ = deterministic; }

    ContentFiles& files() { return files_; }
    AssetCache& assets() { return assets_; }
    World& world() { return world_; }

    void endFrame() override;

private:
    int resolveName(std::string_view name) const;
    void replaceScene(const SceneData& data, int index);
    void advance(AsyncLoad& load);

    World& world_;
    ContentFiles files_;
    AssetCache assets_{files_};
    BuildList buildList_;
    std::string activeName_;
    int activeIndex_ = -1;
    int requested_ = -1;
    uint64_t sceneLoads_ = 0;
    bool deterministic_ = false;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
    SceneManager* previous_ = nullptr;
};

}  // namespace platform
