#include "platform/packages/drive/vehicle_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"

namespace platform {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;
// Below this speed (m/s) the vehicle counts as standing for the reverse selection.
constexpr float kStandstill = 0.6f;
}  // namespace

class VehicleRig::Action final : public btActionInterface {
public:
    explicit Action(VehicleRig& rig) : rig_(rig) {}
    void updateAction(btCollisionWorld*, btScalar dt) override { rig_.step(dt); }
    void debugDraw(btIDebugDraw*) override {}

private:
    VehicleRig& rig_;
};

// Bullet's default raycaster would let a wheel stand on the vehicle's own trailer or on a
// trigger volume; this one skips both and honours the chassis' collision filter.
//
// Boxes are tested exactly here: Bullet's ray test against convex shapes iterates to a
// tolerance that grows with the shape, so on a large ground box the wheels land centimetres to
// decimetres off, enough to make a stiff suspension hop or sink.
class VehicleRig::Raycaster final : public btVehicleRaycaster {
public:
    Raycaster(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}

    struct BoxHit {
        btScalar fraction = 2;
        btVector3 normal{0, 1, 0};
        const btCollisionObject* object = nullptr;
    };

    // Slab test of the segment from..to against a box; keeps the nearer hit in `best`.
    static void rayBox(const btVector3& from, const btVector3& to, const btTransform& box, const btVector3& half,
                       const btCollisionObject* object, BoxHit& best) {
        const btTransform inv = box.inverse();
        const btVector3 a = inv * from, d = inv.getBasis() * (to - from);
        btScalar t0 = 0, t1 = 1;
        int axis = -1;
        btScalar sideSign = 0;
        for (int i = 0; i < 3; ++i) {
            if (btFabs(d[i]) < btScalar(1e-9)) {
                if (a[i] < -half[i] || a[i] > half[i]) return;
                continue;
            }
            btScalar n = (-half[i] - a[i]) / d[i], f = (half[i] - a[i]) / d[i];
            btScalar s = -1;
            if (n > f) std::swap(n, f), s = 1;
            if (n > t0) t0 = n, axis = i, sideSign = s;
            t1 = std::min(t1, f);
            if (t0 > t1) return;
        }
        if (axis < 0 || t0 >= best.fraction) return;  // starts inside: no surface to stand on
        btVector3 local(0, 0, 0);
        local[axis] = sideSign;
        best.fraction = t0;
        best.normal = box.getBasis() * local;
        best.object = object;
    }

    // True when the shape is a box or made of boxes only (then `best` holds any hit).
    static bool boxesOnly(const btCollisionShape* shape, const btTransform& at, const btVector3& from,
                          const btVector3& to, const btCollisionObject* object, BoxHit& best) {
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* b = static_cast<const btBoxShape*>(shape);
            rayBox(from, to, at, b->getHalfExtentsWithMargin(), object, best);
            return true;
        }
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
        const auto* c = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < c->getNumChildShapes(); ++i)
            if (c->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        for (int i = 0; i < c->getNumChildShapes(); ++i)
            boxesOnly(c->getChildShape(i), at * c->getChildTransform(i), from, to, object, best);
        return true;
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const Raycaster& r)
                : ClosestRayResultCallback(a, b), owner(r) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == &owner.chassis_ || !o->hasContactResponse()) return false;
                if (std::find(owner.ignored.begin(), owner.ignored.end(), o) != owner.ignored.end()) return false;
                return !boxesOnly(o->getCollisionShape(), o->getWorldTransform(), m_rayFromWorld, m_rayToWorld, o, boxHit);
            }
            const Raycaster& owner;
            mutable BoxHit boxHit;
        } cb(from, to, *this);
        if (const btBroadphaseProxy* p = chassis_.getBroadphaseHandle()) {
            cb.m_collisionFilterGroup = p->m_collisionFilterGroup;
            cb.m_collisionFilterMask = p->m_collisionFilterMask;
        }
        world_.rayTest(from, to, cb);
        const bool box = cb.boxHit.object && (!cb.hasHit() || cb.boxHit.fraction < cb.m_closestHitFraction);
        if (box) {
            result.m_hitPointInWorld = from.lerp(to, cb.boxHit.fraction);
            result.m_hitNormalInWorld = cb.boxHit.normal;
            result.m_distFraction = cb.boxHit.fraction;
            return const_cast<btCollisionObject*>(cb.boxHit.object);
        }
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

    std::vector<const btCollisionObject*> ignored;

private:
    btDynamicsWorld& world_;
    const btRigidBody& chassis_;
};

