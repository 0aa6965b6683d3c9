#pragma once
// UIGameController: the information panel of the gameplay screen, opened and closed by its
// buttons; closing it for good clears the store's tutorial flag. It opens by itself only when
// the store already holds that flag as 1.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Slider;
}

class UIGameController : public platform::Component {
public:
    static void describe(platform::TypeBuilder<UIGameController>& t);

    platform::Ref<platform::GameObject> InfoPanel;
    platform::Ref<platform::Slider> slider;
    static platform::Ref<UIGameController> runtime;

    void awake() override;
    void onEnable() override;

    void ShowInfo();
    void HideInfo();
    void HideInfoDontSeeAgain();
};
