#pragma once
// ScatterCollider: on the object of a ScatterRenderer (any ScatterSource), a static shape for
// every scattered instance: a box of `size`, or a capsule standing along Y (`size.x` across,
// `size.y` tall), offset by `center`; size and center are scaled by the instance's scale and
// turned by its yaw, like the copy that is drawn. The object's layer applies, as for any
// collider.
//
// All the instances are one compound shape of one static body: the broadphase sees one entry,
// and Bullet's compound tree finds the few shapes near a vehicle. It is built when the collider
// is enabled and removed when it is disabled; changed instances are noticed by the physics
// world's rotating check of static colliders (within 16 steps), or at once after
// fieldsChanged(). Instances with a scale that is not positive are left out. With no source
// on its object, or no instance, it is left out of the physics with one error naming it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/enum_names.h"
#include "platform/core/field_traits.h"
#include "platform/physics/collider.h"

namespace platform {

class ScatterSource;

CC_ENUM(ScatterShape, Box, Capsule)

class ScatterCollider : public Collider {
public:
    static void describe(TypeBuilder<ScatterCollider>& t);

    ScatterShape shape = ScatterShape::Capsule;
    Vec3 size{0.5f, 2, 0.5f};

    // The children as built for the current instances and fields (null without a source).
    std::shared_ptr<const std::vector<CompoundChild>> children() const;

    ShapeDesc shapeDesc() const override;
    bool sameShape(const ShapeDesc& d) const override;
    Bounds localBounds() const override;
    // The compound sits at the object's origin; `center` offsets each instance's shape.
    Vec3 shapeOrigin() const override { return Vec3::zero(); }

private:
    const ScatterSource* source() const;

    mutable std::shared_ptr<const std::vector<CompoundChild>> children_;
    mutable Bounds bounds_;
    mutable const ScatterSource* builtSource_ = nullptr;
    mutable uint64_t builtRevision_ = 0;
    mutable size_t builtCount_ = 0;
    mutable ScatterShape builtShape_ = ScatterShape::Capsule;
    mutable Vec3 builtSize_, builtCenter_;
};

}  // namespace platform
