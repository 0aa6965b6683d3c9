#pragma once
// MakeActiveTutorial: shows its object's first child, the hint, the first time any such object
// is enabled on this installation; the store's raw "Tutorial" key remembers it.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class MakeActiveTutorial : public platform::Component {
public:
    static void describe(platform::TypeBuilder<MakeActiveTutorial>& t);

    // Not PrefsManager's tutorial flag ("tutorial"): a key of its own.
    static constexpr std::string_view kShownKey = "Tutorial";

    void onEnable() override;
};
