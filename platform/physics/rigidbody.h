#pragma once
// Rigidbody: puts its object under the physics simulation. Dynamic bodies move by forces,
// gravity and contacts, and the physics world writes their poses back to the transform after
// every step; kinematic bodies follow their transform and push dynamic bodies out of the way.
// The colliders on the object and on child objects without a Rigidbody of their own make up
// the body's compound shape.
//
// Units: metres, kilograms, seconds, newtons; angular velocities in radians per second.
// Setting the transform of a dynamic body teleports it (its velocity is kept).

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/quat.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

class btRigidBody;
class btDynamicsWorld;

namespace platform {

class PhysicsWorld;
namespace physics_detail {
struct BodyEntry;
}

CC_ENUM(ForceMode,
    Force,           // newtons, over the step (continuous, mass matters)
    Acceleration,    // m/s², over the step (continuous, mass ignored)
    Impulse,         // N·s, at once (mass matters)
    VelocityChange,  // m/s, at once (mass ignored)
)

class Rigidbody : public Component {
public:
    static void describe(TypeBuilder<Rigidbody>& t);

    float mass = 1;            // kg; values under 0.001 count as 0.001
    // Per step, velocity *= 1 / (1 + drag * dt) (likewise angular velocity with angularDrag).
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // On: the body holds where its transform puts it (velocities zeroed) and follows the
    // transform; off again: a dynamic body that starts at rest. Read at each physics step.
    bool isKinematic = false;
    // Local point (in the object's space, scale applied) the body turns about and gravity pulls
    // at. Shapes keep their place when it moves; a low one steadies a truck.
    Vec3 centerOfMass{0, 0, 0};

    ~Rigidbody() override;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    Vec3 worldCenterOfMass() const;
    // Velocity of the body at a world point (linear plus angular).
    Vec3 pointVelocity(Vec3 worldPoint) const;

    // Forces act at the centre of mass; relative ones are in the object's local axes. Forces
    // and accelerations added outside a step act on the next one. Kinematic bodies ignore them.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until something touches it, a force or a velocity wakes it.
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // The Bullet body, for code that builds on it (vehicles, joints); null while the component
    // is not simulated. It lives from onEnable to onDisable: remove constraints and actions that
    // use it before then (constraints still in the world are taken out with it). Its transform
    // is the centre-of-mass frame.
    btRigidBody* bulletBody();
    // The Bullet body as it is: null when not built yet. Never builds it, so it is safe from
    // inside a Bullet step (an action, a raycaster).
    btRigidBody* bulletBodyIfBuilt() const { return body_; }
    // Changes whenever the Bullet body is made or freed. Code holding on to a body (a vehicle
    // rig, a joint) compares it to tell its body from a new one that reuses the same address.
    uint64_t bodyVersion() const { return bodyVersion_; }
    btDynamicsWorld* bulletWorld();
    PhysicsWorld* physicsWorld() const { return physics_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    physics_detail::BodyEntry* entry_ = nullptr;
    btRigidBody* body_ = nullptr;  // once the physics world has built it
    uint64_t bodyVersion_ = 0;
    // Velocities set before the body is built.
    Vec3 pendingVelocity_{0, 0, 0};
    Vec3 pendingAngularVelocity_{0, 0, 0};
};

}  // namespace platform
