// Colliders in Bullet: building them, and keeping them up to date step by step.
//
// Parts of bodies, terrains and colliders without a shape are looked at every step. Static
// colliders are not polled: their transforms' pose watch reports the moved ones, fields written
// by name are reported at once (Collider::fieldsChanged), and a rotating check looks at a share of
// the statics' fields each step so that any other change is seen within kStaticCheckSteps steps.
//
// Colliders without a body (terrains too) join Bullet's broadphase only, not the dynamics
// world's object list: Bullet's per-object passes (kinematic states, activation and islands,
// boxes) then walk the bodies alone, while pairs, contacts and ray tests, which all start from
// the broadphase, see the statics as before.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world_impl.h"

namespace platform {

using namespace physics_detail;
using Role = ColliderEntry::Role;
using Track = ColliderEntry::Track;

namespace {

bool bySeq(const ColliderEntry* x, const ColliderEntry* y) { return x->seq < y->seq; }

// Sorted by joining order, each once: the order the full poll had.
void sortBySeq(std::vector<ColliderEntry*>& list) {
    std::sort(list.begin(), list.end(), bySeq);
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

}  // namespace

PhysicsWorld::Impl::BodyEntry* PhysicsWorld::Impl::resolveBody(const Collider& c) const {
    if (c.alwaysStatic()) return nullptr;
    for (const GameObject* o = &c.gameObject(); o; o = o->parentObject())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->entry_ && rb->physics_ == &owner)
                return rb->entry_;
    return nullptr;
}

Rigidbody* PhysicsWorld::Impl::bodyOf(const Collider& c) const {
    if (c.entry_ && c.entry_->body) return c.entry_->body->rb;
    if (c.physics_ == &owner) {
        const BodyEntry* b = resolveBody(c);
        return b ? b->rb : nullptr;
    }
    return c.attachedRigidbody();
}

void PhysicsWorld::Impl::joinBroadphase(btCollisionObject& o) {
    // The box Bullet's addCollisionObject would give it (unpadded until first moved).
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    o.setBroadphaseHandle(broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o, kFilterGroup,
                                                 kFilterMask, &dispatcher));
    ++joinedStatics;
    stepsSinceJoin = 0;
}

void PhysicsWorld::Impl::rebalanceFixedTree() {
    // The broadphase moves objects that stay put into its fixed tree one insertion at a time,
    // which makes a tree about twice as deep as a balanced one, and every ray (the wheels, each
    // step) walks it. Once a batch of new statics has settled there, the tree is rebuilt
    // balanced; a trickle of single statics is left to Bullet's own upkeep.
    if (joinedStatics == 0 || ++stepsSinceJoin < kSettleSteps) return;
    btDbvt& fixed = broadphase.m_sets[1];
    if (joinedStatics * 10 >= fixed.m_leaves) {
        fixed.optimizeTopDown(32);
        broadphase.m_fixedleft = 0;  // Bullet's incremental re-insertions would undo it
    }
    joinedStatics = 0;
}

