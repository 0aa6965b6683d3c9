// Registration of the core's own types, so scenes and scripts can reach their state.

#include "platform/core/animation_curve.h"
#include "platform/core/game_object.h"
#include "platform/core/scatter_instance.h"
#include "platform/core/type_registry.h"

namespace platform {

void registerCoreTypes(TypeRegistry& r) {
    if (!r.beginModule("core")) return;
    r.record<Keyframe>("Keyframe");
    r.record<AnimationCurve>("AnimationCurve");
    r.record<ScatterInstance>("ScatterInstance");
    r.component<Component>("Component");
    r.objectType<GameObject>("GameObject");
    r.component<Transform>("Transform");
}

}  // namespace platform
