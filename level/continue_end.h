#pragma once
// ContinueEnd: the drop-off zone. Holding the vehicle inside fills `continueImage`; once full
// the screen fades and the level completes.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Image;
}

class ContinueEnd : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ContinueEnd>& t);

    platform::Ref<platform::Image> continueImage;
    platform::Ref<platform::Image> fade;
    platform::Ref<platform::GameObject> controller;
    bool isOnce = false;

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    void OnIt();
    void OnitAgain();
};
