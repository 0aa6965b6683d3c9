#pragma once
// LensGroundClearance: keeps a camera lens `clearance` metres above the ground under it. The
// flight rig swings its lens with the vehicle's pitch, so a steep climb would carry a lens
// sixteen metres behind the vehicle under the terrain, whose back faces are not drawn: the
// picture showed the undersides of the roads against a dark screen instead of the sky. Each
// frame the lens goes back to its own place on the rig and is lifted only when that place is
// too low.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

class LensGroundClearance : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LensGroundClearance>& t);

    float clearance = 1.5f;
    int groundLayer = 0;  // the layer the terrain and the roads are on

    void awake() override;
    void lateUpdate() override;

private:
    platform::Vec3 rest_{0, 0, 0};
};
