#pragma once
// WaypointReached: a waypoint of the enemy's run; reaching it sends the enemy on to
// `nextDestination`.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

class WaypointReached : public platform::Component {
public:
    static void describe(platform::TypeBuilder<WaypointReached>& t);

    platform::Ref<platform::GameObject> nextDestination;
    platform::Ref<platform::GameObject> enemy;

    void start() override;
    void onTriggerEnter(platform::Collider& other) override;
};
