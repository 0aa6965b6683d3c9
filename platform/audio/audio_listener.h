#pragma once
// AudioListener: the ears of the scene (a component on the camera) and the master controls.
// Sound is not placed in space, so the component itself only marks where the ears are; the
// static volume and pause apply to everything and may be set at any time.

#include "platform/core/type_builder_fwd.h"
#include "platform/core/unit_interval.h"
#include "platform/core/component.h"

namespace platform {

class AudioListener final : public Component {
public:
    static void describe(TypeBuilder<AudioListener>& t);

    // The master volume, 0 to 1; values outside are clamped.
    static UnitInterval volume;
    // The app's background halt: while set, every sound holds its place in silence.
    static bool pause;
};

}  // namespace platform
