// Rigidbodies in Bullet: building them and their compound shapes, their mass, and what each step
// hands to Bullet before it and takes back after it.

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world_impl.h"

namespace platform {

using namespace physics_detail;

// Creates the body with an empty compound and a provisional mass and inertia of 1. compoundDirty
// then makes the next syncBodies call rebuildBody, which fills in the shapes, sets the real mass
// and adds the body to the world.
void PhysicsWorld::Impl::buildBody(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    const Transform& t = rb.transform();
    b.com = rb.centerOfMass;
    // Scaled but not rotated: a centre of (0, 1, 0) under a scale of 2 becomes (0, 2, 0). It must
    // be set before bodyFrame is called, which reads it.
    b.comLocal = scale(b.com, t.lossyScale());
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
    info.m_startWorldTransform = bodyFrame(b);
    // Bullet's own damping stays off because syncBodies applies drag itself; with both, bodies
    // would slow down twice.
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    // Bullet keeps this raw pointer, so the entry must stay at its address as long as the body
    // lives.
    b.body->setUserPointer(&b);
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.mass = rb.mass;
    b.version = t.poseVersion();
    b.built = true;
    b.compoundDirty = true;
    rb.body_ = b.body.get();
    ++rb.bodyVersion_;
    // Velocities stored on the component are handed over once and then cleared; a kinematic body
    // drops them.
    if (!b.kinematic) {
        b.body->setLinearVelocity(toBullet(rb.pendingVelocity_));
        b.body->setAngularVelocity(toBullet(rb.pendingAngularVelocity_));
    }
    rb.pendingVelocity_ = rb.pendingAngularVelocity_ = Vec3::zero();
    applyGravity(b);
}

void PhysicsWorld::Impl::updateMass(BodyEntry& b) {
    btRigidBody& body = *b.body;
    b.mass = b.rb->mass;
    // setMassProps changes the static flag according to the mass, so the wanted flags are worked
    // out first and written after it.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.updateInertiaTensor();
        return;
    }
    // A mass of zero would make Bullet treat a dynamic body as static, hence the floor.
    const float m = std::max(b.rb->mass, 1e-3f);
    // The inertia about the centre of mass, from each solid child's share of the mass (by the
    // volume of its box), its own inertia and its offset; Bullet keeps the diagonal.
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    float volume = 0;
    std::vector<float> volumes;
    for (const ColliderEntry* c : b.solids) {
        btVector3 lo, hi;
        // The identity transform measures the box in the shape's own axes, so the child's rotation
        // does not change its share of the mass. The floor on the volume keeps the division below
        // away from zero.
        c->shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = hi - lo;
        volumes.push_back(std::max(ext.x() * ext.y() * ext.z(), 1e-9f));
        volume += volumes.back();
    }
    // Stands in when the body has no solid colliders, so that it can still rotate.
    btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);
    if (!b.solids.empty()) {
        for (size_t k = 0; k < b.solids.size(); ++k) {
            const ColliderEntry* c = b.solids[k];
            // Boxes of volume 1 and 3 on a body of mass 8 get 2 and 6.
            const float mk = m * volumes[k] / volume;
            btVector3 own;
            c->shape->calculateLocalInertia(mk, own);
            const btMatrix3x3& r = c->local.getBasis();
            // R * diag(own) * R^T turns the child's inertia from its own axes into the body's;
            // scaled() multiplies the columns of R.
            const btMatrix3x3 rotated = r.scaled(own) * r.transpose();
            const btVector3 d = c->local.getOrigin();
            const float d2 = d.length2();
            // The parallel axis theorem: a child of mass 2 at (3, 0, 0) adds nothing about X and
            // 18 about Y and Z.
            const btMatrix3x3 shift(mk * (d2 - d.x() * d.x()), -mk * d.x() * d.y(), -mk * d.x() * d.z(),
                                    -mk * d.y() * d.x(), mk * (d2 - d.y() * d.y()), -mk * d.y() * d.z(),
                                    -mk * d.z() * d.x(), -mk * d.z() * d.y(), mk * (d2 - d.z() * d.z()));
            for (int i = 0; i < 3; ++i) sum[i] += rotated[i] + shift[i];
        }
        // Bullet reads an inertia of zero as an axis that cannot turn, so each one is kept above
        // it.
        inertia = btVector3(tiny(sum[0][0]), tiny(sum[1][1]), tiny(sum[2][2]));
    }
    body.setMassProps(m, inertia);
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::applyGravity(BodyEntry& b) {
    btRigidBody& body = *b.body;
    if (b.gravity) {
        // The flag matters as much as the value: when a dynamic body is added to the world, Bullet
        // overwrites its gravity unless the flag is set.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBullet(owner.gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::addToWorld(BodyEntry& b) {
    dynamics.addRigidBody(b.body.get(), kFilterGroup, kFilterMask);
    // Bullet skips sleeping bodies when it derives kinematic velocities, so a kinematic body must
    // not fall asleep.
    if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
}

// Removing the body discards its broadphase pairs, so adding it again has every pair filtered
// afresh.
void PhysicsWorld::Impl::readd(BodyEntry& b) {
    if (b.inWorld) dynamics.removeRigidBody(b.body.get());
    addToWorld(b);
}

// Refills the compound in the order of b.solids, so child index k is b.solids[k]. childAt and the
// follow step in syncBodies rely on that match.
void PhysicsWorld::Impl::rebuildBody(BodyEntry& b) {
    btCompoundShape& cs = *b.compound;
    while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
    uint32_t bits = 0;
    for (ColliderEntry* c : b.solids) {
        cs.addChildShape(c->local, c->shape.get());
        // One bit per layer: colliders on layers 0 and 3 give 9. The layer must be in 0..31 for
        // the shift to be defined.
        bits |= 1u << c->layer;
    }
    cs.recalculateLocalAabb();
    b.compoundDirty = false;
    // Comes before the body is added, because addRigidBody looks at the collision flags set here.
    updateMass(b);
    const bool refilter = bits != b.layerBits;
    b.layerBits = bits;
    if (!b.inWorld || refilter) {
        readd(b);
    } else {
        // Contact points name compound children by index, and the indices changed: drop the
        // body's contacts and have them found again at the next step.
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), &dispatcher);
        dynamics.updateSingleAabb(b.body.get());
    }
    if (!b.kinematic) b.body->activate(true);
}

