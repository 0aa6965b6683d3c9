#include "menu/main_menu_manager.h"

#include "platform/core/type_builder.h"

platform::Ref<MainMenuManager> MainMenuManager::instance;

void MainMenuManager::Claim(int) {}

void MainMenuManager::describe(platform::TypeBuilder<MainMenuManager>& t) {
    t.staticField("instance", &MainMenuManager::instance).op("Claim", &MainMenuManager::Claim);
}
