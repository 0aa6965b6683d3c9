// Which pairs may meet, and the trigger and collision events of a step: found from Bullet's
// contact manifolds, ordered by pair, and delivered to the components of both sides.

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/safe_call.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world_impl.h"

namespace platform {

namespace physics_detail {

namespace {

// Walks the set bits of a, lowest first, and tests each layer's matrix row against b. For a =
// 0b101 it reads row 0, then `bits & (bits - 1)` leaves 0b100 and it reads row 2. An empty set on
// either side gives false, so a side without layers meets nothing.
bool layerSetsCollide(uint32_t a, uint32_t b, const uint32_t* matrix) {
    for (uint32_t bits = a; bits; bits &= bits - 1)
        if (matrix[std::countr_zero(bits)] & b) return true;
    return false;
}

// One side of a broadphase pair, as the pair rules see it.
struct Side {
    bool ours = false;
    BodyEntry* body = nullptr;
    bool trigger = false;
    bool moving = false;  // has a dynamic or kinematic body
    bool dynamic = false;
    uint32_t layers = 0;
};

// The user index says which entry type the user pointer holds, so it must be read before either
// cast. An object with any other index keeps the defaults, and `ours` stays false.
Side sideOf(const btCollisionObject* o) {
    Side s;
    switch (o->getUserIndex()) {
        case kColliderObject: {
            const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
            s.ours = true;
            s.body = e->body;
            s.trigger = e->trigger;
            // A collider without a body is static: neither moving nor dynamic. With a kinematic
            // body it is moving but not dynamic.
            s.moving = e->body != nullptr;
            s.dynamic = e->body && !e->body->kinematic;
            s.layers = 1u << e->layer;
            break;
        }
        case kBodyObject: {
            const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
            s.ours = true;
            s.body = const_cast<BodyEntry*>(b);
            s.moving = true;
            s.dynamic = !b->kinematic;
            // A body brings a ready mask that may hold several layers, where a lone collider gives
            // one bit (layer 5 gives 0x20). The finer test for each child is left to
            // childShapesMayMeet.
            s.layers = b->layerBits;
            break;
        }
        default: break;
    }
    return s;
}

bool sidesMayMeet(const Side& a, const Side& b, const uint32_t* matrix) {
    // The null test matters: two static colliders both have a null body, which must not count as
    // sharing one.
    if (a.body && a.body == b.body) return false;
    if (!a.moving && !b.moving) return false;  // static against static: nothing to report
    // Solids with no dynamic side cannot push each other, and report nothing.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return layerSetsCollide(a.layers, b.layers, matrix);
}

}  // namespace

// Runs when Bullet pairs two boxes, before any contact work. Objects that are not ours fall back
// to Bullet's group and mask test, which must pass in both directions.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Side a = sideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Side b = sideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a.ours || !b.ours)
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    return sidesMayMeet(a, b, matrix);
}

// Filters single children inside compounds, after the pair filter has let the whole objects
// through. Layers 3 and 5 meet when bit 5 of row 3 is set. The callback is global to Bullet, so
// shapes without an entry, or whose entries use different matrices, are let through.
bool childShapesMayMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* e0 = static_cast<const ColliderEntry*>(s0->getUserPointer());
    const auto* e1 = static_cast<const ColliderEntry*>(s1->getUserPointer());
    if (!e0 || !e1 || e0->matrix != e1->matrix) return true;
    return (e0->matrix[e0->layer] >> e1->layer) & 1u;
}

}  // namespace physics_detail

using namespace physics_detail;

