#pragma once
// TrailerCoupling: a trailer on its own Rigidbody and raycast wheels (a vehicle without an
// engine), coupled to its tractor's hitch by a ball joint: it yaws and pitches freely about the
// kingpin and leans on its own suspension.
//
// Enabling couples it: the trailer is set straight behind the tractor with its kingpin on the
// hitch, moving as the tractor moves, and joined there. Hiding the trailer (deactivating its
// object) or disabling the component takes the joint and the wheels out of the physics world.
// The trailer brakes with its tractor, and rolls free while the tractor's controller is
// disabled.

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/packages/drive/vehicle_tuning.h"

class btRigidBody;
class btTypedConstraint;

namespace platform {

class PhysicsWorld;
class Rigidbody;
class VehicleController;
class VehicleRig;

class TrailerCoupling : public Component {
public:
    static void describe(TypeBuilder<TrailerCoupling>& t);

    // The tractor; when null, the VehicleController on this object's parents.
    Ref<VehicleController> tractor;
    Ref<VehicleTuning> tuning;  // the trailer's: wheels, brakes, kingpin
    bool autoCouple = true;     // couple when enabled

    TrailerCoupling();
    ~TrailerCoupling() override;

    // Couples at the next physics step (at once when everything is built); re-seats the
    // trailer at the hitch when it is not already there.
    void Couple();
    void Decouple();
    // Holds the trailer body where it is (a station's freeze), or releases it.
    void SetKinematic(bool kinematic);

    bool coupled() const { return constraint_ != nullptr; }
    // Metres between the tractor's hitch and this trailer's kingpin.
    float hitchGap() const;
    Vec3 kingpinWorld() const;
    VehicleRig* rig() const { return rig_.get(); }
    VehicleController* tractorController() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fixedUpdate() override;

private:
    bool ensureRig();
    void dropRig();
    void removeConstraint();
    void seatAtHitch(VehicleController& tractor, btRigidBody& truck);
    bool bodyAlive() const;

    Ref<Rigidbody> rigidbody_;
    std::unique_ptr<VehicleRig> rig_;
    std::unique_ptr<btTypedConstraint> constraint_;
    btRigidBody* rigBody_ = nullptr;
    uint64_t rigBodyVersion_ = 0;         // bodyVersion() of the trailer's Rigidbody for rigBody_
    btRigidBody* tractorBody_ = nullptr;  // the body the joint holds
    uint64_t tractorBodyVersion_ = 0;     // and its Rigidbody's bodyVersion() then
    PhysicsWorld* physics_ = nullptr;
    const VehicleTuning* rigTuning_ = nullptr;
    const VehicleTuning* appliedTuning_ = nullptr;
    Vec3 rigCom_;
    bool wantCoupled_ = false;
    bool reported_ = false;
};

}  // namespace platform