// The body is out of the world while its flags and mass change. inWorld keeps its old value
// meanwhile, so the last line adds back only a body that was there before.
void PhysicsWorld::Impl::setKinematic(BodyEntry& b, bool kinematic) {
    btRigidBody& body = *b.body;
    if (b.inWorld) dynamics.removeRigidBody(&body);
    b.kinematic = kinematic;
    // Held (or released) where the transform is, at rest.
    const btTransform frame = bodyFrame(b);
    body.setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the gap between this transform and the world
    // transform; a stale one would read as a sudden move.
    body.setInterpolationWorldTransform(frame);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    updateMass(b);
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
        applyGravity(b);
    }
    b.version = b.rb->transform().poseVersion();
    if (b.inWorld) addToWorld(b);
}

// Brings each body up to date with its component and transform. The centre of mass is handled
// before the pose, because bodyFrame depends on it, and a rebuild waits until each collider's
// local pose is current. Drag and the snapshot for writeBack come last.
void PhysicsWorld::Impl::syncBodies(float dt) {
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        Rigidbody& rb = *b.rb;
        const Transform& t = rb.transform();
        btRigidBody& body = *b.body;
        const uint64_t v = t.poseVersion();
        // writeBack stores the version that results from its own writes, so a difference here
        // means something else moved the transform.
        bool moved = v != b.version;

        if (rb.isKinematic != b.kinematic) {
            setKinematic(b, rb.isKinematic);
            moved = true;  // its riders take the held pose
        }
        if (rb.useGravity != b.gravity) {
            b.gravity = rb.useGravity;
            applyGravity(b);
            body.activate(true);
        }
        // A move may also have changed the scale, so the scaled centre is compared even when
        // centerOfMass is the same.
        if (moved || rb.centerOfMass != b.com) {
            const Vec3 comLocal = scale(rb.centerOfMass, t.lossyScale());
            if (comLocal != b.comLocal || rb.centerOfMass != b.com) {
                b.com = rb.centerOfMass;
                b.comLocal = comLocal;
                moved = true;
                // The Bullet frame moves; every shape keeps its place in the object.
                const btTransform frame = bodyFrame(b);
                for (ColliderEntry* c : b.solids) c->local = frame.inverse() * shapeWorld(*c->collider);
                for (ColliderEntry* c : b.triggers) c->local = frame.inverse() * shapeWorld(*c->collider);
                b.compoundDirty = true;
            }
        }
        if (rb.mass != b.mass) {
            updateMass(b);
            body.activate(true);
        }
        if (moved) {
            const btTransform frame = bodyFrame(b);
            // A kinematic body only gets its new pose: Bullet derives its velocity from the move.
            body.setWorldTransform(frame);
            // For a dynamic body this is a teleport: both transforms jump together and its
            // velocity is kept.
            if (!b.kinematic) {
                body.setInterpolationWorldTransform(frame);
                body.activate(true);
            }
            b.version = v;
        }
        // Shapes that moved within the body (an animated child, a re-placed collider).
        const btTransform frame = moved ? bodyFrame(b) : body.getWorldTransform();
        bool reshaped = false;
        // Refreshes one collider's pose within the body. The version test is the cheap filter;
        // sameTransform then drops colliders that were merely carried along by the body, which
        // would otherwise cost a new mass and bounding box. A child of -1 marks a trigger, which
        // is not part of the compound.
        auto follow = [&](ColliderEntry* c, int child) {
            const uint64_t cv = c->transform->poseVersion();
            if (cv == c->version) return;
            c->version = cv;
            const btTransform local = frame.inverse() * shapeWorld(*c->collider);
            if (sameTransform(local, c->local)) return;
            c->local = local;
            // A dirty compound is refilled from c->local below, and its present child indices may
            // not match b.solids.
            if (child < 0 || b.compoundDirty) return;
            // Passing false puts off the bounding box, which is recalculated once after all
            // children have moved.
            b.compound->updateChildTransform(child, local, false);
            reshaped = true;
        };
        for (size_t k = 0; k < b.solids.size(); ++k) follow(b.solids[k], static_cast<int>(k));
        for (ColliderEntry* c : b.triggers) follow(c, -1);
        if (b.compoundDirty) {
            rebuildBody(b);
        } else if (reshaped) {
            b.compound->recalculateLocalAabb();
            updateMass(b);
            dynamics.updateSingleAabb(&body);
            body.activate(true);
        }
        // Triggers are collision objects of their own, so Bullet does not carry them with the
        // body; they are placed from its frame here.
        for (ColliderEntry* c : b.triggers) {
            const btTransform w = body.getWorldTransform() * c->local;
            c->object->setWorldTransform(w);
            c->object->setInterpolationWorldTransform(w);
        }

        // The quotient stays positive for large drag: 100 at a dt of 0.02 scales the speed by 1/3,
        // where 1 - drag * dt would reverse it.
        if (!b.kinematic && body.isActive()) {
            // Drag: v *= 1 / (1 + drag * dt), likewise the angular velocity.
            if (rb.drag > 0) body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt)));
            if (rb.angularDrag > 0)
                body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag * dt)));
        }
        // Lets writeBack still store the last pose of a body that falls asleep during the step.
        b.activeBefore = body.isActive();
        b.velocityBefore = fromBullet(body.getLinearVelocity());
    }
}

