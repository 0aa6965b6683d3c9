/*
 * Runs two routines that lead to the menu scene. StartUp waits three seconds and loads it
 * directly, while LoadAsync, begun by LoadButton, loads it in the background and updates the text
 * once a frame.
 */
#include "menu/splash_manager.h"

#include <cmath>
#include <string>

#include "platform/core/mathf.h"
#include "platform/core/type_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"

namespace {
constexpr int kMenuScene = 1;
}

void SplashManager::start() { startRoutine(StartUp()); }

platform::Routine SplashManager::StartUp() {
    // The wipe comes before the wait, so it is done by the time the menu is asked for.
    if (deletePrefs) platform::store().deleteAll();
    co_await platform::WaitForSeconds{3.0f};
    if (auto* scenes = platform::SceneManager::current()) scenes->loadScene(kMenuScene);
}

void SplashManager::LoadButton() { startRoutine(LoadAsync()); }

platform::Routine SplashManager::LoadAsync() {
    co_await platform::NextFrame{};
    auto* scenes = platform::SceneManager::current();
    if (!scenes) co_return;
    std::shared_ptr<platform::AsyncLoad> load = scenes->loadSceneAsync(kMenuScene);
    load->setAllowSceneActivation(false);
    while (!load->isDone()) {
        // Halves go to the even neighbour: a progress of 0.125 is 12.5 percent and shows as 12.
        const int percent = static_cast<int>(platform::roundToEven(load->progress() * 100.0f));
        if (platform::Text* text = m_Text.get()) text->text = "Loading " + std::to_string(percent) + "%";
        // Held activation stops at 0.9: let the menu in from there.
        if (load->progress() >= 0.9f) load->setAllowSceneActivation(true);
        // Without this wait the loop would spin inside a single frame.
        co_await platform::NextFrame{};
    }
}

void SplashManager::describe(platform::TypeBuilder<SplashManager>& t) {
    t.field("deletePrefs", &SplashManager::deletePrefs)
        .field("m_Text", &SplashManager::m_Text)
        .op("LoadButton", &SplashManager::LoadButton);
}
