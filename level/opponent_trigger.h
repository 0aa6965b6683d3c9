#pragma once
// OpponentTrigger: on an opponent vehicle. Its finish stops it and the level clock;
// the nitrous pickups it drives through light its boost.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class OpponentTrigger : public platform::Component {
public:
    static void describe(platform::TypeBuilder<OpponentTrigger>& t);

    platform::Ref<platform::GameObject> blueNos;
    platform::Ref<platform::GameObject> yellowNos;
    bool IsOnce = true;

    void onTriggerEnter(platform::Collider& other) override;
};
