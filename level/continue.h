#pragma once
// Continue: the pick-up zone. Holding the vehicle inside fills `continueImage`; once full the
// passenger is taken, the next zone (`controller`) appears and the arrow turns to it.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Image;
}

class Continue : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Continue>& t);

    platform::Ref<platform::Image> continueImage;
    platform::Ref<platform::Image> FadeImage;
    platform::Ref<platform::GameObject> controller;
    platform::Ref<platform::GameObject> pessanger;
    bool isOnce = false;

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void OnIt();
    void FadeOffImage();
};
