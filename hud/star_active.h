#pragma once
// StarActive: hides a panel's star decoration half a second after the panel opens and shows it
// again as soon as the panel closes.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class StarActive : public platform::Component {
public:
    static void describe(platform::TypeBuilder<StarActive>& t);

    platform::Ref<platform::GameObject> Star;

    void onEnable() override;
    void onDisable() override;
    void Activeit();
};
