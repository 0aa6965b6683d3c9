#pragma once
// filled: a garage stat bar. SetEndpoint restarts it from empty; it then grows at 0.6
// of its length per second until it has passed endpoint percent (by at most one frame's growth).
// The image is the bar's first child, taken each time the bar is enabled; disabling empties it.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/ui/graphic.h"

class filled : public platform::Component {
public:
    static void describe(platform::TypeBuilder<filled>& t);

    float stratpoint = 0;
    float endpoint = 50;
    platform::Ref<platform::Image> image;

    void onEnable() override;
    void update() override;
    void onDisable() override;

    void SetEndpoint(int endpoint);
};
