#pragma once
// DogSelectionManager: the garage showroom. Browses the vehicles, buys them with coins, and hands
// the player on to level selection or straight into the gameplay scene.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class DogSelectionManager : public platform::Component {
public:
    static void describe(platform::TypeBuilder<DogSelectionManager>& t);

    static platform::Ref<DogSelectionManager> instance;

    // The main menu's mode choice: the garage, or level selection for the second series.
    void RedirectToDogSelection();
};
