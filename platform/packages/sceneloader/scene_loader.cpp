/*
 * Starts a background scene load and polls it once per frame, copying its progress into whichever
 * widgets are set. LoadScene does the checks and the first setup, then hands the load to the Track
 * coroutine. Both share loading_, which is non-null while a load is under way and blocks a second
 * one.
 */
#include "platform/packages/sceneloader/scene_loader.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/scene/scene_manager.h"

namespace platform {

void SceneLoader::LoadScene(const std::string& sceneName) {
    SceneManager* scenes = SceneManager::current();
    if (!scenes) {
        log::error("cannot load '" + sceneName + "': no scene manager");
        return;
    }
    if (loading_) return;  // one load at a time: a second press changes nothing
    GameObject* shown = panel ? panel.get() : &gameObject();
    shown->setActive(true);
    gameObject().setActive(true);
    if (Image* bar = progressBar.get()) bar->fillAmount = 0.0f;
    loading_ = scenes->loadSceneAsync(sceneName);
    if (loading_->isDone()) {  // refused at once (unknown scene)
        // Without this reset isLoading() would stay true and later calls would be turned away.
        loading_.reset();
        return;
    }
    startRoutine(Track(loading_));
}

// The coroutine holds its own shared_ptr, so the load stays alive across frames whatever happens
// to loading_.
Routine SceneLoader::Track(std::shared_ptr<AsyncLoad> load) {
    while (!load->isDone()) {
        if (Image* bar = progressBar.get()) bar->fillAmount = load->progress();
        // lround gives the nearest whole percent: 0.426 shows as 43%, where a bare cast would give
        // 42%.
        if (Text* text = progressText.get())
            text->text = std::to_string(static_cast<int>(std::lround(load->progress() * 100))) + "%";
        co_await NextFrame{};
    }
    // A failed load leaves the old scene running; the screen can try again.
    loading_.reset();
}

void SceneLoader::describe(TypeBuilder<SceneLoader>& t) {
    t.field("panel", &SceneLoader::panel)
        .field("progressBar", &SceneLoader::progressBar)
        .field("progressText", &SceneLoader::progressText)
        .op("LoadScene", &SceneLoader::LoadScene);
}

void registerSceneLoaderTypes(TypeRegistry& r) {
    if (!r.beginModule("sceneloader")) return;
    r.component<SceneLoader>("SceneLoader");
}

}  // namespace platform