// Yields one Found per contact point, so a pair can appear many times; gatherAndDispatch folds the
// repeats. Solid entries refer to points inside Bullet's manifolds, so they must be used before
// those manifolds change.
void PhysicsWorld::Impl::collectFound(std::vector<Found>& triggers, std::vector<Found>& solids) {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold for a pair whose boxes overlap even while it has no points.
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
        if ((k0 != kColliderObject && k0 != kBodyObject) || (k1 != kColliderObject && k1 != kBodyObject)) continue;
        // A lone collider is its own entry and ignores the index; for a body the contact's index
        // picks the child that was hit.
        auto entryAt = [](const btCollisionObject* o, int kind, int index) -> ColliderEntry* {
            if (kind == kColliderObject) return static_cast<ColliderEntry*>(o->getUserPointer());
            return childAt(static_cast<const BodyEntry*>(o->getUserPointer()), index);
        };
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderEntry* e0 = entryAt(o0, k0, p.m_index0);
            ColliderEntry* e1 = entryAt(o1, k1, p.m_index1);
            if (!e0 || !e1 || e0 == e1) continue;
            const float d = p.getDistance();
            Found f;
            f.pair = makePair(e0, e1);
            // makePair may swap the two sides, so this remembers which of them Bullet calls body
            // 0. The contact normal depends on it.
            f.aIsBody0 = f.pair.a == e0;
            if (e0->trigger || e1->trigger) {
                // A trigger point counts only at zero distance or in penetration. Solid points are
                // kept at any distance, because a pair that already touches lasts while it has
                // points.
                if (d <= 0) triggers.push_back(f);
            } else {
                f.near = d <= kTouchDistance;
                f.manifold = m;
                f.point = k;
                solids.push_back(f);
            }
        }
    }
    // Forced pairs are tested again every step, since layers, trigger flags or bodies may have
    // changed since the call. A refused pair stays in the list but adds nothing this step, so an
    // overlap resting on it alone ends with an exit.
    for (const Pair& p : forced)
        if (owner.touchRefusal(*p.a->collider, *p.b->collider).empty()) triggers.push_back(Found{p});
}

// Describes the points in [first, last), which must be a non-empty run of one pair, as seen from
// side a or side b.
Collision PhysicsWorld::Impl::describeCollision(const Found* first, const Found* last, bool forA) const {
    const ColliderEntry* self = forA ? first->pair.a : first->pair.b;
    const ColliderEntry* other = forA ? first->pair.b : first->pair.a;
    Collision c;
    c.collider = other->collider;
    c.gameObject = &other->collider->gameObject();
    c.transform = &other->collider->transform();
    c.rigidbody = other->body ? other->body->rb : nullptr;
    // The step has already run, so the velocities stored in `velocityBefore` are used, with zero
    // for a static side. A body falling at -3 onto static ground gets -3, and the ground's side
    // gets +3.
    const Vec3 vs = self->body ? self->body->velocityBefore : Vec3::zero();
    const Vec3 vo = other->body ? other->body->velocityBefore : Vec3::zero();
    c.relativeVelocity = vs - vo;
    for (const Found* f = first; f != last; ++f) {
        const btManifoldPoint& p = f->manifold->getContactPoint(f->point);
        // Bullet's normal points from body 1 towards body 0.
        const bool selfIsBody0 = forA == f->aIsBody0;
        const Vec3 n = fromBullet(p.m_normalWorldOnB);
        ContactPoint cp;
        // The two surface points differ by the gap or the penetration; their midpoint is the same
        // for both sides.
        cp.point = (fromBullet(p.m_positionWorldOnA) + fromBullet(p.m_positionWorldOnB)) * 0.5f;
        // `forA == aIsBody0` also holds when both are false: self is then b, and b is body 0. Each
        // side thus gets a normal pointing towards itself.
        cp.normal = selfIsBody0 ? n : -n;
        cp.separation = p.getDistance();
        cp.thisCollider = self->collider;
        cp.otherCollider = other->collider;
        c.contacts.push_back(cp);
    }
    return c;
}