void PhysicsWorld::Impl::leaveBroadphase(btCollisionObject& o) {
    btBroadphaseProxy* p = o.getBroadphaseHandle();
    if (!p) return;
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(p, &dispatcher);
    broadphase.destroyProxy(p, &dispatcher);
    o.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::Impl::attach(ColliderEntry& e) {
    Collider& c = *e.collider;
    const Transform& t = c.transform();
    e.trigger = c.isTrigger;
    e.layer = c.gameObject().layer();
    e.desc = c.shapeDesc();
    e.scale = absScale(t);
    e.center = c.center;
    e.version = t.poseVersion();
    BodyEntry* b = resolveBody(c);
    e.storage = std::make_unique<ShapeStorage>();
    std::string problem;
    bool usedHull = false;
    e.shape = buildShape(e.desc, e.scale, b != nullptr, *e.storage, problem, usedHull);
    if (!e.shape) {
        e.role = Role::Invalid;
        e.body = nullptr;
        e.storage.reset();
        log::error(describeObject(&c) + " is left out of the physics: " + problem);
        track(e);
        return;
    }
    if (usedHull)
        log::error(describeObject(&c) + " is not convex: as part of a Rigidbody it collides as its convex hull");
    e.shape->setUserPointer(&e);
    const btTransform world = shapeWorld(c);
    e.body = b;
    if (b) e.local = bodyFrame(*b).inverse() * world;

    if (!e.trigger && b) {
        b->solids.insert(std::upper_bound(b->solids.begin(), b->solids.end(), &e, bySeq), &e);
        b->compoundDirty = true;
        e.role = Role::Child;
        track(e);
        return;
    }
    if (e.trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(e.shape.get());
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->setWorldTransform(world);
        o->setInterpolationWorldTransform(world);
        o->setUserIndex(kColliderObject);
        o->setUserPointer(&e);
        // A trigger riding on a body moves every step; a static one keeps its box until moved.
        o->forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (b) {
            b->triggers.insert(std::upper_bound(b->triggers.begin(), b->triggers.end(), &e, bySeq), &e);
            dynamics.addCollisionObject(o.get(), kFilterGroup, kFilterMask);
        } else {
            joinBroadphase(*o);
        }
        e.object = std::move(o);
        e.role = Role::Trigger;
        track(e);
        return;
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
    info.m_startWorldTransform = world;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(kColliderObject);
    body->setUserPointer(&e);
    body->forceActivationState(ISLAND_SLEEPING);  // as the dynamics world has its static bodies
    joinBroadphase(*body);
    e.object = std::move(body);
    e.role = Role::Static;
    track(e);
}

void PhysicsWorld::Impl::detach(ColliderEntry& e) {
    untrack(e);
    switch (e.role) {
        case Role::Static:
        case Role::Trigger:
            if (e.body) {
                dynamics.removeCollisionObject(e.object.get());
                std::erase(e.body->triggers, &e);
            } else {
                // Bodies asleep on a static that goes (or is rebuilt) wake up to notice.
                if (e.role == Role::Static) wakeAround(*e.object);
                leaveBroadphase(*e.object);
            }
            e.object.reset();
            break;
        case Role::Child:
            // The compound lets go of the shape now; the body is rebuilt in order later.
            e.body->compound->removeChildShape(e.shape.get());
            std::erase(e.body->solids, &e);
            e.body->compoundDirty = true;
            break;
        case Role::Pending:
        case Role::Invalid: break;
    }
    e.shape.reset();
    e.storage.reset();
    e.body = nullptr;
    e.role = Role::Pending;
    pending = true;
}

void PhysicsWorld::Impl::track(ColliderEntry& e) {
    const bool fixed = !e.body && (e.role == Role::Static || e.role == Role::Trigger);
    if (fixed && !e.collider->alwaysStatic()) {
        e.track = Track::Static;
        statics.push_back(&e);
        Transform& t = e.collider->transform();
        t.watchPose();
        e.watching = &t;
    } else {
        // Terrains too: their data changes without their collider hearing of it.
        e.track = Track::Polled;
        polled.push_back(&e);
    }
}

void PhysicsWorld::Impl::untrack(ColliderEntry& e) {
    switch (e.track) {
        case Track::None: return;
        case Track::Polled: std::erase(polled, &e); break;
        case Track::Static: {
            const auto it = std::find(statics.begin(), statics.end(), &e);
            if (it != statics.end()) {
                // The rotating check goes on where it was.
                if (static_cast<size_t>(it - statics.begin()) < staticCursor) --staticCursor;
                statics.erase(it);
            }
            if (Transform* t = e.watching.get()) t->unwatchPose();
            e.watching = nullptr;
            break;
        }
    }
    e.track = Track::None;
}

void PhysicsWorld::Impl::fieldsWritten(ColliderEntry& e) {
    if (e.recheck) return;
    e.recheck = true;
    recheck.push_back(&e);
}

void PhysicsWorld::Impl::placeStatic(ColliderEntry& e) {
    const btTransform w = shapeWorld(*e.collider);
    e.object->setWorldTransform(w);
    e.object->setInterpolationWorldTransform(w);
    dynamics.updateSingleAabb(e.object.get());
    // Awake for this step, so pairs with sleeping bodies are looked at again.
    e.object->forceActivationState(ACTIVE_TAG);
    e.moved = true;
    movedStatics.push_back(&e);
}

bool PhysicsWorld::Impl::upToDate(ColliderEntry& e, bool moved) {
    const Collider& c = *e.collider;
    // A new role, layer, body or shape: rebuilt at the flush that follows.
    if (c.isTrigger != e.trigger || e.owner->layer() != e.layer) return false;
    if (moved && resolveBody(c) != e.body) return false;
    const Vec3 s = moved ? absScale(*e.transform) : e.scale;
    return s == e.scale && c.center == e.center && c.sameShape(e.desc);
}

void PhysicsWorld::Impl::syncColliders() {
    std::vector<ColliderEntry*>& stale = staleScratch;
    std::vector<ColliderEntry*>& place = placeScratch;
    stale.clear();
    place.clear();

    // Statics whose transforms moved.
    Transform::drainMovedWatched(owner.world(), movedScratch);
    for (Transform* t : movedScratch)
        for (const auto& comp : t->gameObject().components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || c->physics_ != &owner || !c->entry_ || c->entry_->track != Track::Static) continue;
            ColliderEntry& e = *c->entry_;
            (upToDate(e, true) ? place : stale).push_back(&e);
        }

    // Fields reported written since the last step (by name, or through fieldsChanged()).
    for (ColliderEntry* e : recheck) {
        e->recheck = false;
        if (e->track != Track::None && !upToDate(*e, false)) stale.push_back(e);
    }
    recheck.clear();

    // The rotating check: a share of the statics' fields, every static within
    // kStaticCheckSteps steps.
    const size_t n = statics.size();
    const size_t share = std::min(n, std::max(kStaticCheckMin, (n + kStaticCheckSteps - 1) / kStaticCheckSteps));
    for (size_t k = 0; k < share; ++k) {
        if (staticCursor >= n) staticCursor = 0;
        ColliderEntry* e = statics[staticCursor++];
        // The entries, their colliders and objects lie all over the heap: fetch ahead.
        if (staticCursor + 8 < n) __builtin_prefetch(statics[staticCursor + 8]);
        if (staticCursor + 4 < n) {
            const ColliderEntry* ahead = statics[staticCursor + 4];
            __builtin_prefetch(ahead->collider);
            __builtin_prefetch(ahead->owner);
        }
        if (!upToDate(*e, false)) stale.push_back(e);
    }

    // Everything else, every step.
    for (ColliderEntry* e : polled) {
        const uint64_t v = e->transform->poseVersion();
        const bool moved = v != e->version;
        if (!upToDate(*e, moved)) {
            stale.push_back(e);
            continue;
        }
        if (!moved) continue;
        if (e->role == Role::Invalid) e->version = v;
        if (e->role == Role::Invalid || e->body) continue;  // riders are placed with their body
        place.push_back(e);
    }

    sortBySeq(stale);
    for (ColliderEntry* e : stale)
        if (e->role != Role::Pending) detach(*e);
    sortBySeq(place);
    for (ColliderEntry* e : place) {
        if (e->role == Role::Pending) continue;
        placeStatic(*e);
        e->version = e->transform->poseVersion();
    }
    if (!movedStatics.empty()) wakeAroundMovedStatics();
}

void PhysicsWorld::Impl::wakeAroundMovedStatics() {
    // Bodies asleep on (or under) a moved static wake up to notice.
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        auto moved = [](const btCollisionObject* o) {
            return o->getUserIndex() == kColliderObject && static_cast<const ColliderEntry*>(o->getUserPointer())->moved;
        };
        auto wake = [](btCollisionObject* o) {
            if (o->getUserIndex() == kBodyObject && !o->isStaticOrKinematicObject()) o->activate(true);
        };
        if (moved(o0)) wake(o1);
        if (moved(o1)) wake(o0);
    }
}

