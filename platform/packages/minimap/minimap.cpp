/*
 * Places the object at the target's position raised by height, and rebuilds its rotation from the
 * target's yaw alone, so pitch and roll never tilt the view.
 */
#include "platform/packages/minimap/minimap.h"

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

namespace platform {

void Minimap::SetTarget(GameObject* object) { target = object ? &object->transform() : nullptr; }

void Minimap::lateUpdate() {
    Transform* t = target.get();
    // Without a target the object keeps its last pose.
    if (!t) return;
    const Vec3 p = t->position();
    transform().setPosition({p.x, p.y + height, p.z});
    const float yaw = rotateWithTarget ? t->eulerAngles().y : 0.0f;
    // The 90 degree pitch looks down; yaw 0 keeps the map's heading fixed.
    transform().setRotation(Quat::euler(90.0f, yaw, 0.0f));
}

void Minimap::describe(TypeBuilder<Minimap>& t) {
    t.field("target", &Minimap::target)
        .field("height", &Minimap::height)
        .field("rotateWithTarget", &Minimap::rotateWithTarget)
        .op("SetTarget", &Minimap::SetTarget);
}

void registerMinimapTypes(TypeRegistry& r) {
    if (!r.beginModule("minimap")) return;
    r.component<Minimap>("Minimap");
}

}  // namespace platform
