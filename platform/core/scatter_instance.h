#pragma once
// ScatterInstance: one copy of a scattered prop (a tree, a rock, a post), placed in its
// object's local space: turned `yaw` degrees about the object's up axis and scaled by `scale`
// on every axis. ScatterRenderer draws many of them, ScatterCollider gives each a shape.

#include "platform/core/field_traits.h"
#include "platform/core/mat4.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

namespace platform {

struct ScatterInstance : Record {
    static void describe(RecordBuilder<ScatterInstance>& t);

    Vec3 position;
    float yaw = 0;
    float scale = 1;

    static ScatterInstance at(Vec3 position, float yaw = 0, float scale = 1) {
        ScatterInstance i;
        i.position = position;
        i.yaw = yaw;
        i.scale = scale;
        return i;
    }

    // The placement in the object's space.
    Mat4 matrix() const { return Mat4::trs(position, Quat::euler(0, yaw, 0), Vec3{scale, scale, scale}); }
};

}  // namespace platform
