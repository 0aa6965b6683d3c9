// Ray casts: PhysicsWorld::raycast and the raycaster for Bullet's raycast vehicles. Both go
// through the broadphase with the ray clipped to each candidate's box and boxes tested exactly,
// so long rays and large shapes keep their precision.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world_impl.h"

namespace platform {

using namespace physics_detail;

namespace {

// Where a ray enters and leaves a box (distances along it, possibly negative); false on a miss.
bool rayBox(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi, float& enter, float& leave) {
    enter = -std::numeric_limits<float>::infinity();
    leave = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (leave < enter) return false;
    }
    return true;
}

class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, const GameObject* ignore,
                const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), mask_(mask), ignore_(ignore), skip_(skip) {
        // GJK gives convex shapes a precise normal; the default cast approximates it.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == skip_) return false;
        switch (o->getUserIndex()) {
            case kColliderObject: {
                const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
                return !e->trigger && ((mask_ >> e->layer) & 1u);
            }
            case kBodyObject: return (static_cast<const BodyEntry*>(o->getUserPointer())->layerBits & mask_) != 0;
            default: return false;
        }
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderEntry* e = nullptr;
        switch (r.m_collisionObject->getUserIndex()) {
            case kColliderObject: e = static_cast<ColliderEntry*>(r.m_collisionObject->getUserPointer()); break;
            case kBodyObject:
                e = childAt(static_cast<const BodyEntry*>(r.m_collisionObject->getUserPointer()),
                            r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
                break;
            default: break;
        }
        if (!e || e->trigger || !((mask_ >> e->layer) & 1u)) return m_closestHitFraction;
        if (ignore_ && isAtOrBelow(&e->collider->gameObject(), *ignore_)) return m_closestHitFraction;
        entry = e;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    ColliderEntry* entry = nullptr;

private:
    uint32_t mask_;
    const GameObject* ignore_;
    const btCollisionObject* skip_;
};

// Bullet casts against each shape along the whole segment it is given, and loses precision
// (even whole hits) when that segment is far longer than the shape. So each candidate the
// broadphase finds gets the ray clipped to its box first; fractions are mapped back after.
// Boxes, alone or as parts of a body, are not left to Bullet at all: its iterative cast works to
// a tolerance that grows with the shape, and on a ground box kilometres wide it lands
// decimetres off or misses. They get an exact slab test instead.
class ClippedRay final : public btBroadphaseRayCallback {
public:
    ClippedRay(Vec3 origin, Vec3 dir, float start, float end, RayCallback& result)
        : origin_(origin), dir_(dir), end_(end), result_(result) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = end - start;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                cast(o, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i);
        } else {
            cast(o, shape, o->getWorldTransform(), -1);
        }
        return true;
    }

