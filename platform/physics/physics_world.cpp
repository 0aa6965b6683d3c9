// The physics world: its lifetime and settings, colliders and bodies joining and leaving, and
// the order of work in a step. The parts live in the files listed in physics_world_impl.h.

#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world_impl.h"

namespace platform {

using namespace physics_detail;
using Role = ColliderEntry::Role;

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    std::fill(std::begin(matrix), std::end(matrix), kAllLayers);
    // The filter keeps a pointer to the matrix, so later edits by setLayerCollision reach it
    // without being set again.
    filter.matrix = matrix;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dynamics.setGravity(toBullet(owner.gravity_));
    // Sleeping and static objects keep their boxes; moved statics are updated one by one.
    dynamics.setForceUpdateAllAabbs(false);
    // These are global Bullet variables shared by every physics world, which is why
    // childShapesMayMeet reads the matrix from the entries and not from one world.
    gCompoundChildShapePairCallback = childShapesMayMeet;
    gCompoundCompoundChildShapePairCallback = childShapesMayMeet;
    // Convex shapes meet terrains only where they can reach them (see TerrainShape).
    terrainContacts.install(dispatcher);
}

// Does the queued work in three passes: build bodies, attach waiting colliders, then rebuild the
// bodies that changed. Bodies come first so that colliders have something to attach to, and the
// rebuild comes last so that a body gaining five colliders is rebuilt once.
void PhysicsWorld::Impl::flush() {
    if (!pending) return;
    // Cleared before the work, so that a request raised during it is kept for the next flush.
    pending = false;
    for (auto& b : bodies)
        if (!b->built) buildBody(*b);
    for (auto& e : colliders)
        if (e->role == Role::Pending) attach(*e);
    for (auto& b : bodies)
        if (b->compoundDirty || !b->inWorld) rebuildBody(*b);
}

// ------------------------------------------------------------------------------------ registry

namespace {

std::vector<std::pair<const World*, PhysicsWorld*>>& table() {
    static std::vector<std::pair<const World*, PhysicsWorld*>> t;
    return t;
}

}  // namespace

PhysicsWorld* PhysicsWorld::of(const World& world) {
    for (auto& [w, p] : table())
        if (w == &world) return p;
    return nullptr;
}

PhysicsWorld* PhysicsWorld::currentOrNull() {
    World* w = World::currentOrNull();
    return w ? of(*w) : nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
    PhysicsWorld* p = currentOrNull();
    if (!p) throw std::logic_error("the running world has no physics world");
    return *p;
}

PhysicsWorld& PhysicsWorld::install(World& world) {
    // A second call returns the existing physics world, even one made by hand.
    if (PhysicsWorld* p = of(world)) return *p;
    // Owned by the world: freed after its objects, so their colliders leave it first. Adopting
    // joins the frame again, so it leaves first.
    auto made = std::make_unique<PhysicsWorld>(world);
    world.removeSubsystem(made.get());
    return static_cast<PhysicsWorld&>(world.adoptSubsystem(std::move(made)));
}

// ------------------------------------------------------------------------------------ world

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    // Checked before anything is registered, because a constructor that throws never runs its
    // destructor to undo it.
    if (of(world)) throw std::logic_error("this world has a physics world already");
    impl_ = std::make_unique<Impl>(*this);
    table().emplace_back(&world, this);
    world_.addSubsystem(this);
    // Components that were enabled before the physics world existed join now.
    world_.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Rigidbody* rb : o.getComponents<Rigidbody>())
            if (rb->isActiveAndEnabled() && !rb->physics_) addBody(*rb);
    });
    // Colliders join in a second pass, after every body, so addBody has no colliders to walk
    // during setup. Nothing is attached until the first flush.
    world_.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Collider* c : o.getComponents<Collider>())
            if (c->isActiveAndEnabled() && !c->physics_) addCollider(*c);
    });
}

