#pragma once
// PoliceManReached: where a running policeman stops and changes pose.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class PoliceManReached : public platform::Component {
public:
    static void describe(platform::TypeBuilder<PoliceManReached>& t);


    void onTriggerEnter(platform::Collider& other) override;
};