private:
    // One shape of `o` (compound child `child`, or -1 for the object's own shape) placed at `at`.
    void cast(btCollisionObject* o, const btCollisionShape* shape, const btTransform& at, int child) {
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            castBox(o, static_cast<const btBoxShape&>(*shape), at, child);
            return;
        }
        btVector3 lo, hi;
        shape->getAabb(at, lo, hi);
        const Vec3 pad{0.05f, 0.05f, 0.05f};
        float t0 = 0, t1 = 0;
        if (!rayBox(origin_, dir_, fromBullet(lo) - pad, fromBullet(hi) + pad, t0, t1)) return;
        t0 = std::max(t0, 0.0f);
        t1 = std::min(t1, result_.m_closestHitFraction * end_);
        if (!(t1 > t0)) return;
        Segment segment(result_, t0, t1, end_, child);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), toBullet(origin_ + dir_ * t0)),
                                        btTransform(btQuaternion::getIdentity(), toBullet(origin_ + dir_ * t1)), o,
                                        shape, at, segment);
    }

    // The slab test in the box's own frame. A ray that starts inside the box does not hit it
    // (as Bullet has it for boxes of ordinary size); one that starts on its surface hits at 0.
    void castBox(btCollisionObject* o, const btBoxShape& box, const btTransform& at, int child) {
        const btVector3 half = box.getHalfExtentsWithMargin();
        const btMatrix3x3 toLocal = at.getBasis().transpose();
        const btVector3 a = toLocal * (toBullet(origin_) - at.getOrigin());
        const btVector3 d = toLocal * toBullet(dir_);
        float enter = -std::numeric_limits<float>::infinity();
        float leave = std::numeric_limits<float>::infinity();
        int axis = -1;
        float side = 0;
        for (int i = 0; i < 3; ++i) {
            if (d[i] == 0) {
                if (a[i] < -half[i] || a[i] > half[i]) return;
                continue;
            }
            float n = (-half[i] - a[i]) / d[i], f = (half[i] - a[i]) / d[i], s = -1;
            if (n > f) std::swap(n, f), s = 1;
            if (n > enter) enter = n, axis = i, side = s;
            leave = std::min(leave, f);
        }
        if (axis < 0 || enter < 0 || enter > leave) return;
        const float fraction = std::fabs(enter) / end_;  // no -0 from a start on the surface
        if (!(fraction < result_.m_closestHitFraction)) return;
        btVector3 normal(0, 0, 0);
        normal[axis] = side;
        btCollisionWorld::LocalShapeInfo info{-1, child};
        btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, at.getBasis() * normal, fraction);
        result_.addSingleResult(r, true);
    }

    // One shape's clipped piece of the ray, reporting to the whole ray's result.
    class Segment final : public btCollisionWorld::RayResultCallback {
    public:
        Segment(RayCallback& outer, float t0, float t1, float length, int child)
            : outer_(outer), t0_(t0), t1_(t1), length_(length), child_(child) {
            m_flags = outer.m_flags;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override { return outer_.needsCollision(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const float whole = (t0_ + r.m_hitFraction * (t1_ - t0_)) / length_;
            if (whole < outer_.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult mapped = r;
                mapped.m_hitFraction = whole;
                // A compound's child cast on its own: name the child, as Bullet does.
                btCollisionWorld::LocalShapeInfo info{-1, child_};
                if (child_ >= 0 && !mapped.m_localShapeInfo) mapped.m_localShapeInfo = &info;
                outer_.addSingleResult(mapped, normalInWorldSpace);
                m_closestHitFraction = std::clamp((outer_.m_closestHitFraction * length_ - t0_) / (t1_ - t0_), 0.0f, 1.0f);
            }
            return m_closestHitFraction;
        }

    private:
        RayCallback& outer_;
        float t0_, t1_, length_;
        int child_;
    };

    Vec3 origin_, dir_;
    float end_;
    RayCallback& result_;
};

// The ray origin + dir * [start, end] (dir of unit length) through the broadphase; `result`
// spans origin to origin + dir * end.
void castClipped(btBroadphaseInterface& broadphase, Vec3 origin, Vec3 dir, float start, float end,
                 RayCallback& result) {
    ClippedRay clipped(origin, dir, start, end, result);
    broadphase.rayTest(toBullet(origin + dir * start), toBullet(origin + dir * end), clipped);
}

class VehicleRaycaster final : public btVehicleRaycaster {
public:
    VehicleRaycaster(btDiscreteDynamicsWorld& dynamics, const Rigidbody& chassis, uint32_t mask)
        : dynamics_(dynamics), chassis_(const_cast<Rigidbody*>(&chassis)), mask_(mask) {}

    // Called from inside the Bullet step: it only reads the world.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const Vec3 origin = fromBullet(from);
        const Vec3 span = fromBullet(to) - origin;
        const float length = span.magnitude();
        if (!(length > 0)) return nullptr;
        Rigidbody* chassis = chassis_.get();
        const btCollisionObject* skip = chassis ? PhysicsWorld::Impl::builtBody(*chassis) : nullptr;
        RayCallback cb(from, to, mask_, nullptr, skip);
        castClipped(*dynamics_.getBroadphase(), origin, span * (1 / length), 0, length, cb);
        if (!cb.hasHit() || !cb.entry) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDiscreteDynamicsWorld& dynamics_;
    Ref<Rigidbody> chassis_;
    uint32_t mask_;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                const GameObject* ignore) const {
    const Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || !(maxDistance > 0) || layerMask == 0) return std::nullopt;
    Impl& m = *impl_;
    m.flush();
    // However long the ray, it need not reach beyond everything the world holds.
    btVector3 lo, hi;
    m.broadphase.getBroadphaseAabb(lo, hi);
    const Vec3 margin{1, 1, 1};
    float enter = 0, leave = 0;
    if (!rayBox(origin, dir, fromBullet(lo) - margin, fromBullet(hi) + margin, enter, leave)) return std::nullopt;
    const float start = std::max(enter, 0.0f);
    const float length = std::min(maxDistance, leave);
    if (!(length > start)) return std::nullopt;
    RayCallback cb(toBullet(origin), toBullet(origin + dir * length), layerMask, ignore, nullptr);
    castClipped(m.broadphase, origin, dir, start, length, cb);
    if (!cb.hasHit() || !cb.entry) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.entry->collider;
    hit.rigidbody = cb.entry->body ? cb.entry->body->rb : nullptr;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    Vec3 n = fromBullet(cb.m_hitNormalWorld).normalized();
    if (dot(n, dir) > 0) n = -n;
    hit.normal = n;
    return hit;
}

std::unique_ptr<btVehicleRaycaster> PhysicsWorld::makeVehicleRaycaster(const Rigidbody& chassis, uint32_t layerMask) {
    impl_->flush();
    return std::make_unique<VehicleRaycaster>(impl_->dynamics, chassis, layerMask);
}

}  // namespace platform
