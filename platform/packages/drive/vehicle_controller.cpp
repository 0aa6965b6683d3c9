/*
 * Feeds the held input fields to a raycast-vehicle rig at each physics step and reads speed, revs,
 * sound levels and wheel poses back from it. ensureRig is the gate: a rig belongs to one body,
 * body version, physics world, tuning and centre of mass, and a change in any of them drops it for
 * a rebuild. Without a rig the readouts fall back to the tuning's idle values or to neutral ones.
 * TrailerCoupling calls ensureRig as well, so a rig can be built while this controller is
 * disabled.
 */
#include "platform/packages/drive/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/type_builder.h"
#include "platform/packages/drive/drive_scene_manager.h"
#include "platform/packages/drive/vehicle_rig.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

VehicleController::VehicleController() = default;
// Repeats the call made in onDisable, so the scene manager is told even if the controller is
// destroyed without having been disabled.
VehicleController::~VehicleController() { DriveSceneManager::vehicleDisabled(*this); }

void VehicleController::SetInput(float throttle, float brake, float steer, float handbrake) {
    // std::clamp lets NaN through, so anything not finite becomes 0 first. A throttle of 1.7
    // becomes 1 and a steer of -3 becomes -1, but an infinite throttle becomes 0, not 1. Code that
    // writes the public fields directly bypasses this.
    auto finite = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; };
    throttleInput = finite(throttle, 0, 1);
    brakeInput = finite(brake, 0, 1);
    steerInput = finite(steer, -1, 1);
    handbrakeInput = finite(handbrake, 0, 1);
}

void VehicleController::ResetInput() {
    SetInput(0, 0, 0, 0);
    // SetInput doesn't cover nitrous, so it is cleared separately.
    nitroInput = false;
}

Rigidbody* VehicleController::rigidbody() const { return rigidbody_.get(); }

float VehicleController::steerAngle() const { return rig_ ? rig_->steerAngle() : 0.0f; }

Vec3 VehicleController::hitchWorld() const {
    const VehicleTuning* t = tuning.get();
    return transform().transformPoint(t && t->hasHitch ? t->hitch : Vec3{});
}

void VehicleController::awake() {
    rigidbody_ = gameObject().getComponent<Rigidbody>();
    if (VehicleTuning* t = tuning.get(); t && rigidbody_) {
        rigidbody_->mass = t->mass;
        rigidbody_->centerOfMass = t->centerOfMass;
        // Marks the mass as written, so the first ensureRig can build at once instead of giving up
        // a step to apply the tuning.
        appliedTuning_ = t;
    }
}

void VehicleController::onEnable() {
    DriveSceneManager::vehicleEnabled(*this);
    // A rig is still here only if the component alone was disabled; otherwise the next physics
    // step builds one.
    if (rig_) rig_->setPowered(true);
}

void VehicleController::onDisable() {
    DriveSceneManager::vehicleDisabled(*this);
    boosting_ = false;
    if (!gameObject().activeInHierarchy() || isDestroyed()) {
        dropRig();
    } else if (rig_) {
        // Disabled on a live object: the wheels stay, nothing drives, brakes or steers.
        rig_->setPowered(false);
        // Only the rig's copy is zeroed. The input fields keep their values, so a pedal still held
        // takes effect again after enabling.
        rig_->setInput({});
    }
}

void VehicleController::onDestroy() { dropRig(); }

bool VehicleController::bodyAlive() const {
    // Asked from inside the Bullet step too: nothing here may build a body.
    Rigidbody* rb = rigidbody_.get();
    // Besides guarding the rig, this protects the readouts that need a live body, such as speedKmh
    // and placeWheelModels.
    return rb && rb->physicsWorld() == rigPhysics_ && rb->isActiveAndEnabled() && rb->bulletBodyIfBuilt() == rigBody_ &&
           rb->bodyVersion() == rigBodyVersion_;
}

void VehicleController::dropRig() {
    if (!rig_) return;
    // A physics world that has gone took its Bullet world with it: nothing left to leave.
    if (!rigPhysics_ || PhysicsWorld::of(world()) != rigPhysics_) rig_->abandon();
    // Destroyed while the body fields still describe it, since the rig's guard reads them through
    // bodyAlive.
    rig_.reset();
    rigBody_ = nullptr;
    rigBodyVersion_ = 0;
    rigPhysics_ = nullptr;
    rigTuning_ = nullptr;
}

