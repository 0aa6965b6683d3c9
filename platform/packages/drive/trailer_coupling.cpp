/*
 * Keeps a trailer's wheel rig and its ball joint to the tractor matched to Bullet bodies that can
 * be rebuilt or disappear between steps. Enabling and Couple only record a wish in wantCoupled_;
 * fixedUpdate acts on it once both rigs exist, then passes the tractor's brake on. Bodies are
 * remembered as a raw pointer plus a version, and both are compared before the joint is touched.
 * Teardown must take the joint first and the rig second, because removeConstraint still reads rig_
 * and rigBody_.
 */
#include "platform/packages/drive/trailer_coupling.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/packages/drive/vehicle_rig.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {
// Closer than this the trailer is taken to be on the hitch already and is not moved.
constexpr float kSeatedGap = 0.05f;
}  // namespace

// Constructor and destructor are defined here because the unique_ptr members need the full
// VehicleRig and constraint types, which the header only declares.
TrailerCoupling::TrailerCoupling() = default;
TrailerCoupling::~TrailerCoupling() = default;

VehicleController* TrailerCoupling::tractorController() const {
    if (VehicleController* t = tractor.get()) return t;
    // The search starts at the parent, so a VehicleController on the trailer's own object is not
    // picked up.
    const GameObject* parent = gameObject().parentObject();
    return parent ? parent->getComponentInParent<VehicleController>() : nullptr;
}

Vec3 TrailerCoupling::kingpinWorld() const {
    const VehicleTuning* t = tuning.get();
    return transform().transformPoint(t && t->hasKingpin ? t->kingpin : Vec3{});
}

float TrailerCoupling::hitchGap() const {
    const VehicleController* t = tractorController();
    // No tractor also gives 0, so a zero gap alone doesn't mean that the trailer is on a hitch.
    return t ? distance(t->hitchWorld(), kingpinWorld()) : 0.0f;
}

void TrailerCoupling::awake() {
    rigidbody_ = gameObject().getComponent<Rigidbody>();
    if (VehicleTuning* t = tuning.get(); t && rigidbody_) {
        rigidbody_->mass = t->mass;
        rigidbody_->centerOfMass = t->centerOfMass;
        // Remembering the tuning here lets ensureRig go straight to building, instead of spending
        // a step on writing the mass again.
        appliedTuning_ = t;
    }
}

// Overwrites any earlier request: with autoCouple off, a Couple made before enabling is forgotten.
void TrailerCoupling::onEnable() { wantCoupled_ = autoCouple; }

void TrailerCoupling::onDisable() {
    removeConstraint();
    dropRig();
}

void TrailerCoupling::onDestroy() {
    // Harmless after onDisable, since both calls return early once the joint and the rig are gone.
    removeConstraint();
    dropRig();
}

void TrailerCoupling::Couple() { wantCoupled_ = true; }

void TrailerCoupling::Decouple() {
    // The wish has to go too, or the next fixedUpdate would join the trailer again.
    wantCoupled_ = false;
    removeConstraint();
}

void TrailerCoupling::SetKinematic(bool kinematic) {
    // Changes only the Rigidbody's flag; the joint and the rig stay as they are. Does nothing
    // until a Rigidbody has been found.
    if (Rigidbody* rb = rigidbody_.get()) rb->isKinematic = kinematic;
}

bool TrailerCoupling::bodyAlive() const {
    // Asked from inside the Bullet step too: nothing here may build a body.
    Rigidbody* rb = rigidbody_.get();
    return rb && rb->physicsWorld() == physics_ && rb->isActiveAndEnabled() && rb->bulletBodyIfBuilt() == rigBody_ &&
           rb->bodyVersion() == rigBodyVersion_;
}