void PhysicsWorld::Impl::wakeAround(const btCollisionObject& o) {
    const btBroadphaseProxy* p = o.getBroadphaseHandle();
    if (!p) return;
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphaseProxy* other = pairs[i].m_pProxy0 == p ? pairs[i].m_pProxy1
                                   : pairs[i].m_pProxy1 == p ? pairs[i].m_pProxy0
                                                             : nullptr;
        if (!other) continue;
        auto* body = static_cast<btCollisionObject*>(other->m_clientObject);
        if (body->getUserIndex() == kBodyObject && !body->isStaticOrKinematicObject()) body->activate(true);
    }
}

void PhysicsWorld::Impl::refilterAll() {
    // Pairs are filtered when they form: take everything out and put it back.
    for (auto& e : colliders) {
        if (!e->object) continue;
        if (!e->body) {
            leaveBroadphase(*e->object);
            joinBroadphase(*e->object);
            e->object->forceActivationState(ISLAND_SLEEPING);
        } else {
            dynamics.removeCollisionObject(e->object.get());
            dynamics.addCollisionObject(e->object.get(), kFilterGroup, kFilterMask);
            e->object->forceActivationState(DISABLE_DEACTIVATION);
        }
    }
    for (auto& b : bodies)
        if (b->inWorld) readd(*b);
}

}  // namespace platform