// Builds all events and stores the new overlap and touching lists before any handler runs. A
// handler that disables a collider therefore edits this step's lists, and deliver can check
// trigger events against them.
void PhysicsWorld::Impl::gatherAndDispatch() {
    std::vector<Found> trig, solid;
    collectFound(trig, solid);

    std::vector<Event> events;
    // Triggers: the diff of this step's overlaps against the last.
    std::sort(trig.begin(), trig.end(), [](const Found& x, const Found& y) { return x.pair < y.pair; });
    std::vector<Pair> now;
    now.reserve(trig.size());
    // Sorting has put repeats next to each other, so comparing with the last kept pair is enough:
    // keys 1, 1, 2 become 1, 2.
    for (const Found& f : trig)
        if (now.empty() || now.back().key() != f.pair.key()) now.push_back(f.pair);
    auto event = [&](Event::Type type, const Pair& p) {
        // Holds collider references and order numbers, not entries, because an earlier handler may
        // make removeCollider free an entry before this event is delivered.
        Event e{type, p.lo, p.hi, p.a->collider, p.b->collider, {}, {}};
        events.push_back(std::move(e));
    };
    {
        size_t i = 0, j = 0;
        // Merges two sorted lists. With old pairs 1, 2, 4 and new pairs 2, 3, 4 it emits exit 1,
        // stay 2, enter 3, stay 4. The end tests come first so that neither list is read past its
        // end.
        while (i < overlaps.size() || j < now.size()) {
            if (j == now.size() || (i < overlaps.size() && overlaps[i] < now[j])) {
                event(Event::Type::Exit, overlaps[i++]);
            } else if (i == overlaps.size() || now[j] < overlaps[i]) {
                event(Event::Type::Enter, now[j++]);
            } else {
                event(Event::Type::Stay, now[j]);
                ++i, ++j;
            }
        }
    }
    overlaps = std::move(now);

    // Solids: pairs within reach start touching; touching ones stay so while Bullet keeps points.
    std::stable_sort(solid.begin(), solid.end(), [](const Found& x, const Found& y) { return x.pair < y.pair; });
    std::vector<Pair> touchingNow;
    // Takes one run of equal pairs at a time, [i, j); a single near point makes the whole pair
    // near.
    for (size_t i = 0; i < solid.size();) {
        size_t j = i;
        bool near = false;
        while (j < solid.size() && solid[j].pair.key() == solid[i].pair.key()) near |= solid[j++].near;
        const Pair& p = solid[i].pair;
        // Looks in the last step's list. A pair that loses all its points drops out without an
        // event, so coming near again raises a new collision.
        const bool was = containsPair(touching, p.lo, p.hi);
        if (near || was) {
            touchingNow.push_back(p);
            if (!was) {
                // Both descriptions are made now, while the manifold pointers in the run still
                // hold.
                Event e{Event::Type::Collision, p.lo, p.hi, p.a->collider, p.b->collider,
                        describeCollision(&solid[i], &solid[i] + (j - i), true),
                        describeCollision(&solid[i], &solid[i] + (j - i), false)};
                events.push_back(std::move(e));
            }
        }
        i = j;
    }
    touching = std::move(touchingNow);

    // Trigger events came first in pair order; collisions follow in pair order.
    for (Event& e : events) deliver(e);
}

void PhysicsWorld::Impl::deliver(Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    if (e.type == Event::Type::Collision) {
        deliverSide(*a, e.b, e.type, &e.forA);
        if (Collider* again = e.a.get()) deliverSide(*b, again, e.type, &e.forB);
        return;
    }
    // An earlier handler may have ended the overlap (its exit went out at once).
    auto live = [&] { return e.type == Event::Type::Exit || containsPair(overlaps, e.lo, e.hi); };
    // An exit is always let through, as its pair has already left `overlaps`.
    if (!live()) return;
    deliverSide(*a, e.b, e.type, nullptr);
    // The first side's handlers may have disabled a collider, whose exit then went out from
    // removeCollider. Without this second test the other side would hear an enter or stay after
    // that exit.
    if (!live() || !e.b.get()) return;
    deliverSide(*b, e.a, e.type, nullptr);
}

void PhysicsWorld::Impl::deliverSide(Collider& self, const Ref<Collider>& other, Event::Type type,
                                     const Collision* collision) {
    // The collider's object, then its body's object when that is another one.
    std::vector<Ref<Component>> receivers;
    auto collect = [&](const GameObject& o) {
        for (const auto& c : o.components())
            if (c->isActiveAndEnabled() && !c->isDestroyed()) receivers.emplace_back(c.get());
    };
    const GameObject& own = self.gameObject();
    collect(own);
    // A body on the collider's own object is skipped, or its components would hear the event
    // twice.
    if (Rigidbody* rb = bodyOf(self); rb && &rb->gameObject() != &own) collect(rb->gameObject());
    for (const Ref<Component>& r : receivers) {
        // Receivers were listed beforehand as references because handlers may add, disable or
        // destroy components. Each one is looked up and tested again just before its call.
        Component* c = r.get();
        Collider* o = other.get();
        if (!o) return;
        if (!c || !c->isActiveAndEnabled() || c->isDestroyed()) continue;
        switch (type) {
            case Event::Type::Enter: safeCall(*c, "onTriggerEnter", [&] { c->onTriggerEnter(*o); }); break;
            case Event::Type::Stay: safeCall(*c, "onTriggerStay", [&] { c->onTriggerStay(*o); }); break;
            case Event::Type::Exit: safeCall(*c, "onTriggerExit", [&] { c->onTriggerExit(*o); }); break;
            case Event::Type::Collision:
                // `collision` is set only for this type; deliver passes null for the trigger
                // types.
                safeCall(*c, "onCollisionEnter", [&] { c->onCollisionEnter(*collision); });
                break;
        }
    }
}

}  // namespace platform
