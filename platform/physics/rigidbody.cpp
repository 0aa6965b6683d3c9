/*
 * Passes a component's velocity, force, torque and sleep calls on to its Bullet body, and applies
 * a second component's constant push through the same calls. Enabling enrols the component with
 * the physics world and disabling or destroying withdraws it. Calls that change motion go through
 * bulletBody(), which may make the world build waiting bodies first, while const readers use body_
 * as it stands. While there is no Bullet body, velocities are kept in pending fields and pushes
 * have no effect.
 */
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/physics_world.h"

namespace platform {

// The world's BodyEntry holds a raw pointer to this component, so one still enrolled has to leave
// before its memory goes.
Rigidbody::~Rigidbody() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::onEnable() {
    if (physics_) return;
    // With no physics world the component stays unenrolled: velocities go to the pending fields
    // and forces do nothing.
    if (PhysicsWorld* p = PhysicsWorld::of(world())) p->addBody(*this);
}

void Rigidbody::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

btRigidBody* Rigidbody::bulletBody() {
    // A body added since the last step is built on first use.
    if (!body_ && physics_) physics_->flush();
    return body_;
}

btDynamicsWorld* Rigidbody::bulletWorld() {
    if (!physics_) return nullptr;
    return physics_->bulletWorld();
}

Vec3 Rigidbody::velocity() const { return body_ ? fromBullet(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::setVelocity(Vec3 v) {
    if (btRigidBody* b = bulletBody()) {
        b->setLinearVelocity(toBullet(v));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect.
        b->activate(true);
    } else {
        pendingVelocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? fromBullet(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (btRigidBody* b = bulletBody()) {
        b->setAngularVelocity(toBullet(w));
        b->activate(true);
    } else {
        pendingAngularVelocity_ = w;
    }
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (body_) return fromBullet(body_->getCenterOfMassPosition());
    // Before the body is built the field is taken through the current transform; afterwards
    // Bullet's own position answers.
    return transform().transformPoint(centerOfMass);
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    if (!body_) return pendingVelocity_;
    // Bullet wants the offset from the centre of mass in world axes and returns v + w x r. With w
    // = (0, 0, 2) and an offset of (3, 0, 0), the spin adds (0, 6, 0).
    return fromBullet(body_->getVelocityInLocalPoint(toBullet(worldPoint) - body_->getCenterOfMassPosition()));
}

namespace {

// A dynamic body to push, woken up; null for kinematic or unsimulated ones.
btRigidBody* pushable(Rigidbody& rb) {
    btRigidBody* b = rb.bulletBody();
    if (!b || b->isStaticOrKinematicObject()) return nullptr;
    b->activate(true);
    return b;
}

// The world inertia tensor times v: the torque that gives angular acceleration v.
btVector3 inertiaTimes(const btRigidBody& b, const btVector3& v) {
    // Inertia is diagonal only in the body's own axes, so v is turned into them, scaled and turned
    // back. An inverse of 0 marks an axis that cannot spin and gets no torque: unrotated, inverses
    // (0.5, 0, 0.25) and v = (1, 1, 1) give (2, 0, 4).
    const btMatrix3x3& r = b.getWorldTransform().getBasis();
    const btVector3 inv = b.getInvInertiaDiagLocal();
    const btVector3 diag(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
    return r * ((r.transpose() * v) * diag);
}

}  // namespace

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    btRigidBody* b = pushable(*this);
    if (!b) return;
    const btVector3 f = toBullet(force);
    // Force and Acceleration add up until the step integrates them; the other two change the
    // velocity at once. For mass 2 and a value of 10, Force accelerates by 5, Acceleration by 10,
    // Impulse adds 5 to the speed and VelocityChange adds 10.
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * b->getMass()); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f); break;
    }
}

// Only the rotation is applied, so the object's scale does not change the force's strength.
void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) { addForce(transform().rotation() * force, mode); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
    btRigidBody* b = pushable(*this);
    if (!b) return;
    const btVector3 f = toBullet(force);
    // Bullet takes the point as an offset from the centre of mass; the farther the force's line
    // passes from that centre, the more spin it adds.
    const btVector3 at = toBullet(worldPosition) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, at); break;
        case ForceMode::Acceleration: b->applyForce(f * b->getMass(), at); break;
        case ForceMode::Impulse: b->applyImpulse(f, at); break;
        // Multiplying by the mass cancels Bullet's division by it, so the linear velocity changes
        // by exactly f, with spin from the offset on top.
        case ForceMode::VelocityChange: b->applyImpulse(f * b->getMass(), at); break;
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* b = pushable(*this);
    if (!b) return;
    const btVector3 t = toBullet(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        // Angular acceleration needs the full inertia tensor here, where addForce needs just the
        // mass.
        case ForceMode::Acceleration: b->applyTorque(inertiaTimes(*b, t)); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
    }
}

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) { addTorque(transform().rotation() * torque, mode); }

