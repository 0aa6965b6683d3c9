/*
 * Builds a Bullet world without the game's scene layer and puts vehicle rigs in it. A ground
 * method lays the terrain, addVehicle makes a body with its rig, couple joins two rigs, and step
 * or stepUntil advances time in fixed steps. Bullet keeps raw pointers to shapes, bodies,
 * constraints and height samples, so RigWorld owns them all and takes them out of the world before
 * they are freed. References it hands out are good only while it lives.
 */
#pragma once
// A bare Bullet world for the vehicle rig tests: ground (flat or bumpy), a truck body with its
// centre of mass from the tuning, an optional trailer on a ball joint, stepped at 50 Hz.

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/packages/drive/vehicle_rig.h"
#include "platform/packages/drive/vehicle_tuning.h"
#include "platform/scene/content_files.h"

namespace drivetest {

inline platform::ContentFiles& contentFiles() {
    // Made on first use and shared by all callers in the program.
    static platform::ContentFiles files(CC_CONTENT_DIR);
    return files;
}

inline const platform::VehicleTuning& tuning(const char* path) {
    return *platform::loadVehicleTuning(contentFiles(), path);
}

class RigWorld {
public:
    static constexpr float kStep = 0.02f;

    RigWorld() {
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
        world_->setGravity(btVector3(0, -9.81f, 0));
    }
    // Members are destroyed in reverse order, so bodies and constraints are freed before the
    // world. They leave it here first, or the world's destructor would walk over freed objects.
    // The rigs go before both, as they were built on a body and the world.
    ~RigWorld() {
        rigs_.clear();
        for (auto& c : constraints_) world_->removeConstraint(c.get());
        for (auto& b : bodies_) world_->removeRigidBody(b.get());
    }

    btDiscreteDynamicsWorld& world() { return *world_; }

    void flatGround() {
        // Box sizes are half extents: this one is 2 m thick, so a centre at y = -1 puts its top at
        // y = 0. Mass 0 makes it static.
        auto* shape = keep(new btBoxShape(btVector3(2000, 1, 2000)));
        addBody(shape, 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
    }

    // Rolling bumps: heights amplitude*(sin x sin z) sampled every `spacing` metres.
    void bumpyGround(float amplitude, float wavelength, float size = 1200, float spacing = 1.0f) {
        // One more sample than intervals: 1200 m at 1 m spacing needs 1201 samples a side.
        const int n = static_cast<int>(size / spacing) + 1;
        heights_.resize(static_cast<size_t>(n) * n);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const float fx = x * spacing, fz = z * spacing;
                const float k = 2 * 3.14159265f / wavelength;
                heights_[static_cast<size_t>(z) * n + x] =
                    amplitude * (std::sin(fx * k) * std::sin(fz * k * 0.8f) + 0.5f * std::sin(fx * k * 2.3f + 1.0f));
            }
        // The two waves add up to at most 1.5 times the amplitude, inside the range of 2 given
        // here. That range is symmetric, so the body needs no vertical shift. The shape reads
        // heights_ in place, so the vector must not be resized while the shape is in use.
        auto* shape = keep(new btHeightfieldTerrainShape(n, n, heights_.data(), 1.0f, -2 * amplitude, 2 * amplitude, 1, PHY_FLOAT, false));
        // Grid cells are one unit wide; scaling x and z makes them `spacing` metres and leaves the
        // heights alone.
        shape->setLocalScaling(btVector3(spacing, 1, spacing));
        addBody(shape, 0, btTransform::getIdentity());
    }

    // A hill across the road: a smooth ridge of `height` over `length` metres starting at z0.
    void hillGround(float z0, float length, float height) {
        const int n = 801;
        const float spacing = 1.0f;
        heights_.assign(static_cast<size_t>(n) * n, 0.0f);
        for (int z = 0; z < n; ++z) {
            // Sample 400 of 801 is the middle, so z runs from -400 to 400, as the shape is centred
            // on its body.
            const float wz = (z - (n - 1) / 2) * spacing;
            float h = 0;
            // One full cosine period, level at both ends. With z0 = 40, length = 50 and height =
            // 6, the crest at z = 65 is 3 * (1 + 1) = 6.
            if (wz > z0 && wz < z0 + length) h = height * 0.5f * (1 - std::cos(2 * 3.14159265f * (wz - z0) / length));
            for (int x = 0; x < n; ++x) heights_[static_cast<size_t>(z) * n + x] = h;
        }
        // The range leaves 1 m beyond the heights at either end. For a height of 6 it runs from -1
        // to 7, with its middle at 3, which is the lift given below.
        auto* shape = keep(new btHeightfieldTerrainShape(n, n, heights_.data(), 1.0f, -1, height + 1, 1, PHY_FLOAT, false));
        // The heightfield is centred between its min and max heights.
        addBody(shape, 0, btTransform(btQuaternion::getIdentity(), btVector3(0, (height + 1 - 1) * 0.5f, 0)));
    }