// Returns true only with a rig that fits the current body. A missing part or a newly applied
// tuning drops the rig and returns false, so the vehicle goes at least that step without one.
bool VehicleController::ensureRig() {
    Rigidbody* rb = rigidbody_.get();
    if (!rb) rigidbody_ = rb = gameObject().getComponent<Rigidbody>();
    VehicleTuning* t = tuning.get();
    if (!rb || !t) {
        if (!reportedMissing_)
            log::error(describeObject(this) + ": " + (t ? "needs a Rigidbody on its object" : "has no tuning (\"vehicle:vehicles/....json\")"));
        // Never cleared, so a missing part is logged once and not at every physics step.
        reportedMissing_ = true;
        dropRig();
        return false;
    }
    if (appliedTuning_ != t) {
        // The physics world moves the body's frame to the new centre of mass at its next step;
        // the rig is built on that frame.
        rb->mass = t->mass;
        rb->centerOfMass = t->centerOfMass;
        appliedTuning_ = t;
        dropRig();
        return false;
    }
    // An inactive Rigidbody gives null here, which differs from rigBody_, so the check below drops
    // its rig too.
    btRigidBody* body = rb->isActiveAndEnabled() ? rb->bulletBody() : nullptr;
    PhysicsWorld* physics = rb->physicsWorld();
    // A body made anew may sit where the old one was: the version tells them apart.
    if (rig_ && (body != rigBody_ || rb->bodyVersion() != rigBodyVersion_ || physics != rigPhysics_ || t != rigTuning_ ||
                 rb->centerOfMass != rigCom_))
        dropRig();
    // Reached with a rig that still fits, or with nothing to build on yet; only the first returns
    // true.
    if (rig_ || !body || !physics || !physics->bulletWorld()) return rig_ != nullptr;

    // The Bullet body sits at the centre of mass; the tuning speaks of the object's frame.
    const btTransform object = toBullet(transform().position(), transform().rotation());
    // Without rotation, a centre of mass 0.5 below the object's origin puts the object at (0, 0.5,
    // 0) in the body's frame.
    const btTransform objectInBody = body->getWorldTransform().inverse() * object;
    rig_ = std::make_unique<VehicleRig>(*physics->bulletWorld(), *body, *t, objectInBody);
    // Capturing this is sound because the controller owns the rig, which therefore can't outlive
    // it.
    rig_->setGuard([this] { return bodyAlive(); });
    // Not simply true, because a trailer's fixedUpdate may build this rig while the controller is
    // disabled.
    rig_->setPowered(isActiveAndEnabled());
    rigBody_ = body;
    rigBodyVersion_ = rb->bodyVersion();
    rigPhysics_ = physics;
    rigTuning_ = t;
    rigCom_ = rb->centerOfMass;
    return true;
}

void VehicleController::fixedUpdate() {
    if (!ensureRig()) return;
    const VehicleTuning& t = *rigTuning_;
    const float dt = Time::fixedDeltaTime();
    // Nitrous needs some throttle and a forward gear, so holding the button while coasting or
    // reversing uses none.
    boosting_ = nitroInput && nitrous > 0 && throttleInput > 0 && t.nitrousForce > 0 && !rig_->drivetrain().reverse();
    // A drain rate of 20 per second takes 0.4 in a 0.02 s step. The step that empties the tank
    // still boosts; the next one finds 0 and stops.
    if (boosting_) nitrous = std::max(0.0f, nitrous - t.nitrousDrainRate * dt);
    DriveInput in;
    in.throttle = throttleInput;
    in.brake = brakeInput;
    in.steer = steerInput;
    in.handbrake = handbrakeInput;
    in.boost = boosting_;
    rig_->setPowered(true);
    rig_->setInput(in);
}

void VehicleController::update() { placeWheelModels(); }

