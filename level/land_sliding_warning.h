#pragma once
// LandSlidingWarning: warns once, with the landslide picture, when the vehicle drives in.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class LandSlidingWarning : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LandSlidingWarning>& t);

    bool isOnce = false;

    void onTriggerEnter(platform::Collider& other) override;
};