// Returns true only when a rig stands on the Rigidbody's current body, so fixedUpdate can use
// rig_, rigBody_ and rigTuning_ without further null checks.
bool TrailerCoupling::ensureRig() {
    Rigidbody* rb = rigidbody_.get();
    if (!rb) rigidbody_ = rb = gameObject().getComponent<Rigidbody>();
    VehicleTuning* t = tuning.get();
    if (!rb || !t) {
        if (!reported_) log::error(describeObject(this) + ": " + (t ? "needs a Rigidbody on its object" : "has no tuning"));
        // Never cleared, and shared with the missing-kingpin error in fixedUpdate, so one
        // component logs at most one of these messages.
        reported_ = true;
        return false;
    }
    if (appliedTuning_ != t) {
        rb->mass = t->mass;
        rb->centerOfMass = t->centerOfMass;
        appliedTuning_ = t;
        removeConstraint();
        dropRig();
        // Gives up this step: the new centre of mass shifts the body's frame, and a rig built now
        // would be based on the old one.
        return false;
    }
    btRigidBody* body = rb->isActiveAndEnabled() ? rb->bulletBody() : nullptr;
    PhysicsWorld* physics = rb->physicsWorld();
    if (rig_ && (body != rigBody_ || rb->bodyVersion() != rigBodyVersion_ || physics != physics_ || t != rigTuning_ ||
                 rb->centerOfMass != rigCom_)) {
        removeConstraint();
        dropRig();
    }
    // Either the existing rig still fits and is kept, or something needed to build one is absent
    // and the answer is false.
    if (rig_ || !body || !physics || !physics->bulletWorld()) return rig_ != nullptr;
    const btTransform object = toBullet(transform().position(), transform().rotation());
    rig_ = std::make_unique<VehicleRig>(*physics->bulletWorld(), *body, *t, body->getWorldTransform().inverse() * object);
    rig_->setGuard([this] { return bodyAlive(); });
    rigBody_ = body;
    rigBodyVersion_ = rb->bodyVersion();
    physics_ = physics;
    rigTuning_ = t;
    rigCom_ = rb->centerOfMass;
    return true;
}

void TrailerCoupling::dropRig() {
    if (!rig_) return;
    // Must come before the reset, which destroys the rig: with its physics world gone, there is no
    // Bullet world left to leave.
    if (!physics_ || PhysicsWorld::of(world()) != physics_) rig_->abandon();
    rig_.reset();
    rigBody_ = nullptr;
    rigBodyVersion_ = 0;
    rigTuning_ = nullptr;
}

void TrailerCoupling::removeConstraint() {
    if (!constraint_) return;
    VehicleController* t = tractorController();
    const bool worldAlive = physics_ && PhysicsWorld::of(world()) == physics_;
    // The physics world takes a joint out with either body; only a joint between two live
    // bodies is still ours to take out.
    const bool trailerLive = bodyAlive();
    Rigidbody* trb = t ? t->rigidbody() : nullptr;
    const bool tractorLive = trb && trb->physicsWorld() == physics_ && trb->isActiveAndEnabled() &&
                             trb->bulletBodyIfBuilt() == tractorBody_ && trb->bodyVersion() == tractorBodyVersion_;
    // Bullet holds only a raw pointer to the joint, so the joint has to leave the world before
    // constraint_ frees it.
    if (worldAlive && trailerLive && tractorLive) physics_->bulletWorld()->removeConstraint(constraint_.get());
    // Undoes the two ignore calls made when coupling, while the body pointers that identify them
    // are still set.
    if (t && t->rig()) t->rig()->unignore(rigBody_);
    if (rig_) rig_->unignore(tractorBody_);
    constraint_.reset();
    tractorBody_ = nullptr;
    tractorBodyVersion_ = 0;
}

void TrailerCoupling::seatAtHitch(VehicleController& t, btRigidBody& truck) {
    const Transform& tt = t.transform();
    const Vec3 kingpin = tuning->hasKingpin ? tuning->kingpin : Vec3{};
    const Quat rot = tt.rotation();
    // Solves pos + rot * kingpin = hitch for the object's position. With no rotation, a hitch at
    // (0, 1, -3) and a kingpin at (0, 1, 4) give (0, 0, -7).
    const Vec3 pos = t.hitchWorld() - rot * kingpin;
    const btTransform objectInBody = rigBody_->getWorldTransform().inverse() * toBullet(transform().position(), transform().rotation());
    const btTransform body = toBullet(pos, rot) * objectInBody;
    rigBody_->setWorldTransform(body);
    rigBody_->setInterpolationWorldTransform(body);
    // Moving as the hitch moves, so the joint has nothing to catch up with.
    const btVector3 w = truck.getAngularVelocity();
    // The velocity at an offset r from the truck's centre of mass is v + w × r. At a yaw rate of
    // 0.5 rad/s, a point 8 m behind gains 4 m/s sideways.
    rigBody_->setLinearVelocity(truck.getVelocityInLocalPoint(body.getOrigin() - truck.getCenterOfMassPosition()));
    rigBody_->setAngularVelocity(w);
    transform().setPositionAndRotation(pos, rot);
}