// A rig whose body has gone may still exist until the next ensureRig, so the body is checked
// before it is read.
float VehicleController::speedKmh() const { return rig_ && bodyAlive() ? rig_->speedKmh() : 0.0f; }

float VehicleController::rpm() const {
    // rigTuning_ is set and cleared together with rig_, so it can't be null here. Without a rig an
    // engine reports its idle revs, and a vehicle with no engine reports 0.
    if (rig_ && rigTuning_->hasEngine) return rig_->drivetrain().rpm();
    const VehicleTuning* t = tuning.get();
    return t && t->hasEngine ? t->engine.idleRpm : 0.0f;
}

int VehicleController::gear() const { return rig_ ? rig_->drivetrain().gear() : 1; }

float VehicleController::enginePitch() const {
    // Prefers the tuning the rig was built with, so after a swap the sound matches the running
    // engine until the rig is rebuilt.
    const VehicleTuning* t = rig_ ? rigTuning_ : tuning.get();
    return t ? enginePitchAt(*t, rpm()) : 1.0f;
}

float VehicleController::engineVolume() const {
    const VehicleTuning* t = rig_ ? rigTuning_ : tuning.get();
    if (engineAudioOff || !t || !t->hasEngine) return 0.0f;
    // Louder under load and with the revs; a disabled truck only idles.
    const float load = isActiveAndEnabled() ? std::max(throttleInput, gear() < 0 ? brakeInput : 0.0f) : 0.0f;
    const float rev = inverseLerp(t->engine.idleRpm, t->engine.maxRpm, rpm());
    // The stronger of the two sets the level. With idle at 800, maximum at 2400 and 1600 rpm, rev
    // is 0.5; against a load of 0.3, volumes of 0.4 and 1.0 give 0.7.
    return lerp(t->sound.idleVolume, t->sound.fullVolume, std::max(load, rev));
}

void VehicleController::placeWheelModels() {
    if (!rig_ || wheelModels.empty() || !bodyAlive()) return;
    // The lists may differ in length: surplus models stay where they are, and surplus wheels go
    // without a model.
    const int n = std::min<int>(static_cast<int>(wheelModels.size()), rig_->vehicle().getNumWheels());
    for (int i = 0; i < n; ++i) {
        Transform* w = wheelModels[static_cast<size_t>(i)].get();
        // A null entry is skipped but keeps its index, so the models after it still match their
        // own wheels.
        if (!w) continue;
        const btTransform tr = rig_->wheelWorldTransform(i);
        w->setPositionAndRotation(fromBullet(tr.getOrigin()), fromBullet(tr.getRotation()));
    }
}

// The inputs are registered as plain fields, so values set through them skip SetInput's clamping.
// The readouts are getters, worked out at each read.
void VehicleController::describe(TypeBuilder<VehicleController>& t) {
    t.field("tuning", &VehicleController::tuning)
        .field("isPlayer", &VehicleController::isPlayer)
        .field("throttleInput", &VehicleController::throttleInput)
        .field("brakeInput", &VehicleController::brakeInput)
        .field("steerInput", &VehicleController::steerInput)
        .field("handbrakeInput", &VehicleController::handbrakeInput)
        .field("nitroInput", &VehicleController::nitroInput)
        .field("nitrous", &VehicleController::nitrous)
        .field("engineAudioOff", &VehicleController::engineAudioOff)
        .field("wheelModels", &VehicleController::wheelModels)
        .property<float>("speedKmh", [](const VehicleController& v) { return v.speedKmh(); })
        .property<float>("rpm", [](const VehicleController& v) { return v.rpm(); })
        .property<int>("gear", [](const VehicleController& v) { return v.gear(); })
        .property<float>("enginePitch", [](const VehicleController& v) { return v.enginePitch(); })
        .property<float>("engineVolume", [](const VehicleController& v) { return v.engineVolume(); })
        .property<float>("steerAngle", [](const VehicleController& v) { return v.steerAngle(); })
        .property<bool>("boosting", [](const VehicleController& v) { return v.boosting(); })
        .op("SetInput", &VehicleController::SetInput)
        .op("SetNitro", &VehicleController::SetNitro)
        .op("ResetInput", &VehicleController::ResetInput);
}

}  // namespace platform