    // A body whose origin sits at the tuning's centre of mass, with a box centred on the
    // object's origin; returns the rig. `at` is the object origin.
    platform::VehicleRig& addVehicle(const platform::VehicleParams& t, btVector3 halfExtents, btVector3 at,
                                     float yawDegrees = 0) {
        const btVector3 com(t.centerOfMass.x, t.centerOfMass.y, t.centerOfMass.z);
        auto* compound = keep(new btCompoundShape());
        auto* box = keep(new btBoxShape(halfExtents));
        // Bullet takes a body's origin as its centre of mass, so the box is shifted the other way:
        // a centre of mass at y = 0.5 puts the box 0.5 below the body's origin.
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), -com), box);
        const btQuaternion yaw(btVector3(0, 1, 0), yawDegrees * 3.14159265f / 180);
        const btTransform object(yaw, at);
        // The offset is applied in the object's own frame, so a yaw turns it too.
        btRigidBody* body = addBody(compound, t.mass, object * btTransform(btQuaternion::getIdentity(), com));
        // The last argument places the object's origin in the body's frame, the inverse of the
        // offset above. The list holds pointers, so the returned reference survives later
        // additions.
        rigs_.push_back(std::make_unique<platform::VehicleRig>(*world_, *body, t,
                                                               btTransform(btQuaternion::getIdentity(), -com)));
        return *rigs_.back();
    }

    btTypedConstraint& couple(platform::VehicleRig& tractor, platform::VehicleRig& trailer) {
        const platform::Vec3 h = tractor.tuning().hitch, k = trailer.tuning().kingpin;
        // Bullet wants each pivot in its own body's frame, measured from the centre of mass, so
        // hitch and kingpin go through bodyPoint first.
        auto c = std::make_unique<btPoint2PointConstraint>(tractor.body(), trailer.body(), tractor.bodyPoint({h.x, h.y, h.z}),
                                                           trailer.bodyPoint({k.x, k.y, k.z}));
        // The flag turns off contacts between the two joined bodies, which would otherwise push
        // against the joint where they overlap.
        world_->addConstraint(c.get(), true);
        tractor.ignore(&trailer.body());
        trailer.ignore(&tractor.body());
        constraints_.push_back(std::move(c));
        return *constraints_.back();
    }

    void step(int n = 1) {
        // With 0 substeps Bullet advances by exactly the time given instead of saving it up for
        // fixed substeps.
        for (int i = 0; i < n; ++i) world_->stepSimulation(kStep, 0, kStep);
    }
    // Steps until `done` or `seconds` pass; returns the seconds taken (or -1).
    template <class F>
    float stepUntil(float seconds, F&& done) {
        // The condition is tested after each step, so the shortest success is 0.02 and cannot be
        // mistaken for the -1 of a timeout.
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            step();
            if (done()) return (i + 1) * kStep;
        }
        return -1;
    }

private:
    template <class S>
    S* keep(S* shape) {
        // Takes ownership at once, since Bullet does not delete shapes, not even the children of a
        // compound.
        shapes_.emplace_back(shape);
        return shape;
    }
    btRigidBody* addBody(btCollisionShape* shape, float mass, const btTransform& at) {
        btVector3 inertia(0, 0, 0);
        // Bullet treats mass 0 as static, and such a body keeps zero inertia.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        // There is no motion state, so the starting pose comes from here.
        info.m_startWorldTransform = at;
        info.m_friction = 0.8f;
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_->addRigidBody(bodies_.back().get());
        return bodies_.back().get();
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
    std::vector<std::unique_ptr<platform::VehicleRig>> rigs_;
    std::vector<float> heights_;
};

// Body-frame helpers.
inline float headingDegrees(const btRigidBody& b) {
    // Local +z is forward: a body facing +z gives 0 and one facing +x gives 90, within -180 to
    // 180.
    const btVector3 f = b.getWorldTransform().getBasis() * btVector3(0, 0, 1);
    return std::atan2(f.x(), f.z()) * 180.0f / 3.14159265f;
}
// The vertical part of the body's up axis: 1 when upright, 0 on its side, -1 upside down.
inline float uprightness(const btRigidBody& b) { return (b.getWorldTransform().getBasis() * btVector3(0, 1, 0)).y(); }

}  // namespace drivetest
