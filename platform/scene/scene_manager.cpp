/*
 * Replaces the world's scene, either at once or after a parse in the background. A load that
 * succeeds passes through replaceScene, which builds the new objects and then swaps them in. A
 * request made during a frame only stores an index, which endFrame carries out later. The same
 * endFrame moves async loads forward, from waiting for the parse to going in. Async parsing has
 * its own thread, while building and swapping run on the thread that calls in here.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <chrono>

#include "platform/core/log.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_parser.h"

namespace platform {

namespace {
SceneManager* g_current = nullptr;
constexpr float kHeldProgress = 0.9f;
constexpr float kReadingProgress = 0.89f;
constexpr float kDeterministicStep = 0.25f;
}  // namespace

SceneManager::SceneManager(World& world, std::filesystem::path contentRoot)
    : world_(world), files_(std::move(contentRoot)), previous_(g_current) {
    g_current = this;
    world_.addSubsystem(this);
}

SceneManager::~SceneManager() {
    world_.removeSubsystem(this);
    // The parse tasks use files_ and assets_ through this, so they must finish before those
    // members are destroyed. A future whose result was already taken is no longer valid and is
    // skipped.
    for (auto& load : loads_)
        if (load->future_.valid()) load->future_.wait();
    if (g_current == this) g_current = previous_;
}

SceneManager* SceneManager::current() { return g_current; }

void SceneManager::loadBuildList() { buildList_ = BuildList::load(files_); }

int SceneManager::resolveName(std::string_view name) const { return buildList_.indexOf(name); }

// Throws SceneError for an unknown index; loadScene and endFrame catch that and log it.
void SceneManager::loadNow(int index) {
    const BuildList::Entry* entry = buildList_.at(index);
    if (!entry) throw SceneError("there is no scene with build index " + std::to_string(index));
    SceneParser parser(files_, assets_);
    SceneData data = parser.parseScene(entry->file);
    replaceScene(data, index);
}

void SceneManager::loadNow(std::string_view name) {
    const int index = resolveName(name);
    if (index < 0) throw SceneError("there is no scene named '" + std::string(name) + "' in the build");
    loadNow(index);
}

void SceneManager::replaceScene(const SceneData& data, int index) {
    SceneBuilder builder(world_, assets_);
    // Building comes before any change, so if it throws, the old scene, index and name stay in
    // place. The new index and name are set before clearScene, so code that runs during the swap
    // already reads them.
    std::vector<GameObject*> roots = builder.build(data);
    activeIndex_ = index;
    activeName_ = buildList_.at(index) ? buildList_.at(index)->name : data.name;
    world_.clearScene();
    world_.attachToScene(roots);
    world_.flushStarts();
    ++sceneLoads_;
    log::info("scene '" + activeName_ + "' loaded");
}

bool SceneManager::loadScene(int index) {
    if (!buildList_.at(index)) {
        log::error("cannot load scene " + std::to_string(index) + ": there is no such build index");
        return false;
    }
    // During a frame the load is put off to endFrame, and true means accepted, not loaded. There
    // is one slot: after requests for 2 and then 5 in a frame, only 5 is loaded.
    if (world_.inFrame()) {
        requested_ = index;
        return true;
    }
    try {
        loadNow(index);
    } catch (const SceneError& e) {
        log::error(e.what());
        return false;
    }
    return true;
}

bool SceneManager::loadScene(std::string_view name) {
    const int index = resolveName(name);
    if (index < 0) {
        log::error("cannot load scene '" + std::string(name) + "': it is not in the build");
        return false;
    }
    return loadScene(index);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int index) {
    auto load = std::make_shared<AsyncLoad>();
    load->index_ = index;
    const BuildList::Entry* entry = buildList_.at(index);
    if (!entry) {
        load->error_ = "cannot load scene " + std::to_string(index) + ": there is no such build index";
        // This load is done from the start and is not put in loads_, so endFrame does not advance
        // it; the error travels in the returned object.
        load->done_ = true;
        log::error(load->error_);
        return load;
    }
    load->name_ = entry->name;
    auto progress = load->parsed_;
    // The task gets its own copies of the file name and the progress pointer, so it does not touch
    // the load object while the main thread works on it.
    load->future_ = std::async(std::launch::async, [this, file = entry->file, progress] {
        SceneParser parser(files_, assets_);
        return parser.parseScene(file, progress.get());
    });
    loads_.push_back(load);
    return load;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const int index = resolveName(name);
    if (index < 0) {
        auto load = std::make_shared<AsyncLoad>();
        load->name_ = name;
        load->error_ = "cannot load scene '" + std::string(name) + "': it is not in the build";
        load->done_ = true;
        log::error(load->error_);
        return load;
    }
    return loadSceneAsync(index);
}

void SceneManager::advance(AsyncLoad& load) {
    if (!load.data_ && load.error_.empty()) {
        bool ready = load.future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (deterministic_) {
            // Starting from 0, the calls give 0.25, 0.5, 0.75 and then 0.9, since 1.0 is capped.
            load.progress_ = std::min(kHeldProgress, load.progress_ + kDeterministicStep);
            // The shown progress is the clock here: wait for the parse when it says "read".
            if (load.progress_ >= kHeldProgress && !ready) {
                load.future_.wait();
                ready = true;
            }
            // A parse that finishes early is held back until 0.9 is shown, so its result is taken
            // after the same number of calls however fast it was.
            if (ready && load.progress_ < kHeldProgress) ready = false;
        } else {
            // The held 0.9 means "ready to go in": the parse may have said it read everything
            // while its thread has not handed the scene over yet, so stay below until it has.
            load.progress_ = std::min(kReadingProgress, kHeldProgress * load.parsed_->load());
        }
        if (!ready) return;
        try {
            // get() rethrows whatever the parse threw, so errors from the other thread are
            // reported here.
            load.data_ = load.future_.get();
            load.progress_ = kHeldProgress;
        } catch (const std::exception& e) {
            load.error_ = e.what();
            load.done_ = true;
            log::error(load.error_);
            return;
        }
    }
    // Without permission to activate, the data stays here at progress 0.9 and later calls come
    // straight to this check.
    if (load.data_ && load.allowActivation_) {
        try {
            replaceScene(*load.data_, load.index_);
            load.progress_ = 1.0f;
        } catch (const std::exception& e) {
            load.error_ = e.what();
            log::error(load.error_);
        }
        load.data_.reset();
        load.done_ = true;
    }
}

void SceneManager::endFrame() {
    if (requested_ >= 0) {
        const int index = requested_;
        // Cleared before loading, so that a request stored while the new scene starts is kept for
        // the next endFrame.
        requested_ = -1;
        try {
            loadNow(index);
        } catch (const SceneError& e) {
            log::error(e.what());
        }
    }
    // A load may start another load; work on a copy.
    for (auto& load : std::vector<std::shared_ptr<AsyncLoad>>(loads_))
        if (!load->done_) advance(*load);
    // Loads still parsing or waiting for activation stay in the list.
    std::erase_if(loads_, [](const auto& l) { return l->done_; });
}

}  // namespace platform
