#include "menu/dog_selection_manager.h"

#include "platform/core/type_builder.h"

platform::Ref<DogSelectionManager> DogSelectionManager::instance;

void DogSelectionManager::RedirectToDogSelection() {}

void DogSelectionManager::describe(platform::TypeBuilder<DogSelectionManager>& t) {
    t.staticField("instance", &DogSelectionManager::instance)
        .op("RedirectToDogSelection", &DogSelectionManager::RedirectToDogSelection);
}