VehicleRig::VehicleRig(btDynamicsWorld& world, btRigidBody& body, const VehicleParams& tuning,
                       const btTransform& objectInBody)
    : world_(world),
      body_(body),
      t_(tuning),
      objectInBody_(objectInBody),
      raycaster_(std::make_unique<Raycaster>(world, body)),
      drivetrain_(tuning),
      steering_(tuning.steering) {
    btRaycastVehicle::btVehicleTuning base;
    vehicle_ = std::make_unique<btRaycastVehicle>(base, &body, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    const float mass = body.getInvMass() > 0 ? 1.0f / body.getInvMass() : tuning.mass;
    const btVector3 down = objectInBody.getBasis() * btVector3(0, -1, 0);
    const btVector3 axle = objectInBody.getBasis() * btVector3(-1, 0, 0);
    for (const WheelTuning& w : tuning.wheels) {
        const SuspensionTuning& s = w.suspension;
        const btVector3 mount = objectInBody * btVector3(w.position.x, w.position.y, w.position.z);
        btWheelInfo& info = vehicle_->addWheel(mount, down, axle, s.restLength, w.radius, base, w.steer);
        // Bullet scales spring and damper by the chassis mass; the tuning is per wheel in N/m.
        info.m_suspensionStiffness = s.stiffness / mass;
        info.m_wheelsDampingCompression = s.compressionDamping / mass;
        info.m_wheelsDampingRelaxation = s.reboundDamping / mass;
        info.m_maxSuspensionTravelCm = s.maxTravel * 100.0f;
        info.m_maxSuspensionForce = mass * kGravity * 4.0f;
        info.m_frictionSlip = s.frictionSlip;
        info.m_rollInfluence = s.rollInfluence;
    }
    // Axles: the outermost left and right wheels at the same length position.
    std::vector<bool> used(tuning.wheels.size(), false);
    for (size_t i = 0; i < tuning.wheels.size(); ++i) {
        if (used[i]) continue;
        int left = -1, right = -1;
        for (size_t j = 0; j < tuning.wheels.size(); ++j) {
            const Vec3 p = tuning.wheels[j].position;
            if (std::fabs(p.z - tuning.wheels[i].position.z) > 0.05f) continue;
            used[j] = true;
            if (p.x < 0 && (left < 0 || p.x < tuning.wheels[static_cast<size_t>(left)].position.x)) left = int(j);
            if (p.x > 0 && (right < 0 || p.x > tuning.wheels[static_cast<size_t>(right)].position.x)) right = int(j);
        }
        if (left >= 0 && right >= 0) axles_.emplace_back(left, right);
    }
    // A parked vehicle must still answer its controls the moment they change.
    body.setActivationState(DISABLE_DEACTIVATION);
    vehicle_->resetSuspension();
    action_ = std::make_unique<Action>(*this);
    world.addAction(action_.get());
}

VehicleRig::~VehicleRig() {
    if (!abandoned_) world_.removeAction(action_.get());
}

void VehicleRig::ignore(const btCollisionObject* object) {
    if (object && std::find(raycaster_->ignored.begin(), raycaster_->ignored.end(), object) == raycaster_->ignored.end())
        raycaster_->ignored.push_back(object);
}

void VehicleRig::unignore(const btCollisionObject* object) { std::erase(raycaster_->ignored, object); }

float VehicleRig::forwardSpeed() const {
    const btVector3 fwd = body_.getWorldTransform().getBasis() * (objectInBody_.getBasis() * btVector3(0, 0, 1));
    return body_.getLinearVelocity().dot(fwd);
}

int VehicleRig::wheelsOnGround() const {
    int n = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) n += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

btTransform VehicleRig::wheelWorldTransform(int wheel) const {
    const btWheelInfo& w = vehicle_->getWheelInfo(wheel);
    const btTransform& chassis = body_.getWorldTransform();
    const btVector3 centre = w.m_raycastInfo.m_hardPointWS + w.m_raycastInfo.m_wheelDirectionWS * w.m_raycastInfo.m_suspensionLength;
    const btQuaternion frame = chassis.getRotation() * objectInBody_.getRotation();
    const btQuaternion steer(btVector3(0, 1, 0), w.m_steering);
    // The wheel spins about its axle (+X); Bullet counts rolling forward as negative rotation.
    const btQuaternion spin(btVector3(1, 0, 0), -w.m_rotation);
    return btTransform(frame * steer * spin, centre);
}

void VehicleRig::step(btScalar dt) {
    // A kinematic or static body has no mass for the wheels to carry; leave it alone.
    if (guard_ && !guard_()) return;
    if (body_.getInvMass() == 0 || dt <= 0) return;
    // Let go from a kinematic hold, the body is back on ordinary sleeping: asleep, it would
    // ignore the controls for good.
    if (body_.getActivationState() != DISABLE_DEACTIVATION) {
        body_.forceActivationState(DISABLE_DEACTIVATION);
        body_.activate(true);
    }
    const float speed = forwardSpeed();
    applyControls(dt, speed);
    vehicle_->updateVehicle(dt);
    applyAntiRoll(dt);
    if (powered_) applyResistance(dt, speed);
}

void VehicleRig::applyControls(btScalar dt, float speed) {
    const int n = vehicle_->getNumWheels();
    if (!powered_) {
        for (int i = 0; i < n; ++i) {
            vehicle_->applyEngineForce(0, i);
            vehicle_->setBrake(0, i);
        }
        const float angle = steering_.step(dt, 0, speed * 3.6f);
        for (int i = 0; i < n; ++i)
            if (t_.wheels[static_cast<size_t>(i)].steer) vehicle_->setSteeringValue(angle * kDeg2Rad, i);
        appliedBrake_ = 0;
        return;
    }

    float drive = 0, brake = 0;
    if (t_.hasEngine) {
        const float forward = clamp01(input_.throttle), back = clamp01(input_.brake);
        // At a standstill the back pedal selects reverse and the forward pedal drive.
        if (std::fabs(speed) < kStandstill) {
            if (!drivetrain_.reverse() && back > 0 && forward <= 0) drivetrain_.selectReverse();
            else if (drivetrain_.reverse() && forward > 0 && back <= 0) drivetrain_.selectForward();
        }
        drive = drivetrain_.reverse() ? back : forward;
        if (drivetrain_.reverse() && -speed * 3.6f > t_.gearbox.reverseSpeedKmh) drive = 0;
        brake = drivetrain_.reverse() ? forward : back;
    } else {
        brake = clamp01(input_.brake);
    }
    brake = std::max(brake, clamp01(remoteBrake_));
    appliedBrake_ = brake;

    float driveForce = drivetrain_.step(dt, {brake > 0 ? 0.0f : drive, speed});
    if (input_.boost && drive > 0 && !drivetrain_.reverse() && brake <= 0) driveForce += t_.nitrousForce;
    const float handbrake = clamp01(input_.handbrake);

    int driven = 0, handbraked = 0;
    for (const WheelTuning& w : t_.wheels) {
        driven += w.drive ? 1 : 0;
        handbraked += w.handbrake ? 1 : 0;
    }
    const float engineBrake = (drive <= 0 && brake <= 0 && driven) ? drivetrain_.engineBrakeForce() / driven : 0.0f;
    for (int i = 0; i < n; ++i) {
        const WheelTuning& w = t_.wheels[static_cast<size_t>(i)];
        const bool held = w.handbrake && handbrake > 0;
        float force = (w.drive && driven && !held) ? driveForce / driven : 0.0f;
        float brakeN = brake * t_.brakeForce / n;
        if (held) brakeN += handbrake * t_.handbrakeForce / std::max(handbraked, 1);
        if (w.drive) brakeN += engineBrake;
        if (brakeN > 0 && brake > 0) force = 0;  // Bullet brakes a wheel only while it is not driven
        vehicle_->applyEngineForce(force, i);
        // Bullet takes the brake as the largest impulse per step a wheel may stop with.
        vehicle_->setBrake(brakeN * dt, i);
    }
    const float angle = steering_.step(dt, input_.steer, speed * 3.6f);
    for (int i = 0; i < n; ++i)
        if (t_.wheels[static_cast<size_t>(i)].steer) vehicle_->setSteeringValue(angle * kDeg2Rad, i);
}

void VehicleRig::applyAntiRoll(btScalar dt) {
    if (t_.antiRoll <= 0) return;
    const btVector3 up = body_.getWorldTransform().getBasis() * (objectInBody_.getBasis() * btVector3(0, 1, 0));
    const btVector3 com = body_.getCenterOfMassPosition();
    for (auto [l, r] : axles_) {
        const btWheelInfo& wl = vehicle_->getWheelInfo(l);
        const btWheelInfo& wr = vehicle_->getWheelInfo(r);
        if (!wl.m_raycastInfo.m_isInContact && !wr.m_raycastInfo.m_isInContact) continue;
        auto compression = [](const btWheelInfo& w) {
            return w.m_raycastInfo.m_isInContact ? w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength : btScalar(-w.m_maxSuspensionTravelCm * 0.01f);
        };
        const btScalar force = t_.antiRoll * (compression(wl) - compression(wr));
        // The bar lifts the loaded side and pulls the light side down: a pure roll torque.
        body_.applyImpulse(up * (force * dt), wl.m_raycastInfo.m_hardPointWS - com);
        body_.applyImpulse(up * (-force * dt), wr.m_raycastInfo.m_hardPointWS - com);
    }
}

void VehicleRig::applyResistance(btScalar dt, float speed) {
    const float mass = 1.0f / body_.getInvMass();
    const btVector3 fwd = body_.getWorldTransform().getBasis() * (objectInBody_.getBasis() * btVector3(0, 0, 1));
    const int onGround = wheelsOnGround();
    btVector3 impulse(0, 0, 0);
    if (onGround > 0) {
        // Fades in over the first half metre per second so a standing vehicle does not rock.
        const float share = static_cast<float>(onGround) / static_cast<float>(vehicle_->getNumWheels());
        const float rolling = t_.rollingResistance * mass * kGravity * share * clamp(speed / 0.5f, -1.0f, 1.0f);
        impulse -= fwd * (rolling * dt);
    }
    const btVector3 v = body_.getLinearVelocity();
    impulse -= v * (0.5f * kAirDensity * t_.dragArea * v.length() * dt);
    body_.applyCentralImpulse(impulse);
}

}  // namespace platform
