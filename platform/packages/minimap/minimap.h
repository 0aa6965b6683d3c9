#pragma once
// Minimap: keeps its object (the minimap camera) above a target, looking straight down, after
// everything else has moved in the frame. The window draws what that camera sees.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {

class Minimap : public Component {
public:
    static void describe(TypeBuilder<Minimap>& t);

    Ref<Transform> target;
    float height = 60.0f;           // metres above the target
    bool rotateWithTarget = true;   // turn the map with the target's heading

    void SetTarget(GameObject* object);
    void lateUpdate() override;
};

}  // namespace platform

namespace platform {
class TypeRegistry;
void registerMinimapTypes(TypeRegistry& registry);
}  // namespace platform
