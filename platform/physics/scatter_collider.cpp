/*
 * Turns the instances of the object's ScatterSource into one shared list of compound children,
 * plus the box that bounds them. shapeDesc, sameShape and localBounds each call children() first,
 * so whichever runs brings the mutable cache up to date. The list is rebuilt when the source, its
 * revision, the instance count or one of the fields differs from the last build; otherwise the
 * same pointer comes back.
 */
#include "platform/physics/scatter_collider.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/scatter_source.h"
#include "platform/core/type_builder.h"

namespace platform {

const ScatterSource* ScatterCollider::source() const { return gameObject().getComponent<ScatterSource>(); }

std::shared_ptr<const std::vector<CompoundChild>> ScatterCollider::children() const {
    const ScatterSource* src = source();
    if (!src) {
        children_.reset();
        builtSource_ = nullptr;
        bounds_ = {center, Vec3::zero()};
        return nullptr;
    }
    const std::vector<ScatterInstance>& instances = src->scatterInstances();
    if (children_ && builtSource_ == src && builtRevision_ == src->scatterRevision() &&
        builtCount_ == instances.size() && builtShape_ == shape && builtSize_ == size && builtCenter_ == center)
        return children_;
    builtSource_ = src;
    builtRevision_ = src->scatterRevision();
    builtCount_ = instances.size();
    builtShape_ = shape;
    builtSize_ = size;
    builtCenter_ = center;

    auto out = std::make_shared<std::vector<CompoundChild>>();
    out->reserve(instances.size());
    const Vec3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    bool any = false;
    for (const ScatterInstance& in : instances) {
        // Written as !(scale > 0) so that NaN is rejected too; a non-finite scale or yaw would
        // spread into the bounds.
        if (!(in.scale > 0) || !std::isfinite(in.scale) || !std::isfinite(in.yaw)) continue;
        const Quat turn = Quat::euler(0, in.yaw, 0);
        CompoundChild c;
        c.capsule = shape == ScatterShape::Capsule;
        c.size = size * in.scale;
        c.position = in.position + turn * (center * in.scale);
        c.yaw = in.yaw;
        out->push_back(c);
        // The box around the turned shape (a capsule's round section needs no turn).
        const Vec3 h = half * in.scale;
        const float c0 = std::fabs(std::cos(in.yaw * kDeg2Rad)), s0 = std::fabs(std::sin(in.yaw * kDeg2Rad));
        // Half extents after the turn: h = (1, 1, 3) at a yaw of 90 degrees has c0 = 0 and s0 = 1,
        // giving (3, 1, 1).
        const Vec3 e = c.capsule ? Vec3{h.x, h.y, h.x} : Vec3{c0 * h.x + s0 * h.z, h.y, s0 * h.x + c0 * h.z};
        const Bounds b{c.position, e};
        if (any) bounds_.encapsulate(b);
        else bounds_ = b;
        any = true;
    }
    // With a source but no usable instance the list is empty, not null, so shapeDesc still says
    // Compound.
    if (!any) bounds_ = {Vec3::zero(), Vec3::zero()};
    children_ = std::move(out);
    return children_;
}

ShapeDesc ScatterCollider::shapeDesc() const {
    ShapeDesc d;
    d.children = children();
    if (d.children) d.kind = ShapeDesc::Kind::Compound;
    return d;
}

bool ScatterCollider::sameShape(const ShapeDesc& d) const {
    const auto now = children();
    // Compares pointers, not contents: a rebuild makes a new list, so even equal children count as
    // a changed shape.
    return now ? d.kind == ShapeDesc::Kind::Compound && d.children == now : d.kind == ShapeDesc::Kind::None;
}

Bounds ScatterCollider::localBounds() const {
    children();
    return bounds_;
}

void ScatterCollider::describe(TypeBuilder<ScatterCollider>& t) {
    t.field("shape", &ScatterCollider::shape).field("size", &ScatterCollider::size);
}

}  // namespace platform