// Leaves the frame first, then clears the pointers held by components that outlive it, and takes
// each object out of Bullet before its entry is freed.
PhysicsWorld::~PhysicsWorld() {
    world_.removeSubsystem(this);
    Impl& m = *impl_;
    for (auto& e : m.colliders) {
        e->collider->physics_ = nullptr;
        e->collider->entry_ = nullptr;
        if (Transform* t = e->watching.get()) t->unwatchPose();
        if (!e->object) continue;
        // Colliders of a body that have their own Bullet object leave through the dynamics world,
        // static ones through leaveBroadphase.
        if (e->body)
            m.dynamics.removeCollisionObject(e->object.get());
        else
            m.leaveBroadphase(*e->object);
    }
    for (auto& b : m.bodies) {
        b->rb->physics_ = nullptr;
        b->rb->entry_ = nullptr;
        // The version goes up only if a Bullet body existed, as in removeBody.
        if (b->rb->body_) ++b->rb->bodyVersion_;
        b->rb->body_ = nullptr;
        if (b->inWorld) m.dynamics.removeRigidBody(b->body.get());
    }
    m.colliders.clear();
    m.bodies.clear();
    impl_.reset();
    std::erase_if(table(), [&](const auto& entry) { return entry.second == this; });
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    impl_->dynamics.setGravity(toBullet(gravity));
    for (auto& b : impl_->bodies)
        if (b->built && b->gravity) {
            // Each Bullet body holds its own gravity, and Bullet's world setter passes over
            // sleeping ones. Bodies are therefore set and woken here, or one at rest would ignore
            // the change. Those with gravity off are left alone.
            b->body->setGravity(toBullet(gravity));
            b->body->activate(true);
        }
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        log::error("setLayerCollision: layers are 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    uint32_t* m = impl_->matrix;
    // One row is enough to detect a change because the matrix is kept symmetric: for layers 3 and
    // 5, bit 5 of row 3 and bit 3 of row 5 are always written together. An unchanged row avoids
    // refiltering everything.
    const uint32_t before = m[a];
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    if (m[a] != before) impl_->refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->matrix[a] >> b) & 1u;
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() { return &impl_->dynamics; }

void PhysicsWorld::flush() { impl_->flush(); }

Rigidbody* PhysicsWorld::bodyOf(const Collider& collider) const { return impl_->bodyOf(collider); }

// The order matters. The first flush brings newcomers in before syncColliders looks for changes,
// and the second handles whatever that sync queued.
void PhysicsWorld::physicsStep(float dt) {
    Impl& m = *impl_;
    m.flush();
    m.syncColliders();
    m.flush();
    m.syncBodies(dt);
    // With zero substeps Bullet advances by exactly dt in one go, without saving up time or
    // interpolating.
    m.dynamics.stepSimulation(dt, 0, dt);
    m.rebalanceFixedTree();
    m.writeBack();
    ++m.steps;
    // Handlers run last, so they see the new transforms and a step count that includes this step.
    m.gatherAndDispatch();
}

// ------------------------------------------------------------------------------------ members

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.physics_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &collider;
    e->owner = &collider.gameObject();
    e->transform = &collider.transform();
    e->matrix = impl_->matrix;
    // Numbers only ever rise and are shared with bodies, which gives an order that does not depend
    // on addresses.
    e->seq = impl_->nextSeq++;
    collider.entry_ = e.get();
    collider.physics_ = this;
    impl_->colliders.push_back(std::move(e));
    // Joining only queues the collider; its Bullet shape and object wait for the next flush.
    impl_->pending = true;
}

void PhysicsWorld::removeCollider(Collider& collider, bool deliverExits) {
    ColliderEntry* e = collider.entry_;
    // Cleared first, so a repeated call finds no entry and returns. A handler that enables the
    // collider again gets a fresh entry.
    collider.entry_ = nullptr;
    collider.physics_ = nullptr;
    if (!e) return;
    Impl& m = *impl_;
    std::vector<Impl::Event> exits;
    // Exits are copied out while both entries still exist, as the entry is freed further down.
    // Order is kept, so they go out sorted by pair.
    std::erase_if(m.overlaps, [&](const Pair& p) {
        if (p.a != e && p.b != e) return false;
        exits.push_back(Impl::Event{Impl::Event::Type::Exit, p.lo, p.hi, p.a->collider, p.b->collider, {}, {}});
        return true;
    });
    // Touching solids are dropped without an event, since collisions have no exit.
    std::erase_if(m.touching, [&](const Pair& p) { return p.a == e || p.b == e; });
    std::erase_if(m.forced, [&](const Pair& p) { return p.a == e || p.b == e; });
    // That list holds plain pointers, so the entry must leave it before being freed.
    if (e->recheck) std::erase(m.recheck, e);
    m.detach(*e);
    std::erase_if(m.colliders, [&](const std::unique_ptr<ColliderEntry>& x) { return x.get() == e; });
    if (!deliverExits) return;
    // The colliders' exits, delivered now while the leaving collider is still there.
    for (Impl::Event& ev : exits) m.deliver(ev);
}

void PhysicsWorld::colliderFieldsChanged(Collider& collider) {
    if (collider.entry_) impl_->fieldsWritten(*collider.entry_);
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.physics_) return;
    Impl& m = *impl_;
    auto b = std::make_unique<BodyEntry>();
    b->rb = &body;
    b->seq = m.nextSeq++;
    body.entry_ = b.get();
    body.physics_ = this;
    m.bodies.push_back(std::move(b));
    // Colliders at or below the body may belong to it now.
    for (auto& e : m.colliders)
        if (e->role != Role::Pending && isAtOrBelow(&e->collider->gameObject(), body.gameObject())) m.detach(*e);
    // The next flush builds the body and attaches again the colliders detached above.
    m.pending = true;
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    BodyEntry* b = body.entry_;
    body.entry_ = nullptr;
    body.physics_ = nullptr;
    if (body.body_) ++body.bodyVersion_;
    body.body_ = nullptr;
    if (!b) return;
    Impl& m = *impl_;
    // Its colliders stay in the simulation: static now, or part of a body further up.
    for (ColliderEntry* c : std::vector<ColliderEntry*>(b->solids)) m.detach(*c);
    // Both loops walk a copy, because detach may change the list it is called from.
    for (ColliderEntry* c : std::vector<ColliderEntry*>(b->triggers)) m.detach(*c);
    if (b->built) {
        // Constraints that use the body must go before it is freed. Counting down keeps the
        // remaining indices valid as removal shortens the list.
        for (int i = m.dynamics.getNumConstraints() - 1; i >= 0; --i) {
            btTypedConstraint* c = m.dynamics.getConstraint(i);
            if (&c->getRigidBodyA() == b->body.get() || &c->getRigidBodyB() == b->body.get())
                m.dynamics.removeConstraint(c);
        }
        if (b->inWorld) m.dynamics.removeRigidBody(b->body.get());
    }
    std::erase_if(m.bodies, [&](const std::unique_ptr<BodyEntry>& x) { return x.get() == b; });
    // The detached colliders now wait for the next flush to find them a new place.
    m.pending = true;
}

}  // namespace platform
