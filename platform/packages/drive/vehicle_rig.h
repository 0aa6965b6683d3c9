#pragma once
// VehicleRig: one vehicle on Bullet's raycast vehicle. It owns the btRaycastVehicle built on an
// existing rigid body and joins the dynamics world as an action, so every internal step runs
// the driveline, the brakes, the steering, the raycast wheels, the anti-roll bars and the
// rolling and air resistance, in that order. It knows nothing of scene objects: the components
// (VehicleController, TrailerCoupling) own one and feed it.

#include <functional>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/packages/drive/drivetrain.h"
#include "platform/packages/drive/vehicle_tuning.h"

namespace platform {

struct DriveInput {
    float throttle = 0;   // forward pedal, 0..1
    float brake = 0;      // back pedal, 0..1: brakes, and at a standstill selects reverse
    float steer = 0;      // -1 left .. 1 right
    float handbrake = 0;  // 0..1
    bool boost = false;   // nitrous this step (the caller keeps the amount)
};

class VehicleRig {
public:
    // `objectInBody` is the vehicle object's frame seen from the body's frame (the body may sit
    // at the centre of mass rather than at the object's origin); tuning positions are in the
    // object's frame. The tuning must outlive the rig.
    VehicleRig(btDynamicsWorld& world, btRigidBody& body, const VehicleParams& tuning,
               const btTransform& objectInBody = btTransform::getIdentity());
    ~VehicleRig();
    VehicleRig(const VehicleRig&) = delete;
    VehicleRig& operator=(const VehicleRig&) = delete;

    void setInput(const DriveInput& input) { input_ = input; }
    const DriveInput& input() const { return input_; }
    // Unpowered, the rig neither drives nor brakes nor steers and adds no resistance: the
    // vehicle rolls freely. The suspension and anti-roll bars keep working.
    void setPowered(bool powered) { powered_ = powered; }
    bool powered() const { return powered_; }
    // Service brakes applied from outside, 0..1, on top of the pedal (a trailer's air brakes).
    void setRemoteBrake(float amount) { remoteBrake_ = amount; }

    // Asked before every step: false when the body has gone (its owner freed it), and the
    // step then leaves everything alone.
    void setGuard(std::function<bool()> guard) { guard_ = std::move(guard); }
    // Forgets the world without touching it, for when the world itself has gone.
    void abandon() { abandoned_ = true; }

    // Wheel rays pass through these (the vehicle's own trailer, triggers are always skipped).
    void ignore(const btCollisionObject* object);
    void unignore(const btCollisionObject* object);

    btRigidBody& body() const { return body_; }
    btRaycastVehicle& vehicle() const { return *vehicle_; }
    const VehicleParams& tuning() const { return t_; }
    const Drivetrain& drivetrain() const { return drivetrain_; }

    // Signed speed along the vehicle's forward axis.
    float forwardSpeed() const;
    float speedKmh() const { return forwardSpeed() * 3.6f; }
    float steerAngle() const { return steering_.angle(); }
    int wheelsOnGround() const;
    // The last step's brake input after reverse handling (what the pedals asked for).
    float appliedBrake() const { return appliedBrake_; }
    // The body frame's point for a point in the vehicle object's frame.
    btVector3 bodyPoint(const btVector3& objectPoint) const { return objectInBody_ * objectPoint; }
    // A wheel's centre and orientation in the world (spin and steering included).
    btTransform wheelWorldTransform(int wheel) const;

    // One step; run by the world as an action, public for tests that drive a rig by hand.
    void step(btScalar dt);

private:
    class Action;
    class Raycaster;
    void applyControls(btScalar dt, float speed);
    void applyAntiRoll(btScalar dt);
    void applyResistance(btScalar dt, float speed);

    btDynamicsWorld& world_;
    btRigidBody& body_;
    const VehicleParams& t_;
    btTransform objectInBody_;
    std::unique_ptr<Raycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::unique_ptr<Action> action_;
    Drivetrain drivetrain_;
    SteeringRack steering_;
    std::vector<std::pair<int, int>> axles_;  // left, right wheel of each axle
    DriveInput input_;
    std::function<bool()> guard_;
    bool abandoned_ = false;
    bool powered_ = true;
    float remoteBrake_ = 0;
    float appliedBrake_ = 0;
};

}  // namespace platform
