#pragma once
// VehicleController: drives the Rigidbody on its object as a raycast vehicle with the wheels,
// engine, gearbox, steering and brakes of its tuning file. Input comes from its input fields
// (SetInput, or the MobileControls that feed the active player vehicle).
//
// Disabled, it ignores every input and applies no brake, resistance or steering of its own: the
// vehicle rolls on freely on its wheels (the game adds drag to the Rigidbody when it wants a
// halt). Deactivating its object takes the raycast vehicle out of the physics world; it is
// rebuilt when the object comes back, and whenever the Rigidbody's Bullet body is re-created.
//
// The tuning's mass and centre of mass are written to the Rigidbody when the controller wakes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/packages/drive/vehicle_tuning.h"

class btRigidBody;
class btDynamicsWorld;

namespace platform {

class Rigidbody;
class PhysicsWorld;
class VehicleRig;

class VehicleController : public Component {
public:
    static void describe(TypeBuilder<VehicleController>& t);

    Ref<VehicleTuning> tuning;
    bool isPlayer = true;  // the scene manager's active player vehicle is the last enabled one

    // Input, held until changed: pedals 0..1, steer -1 (left) .. 1 (right).
    float throttleInput = 0;
    float brakeInput = 0;
    float steerInput = 0;
    float handbrakeInput = 0;
    bool nitroInput = false;

    // 0–100, drained while boosting; refilling is up to the game.
    float nitrous = 100;

    // Engine sound: an audio source follows enginePitch and engineVolume (the audio module
    // reads them each frame); with engineAudioOff the volume is 0.
    bool engineAudioOff = false;

    // Visual wheels, in the tuning's wheel order; each is placed at its wheel every frame.
    std::vector<Ref<Transform>> wheelModels;

    VehicleController();
    ~VehicleController() override;

    void SetInput(float throttle, float brake, float steer, float handbrake);
    void SetNitro(bool on) { nitroInput = on; }
    // Zeroes every input (what a respawn or a cut-scene wants).
    void ResetInput();

    // ---- readouts, live (also while disabled)
    float speedKmh() const;  // signed: negative backwards
    float rpm() const;
    int gear() const;  // -1 reverse, 1..n forward
    float enginePitch() const;
    float engineVolume() const;
    float steerAngle() const;  // degrees, positive right
    bool boosting() const { return boosting_; }
    // The raycast vehicle once built (null before the first physics step, or without a tuning,
    // a Rigidbody or a physics world).
    VehicleRig* rig() const { return rig_.get(); }
    Rigidbody* rigidbody() const;
    // Where a trailer couples, in world space (the object's origin without a hitch).
    Vec3 hitchWorld() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void update() override;

private:
    friend class TrailerCoupling;
    // Builds, keeps or rebuilds the rig so that it matches the Rigidbody's current body.
    bool ensureRig();
    void dropRig();
    bool bodyAlive() const;
    void placeWheelModels();

    Ref<Rigidbody> rigidbody_;
    std::unique_ptr<VehicleRig> rig_;
    btRigidBody* rigBody_ = nullptr;
    uint64_t rigBodyVersion_ = 0;  // the Rigidbody's bodyVersion() when the rig was built on it
    PhysicsWorld* rigPhysics_ = nullptr;
    const VehicleTuning* rigTuning_ = nullptr;
    const VehicleTuning* appliedTuning_ = nullptr;  // whose mass the Rigidbody carries
    Vec3 rigCom_;
    bool reportedMissing_ = false;
    bool boosting_ = false;
};

}  // namespace platform
