#pragma once
// StoreScript: the video-reward store. Each offer pays its coins after its number of rewarded
// videos; the counters live in the store.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class StoreScript : public platform::Component {
public:
    static void describe(platform::TypeBuilder<StoreScript>& t);

    static platform::Ref<StoreScript> instance;

    // A video requested by an offer has paid (the reward router, code 6).
    void WatchStatus();
};