void PhysicsWorld::Impl::writeBack() {
    // Puts the moved static colliders to sleep and empties the list, so one move counts for one
    // step.
    for (ColliderEntry* e : movedStatics) {
        e->moved = false;
        if (e->object) e->object->forceActivationState(ISLAND_SLEEPING);
    }
    movedStatics.clear();

    // Bodies inside other bodies' hierarchies are written after them (parents first), so a
    // parent's new pose does not carry its children off.
    std::vector<std::pair<int, BodyEntry*>> order;
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        if (!b.inWorld || b.kinematic || !(b.activeBefore || b.body->isActive())) continue;
        int depth = 0;
        // A body on a root object has depth 0 and one two levels below it has 2, so the root is
        // written first.
        for (const GameObject* o = b.rb->gameObject().parentObject(); o; o = o->parentObject()) ++depth;
        order.emplace_back(depth, &b);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
        const btTransform& tr = b->body->getWorldTransform();
        const Quat q = fromBullet(tr.getRotation());
        // Undoes bodyFrame, since Bullet's origin is the centre of mass: unrotated, an origin of
        // (0, 5, 0) with an offset of (0, 2, 0) puts the object at (0, 3, 0).
        b->rb->transform().setPositionAndRotation(fromBullet(tr.getOrigin()) - q * b->comLocal, q);
    }
    // A separate pass, because writing one body can change the versions of objects below it. Read
    // too early, they would make the next syncBodies take the simulation's own motion for an
    // outside move and wake the body.
    for (auto& [depth, b] : order) {
        b->version = b->rb->transform().poseVersion();
        for (ColliderEntry* c : b->solids) c->version = c->collider->transform().poseVersion();
        for (ColliderEntry* c : b->triggers) c->version = c->collider->transform().poseVersion();
    }
}

}  // namespace platform