void Rigidbody::sleep() {
    if (btRigidBody* b = bulletBody(); b && !b->isStaticOrKinematicObject()) {
        // A sleeping body keeps its stored velocity, so without clearing it velocity() would still
        // report the old motion and the body would resume it on waking.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = bulletBody()) b->activate(true);
}

bool Rigidbody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

// ---------------------------------------------------------------- constant force

void ConstantForce::fixedUpdate() {
    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    if (!rb) return;
    const Vec3 zero = Vec3::zero();
    // Zero vectors are skipped because each push wakes the body: applying them would keep it from
    // ever falling asleep.
    if (force != zero) rb->addForce(force);
    if (relativeForce != zero) rb->addRelativeForce(relativeForce);
    if (torque != zero) rb->addTorque(torque);
    if (relativeTorque != zero) rb->addRelativeTorque(relativeTorque);
}

// Velocities are registered as properties so that script writes pass through the setters and wake
// the body. Properties given just a getter have no way to be written, and the force and torque
// operations are registered twice, with and without a mode.
void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .property<Vec3>(
            "velocity", [](const Rigidbody& b) { return b.velocity(); },
            [](Rigidbody& b, const Vec3& v) { b.setVelocity(v); })
        .property<Vec3>(
            "angularVelocity", [](const Rigidbody& b) { return b.angularVelocity(); },
            [](Rigidbody& b, const Vec3& v) { b.setAngularVelocity(v); })
        .property<Vec3>("worldCenterOfMass", [](const Rigidbody& b) { return b.worldCenterOfMass(); })
        .property<bool>("isSleeping", [](const Rigidbody& b) { return b.isSleeping(); })
        .opFn<Vec3>("AddForce", [](Rigidbody& b, Vec3 f) { b.addForce(f); })
        .opFn<Vec3, ForceMode>("AddForce", [](Rigidbody& b, Vec3 f, ForceMode m) { b.addForce(f, m); })
        .opFn<Vec3>("AddRelativeForce", [](Rigidbody& b, Vec3 f) { b.addRelativeForce(f); })
        .opFn<Vec3, ForceMode>("AddRelativeForce", [](Rigidbody& b, Vec3 f, ForceMode m) { b.addRelativeForce(f, m); })
        .opFn<Vec3>("AddTorque", [](Rigidbody& b, Vec3 t) { b.addTorque(t); })
        .opFn<Vec3, ForceMode>("AddTorque", [](Rigidbody& b, Vec3 t, ForceMode m) { b.addTorque(t, m); })
        .opFn<>("Sleep", [](Rigidbody& b) { b.sleep(); })
        .opFn<>("WakeUp", [](Rigidbody& b) { b.wakeUp(); });
}

void ConstantForce::describe(TypeBuilder<ConstantForce>& t) {
    t.field("force", &ConstantForce::force)
        .field("relativeForce", &ConstantForce::relativeForce)
        .field("torque", &ConstantForce::torque)
        .field("relativeTorque", &ConstantForce::relativeTorque);
}

}  // namespace platform