void TrailerCoupling::fixedUpdate() {
    if (!ensureRig()) return;
    VehicleController* t = tractorController();
    // Asking the tractor to build its rig here means coupling doesn't depend on which component's
    // fixedUpdate runs first.
    VehicleRig* truckRig = t ? (t->ensureRig(), t->rig()) : nullptr;
    // A tractor rebuilt or gone: its joint went with its old body.
    Rigidbody* truckBody = truckRig ? t->rigidbody() : nullptr;
    if (constraint_ && (!truckBody || &truckRig->body() != tractorBody_ || truckBody->bodyVersion() != tractorBodyVersion_)) {
        removeConstraint();
        // Keeps the wish alive, so the joint is made again as soon as the tractor has a usable
        // rig.
        wantCoupled_ = true;
    }
    if (wantCoupled_ && !constraint_ && truckBody && rigTuning_->hasKingpin) {
        btRigidBody& truck = truckRig->body();
        // A gap of 0.03 m is left for the joint to close, while one of 0.2 m moves the trailer
        // first.
        if (hitchGap() > kSeatedGap) seatAtHitch(*t, truck);
        const Vec3 h = t->rigTuning_->hasHitch ? t->rigTuning_->hitch : Vec3{};
        const Vec3 k = rigTuning_->kingpin;
        // Bullet wants each pivot in its own body's frame, whereas the tuning gives hitch and
        // kingpin in the object's frame, hence bodyPoint.
        auto joint = std::make_unique<btPoint2PointConstraint>(truck, *rigBody_, truckRig->bodyPoint(toBullet(h)),
                                                               rig_->bodyPoint(toBullet(k)));
        // Stiff and undamped by the solver's slack: a heavy trailer must not sag off the hitch.
        joint->m_setting.m_tau = 0.6f;
        // The true turns off collisions between the two joined bodies, which would otherwise push
        // against each other at the hitch.
        physics_->bulletWorld()->addConstraint(joint.get(), true);
        constraint_ = std::move(joint);
        tractorBody_ = &truck;
        tractorBodyVersion_ = truckBody->bodyVersion();
        truckRig->ignore(rigBody_);
        rig_->ignore(&truck);
        wantCoupled_ = false;
    } else if (wantCoupled_ && !rigTuning_->hasKingpin && !reported_) {
        // wantCoupled_ stays set, so a later tuning that has a kingpin still couples.
        log::error(describeObject(this) + ": its tuning has no kingpin to couple by");
        reported_ = true;
    }
    const bool towed = t && t->isActiveAndEnabled();
    rig_->setPowered(towed);
    // The brake is passed on only through a joint; a decoupled trailer gets 0 even beside an
    // enabled tractor.
    rig_->setRemoteBrake(towed && truckRig && constraint_ ? truckRig->appliedBrake() : 0.0f);
}

void TrailerCoupling::describe(TypeBuilder<TrailerCoupling>& t) {
    t.field("tractor", &TrailerCoupling::tractor)
        .field("tuning", &TrailerCoupling::tuning)
        .field("autoCouple", &TrailerCoupling::autoCouple)
        .property<bool>("coupled", [](const TrailerCoupling& t) { return t.coupled(); })
        .property<float>("hitchGap", [](const TrailerCoupling& t) { return t.hitchGap(); })
        .op("Couple", &TrailerCoupling::Couple)
        .op("Decouple", &TrailerCoupling::Decouple)
        .op("SetKinematic", &TrailerCoupling::SetKinematic);
}

}  // namespace platform
