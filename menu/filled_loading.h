#pragma once
// A loading-bar filler for loading panels: the bar of the first child grows for a short while
// each time the panel is shown, from empty.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/ui/graphic.h"

class FilledLoading : public platform::Component {
public:
    static void describe(platform::TypeBuilder<FilledLoading>& t);

    float stratpoint = 0;
    float endpoint = 50;
    platform::Ref<platform::Image> image;

    void start() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;
};
