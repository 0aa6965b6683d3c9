#pragma once
// openwings: on a wings object. Enabled, the wings unfold (animator bool "wingsOpen") and the
// wing-tip flames light two seconds later; disabled, they fold, the flames go out two seconds
// later and the wings object hides itself.

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"

class openwings : public platform::Component {
public:
    static void describe(platform::TypeBuilder<openwings>& t);

    void onEnable() override;
    void onDisable() override;

private:
    void setWingsOpen(bool open);
};
