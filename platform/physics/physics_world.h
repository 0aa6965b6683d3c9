#pragma once
// PhysicsWorld: the Bullet simulation of one World, plugged into its frame as a subsystem.
//
// Each physics step (after every fixedUpdate of the step):
//   1. scene to physics: new, changed and moved colliders and bodies are brought up to date;
//      kinematic bodies and static colliders take their transforms' poses; drag is applied
//      (how changes to static colliders are noticed: see Collider);
//   2. Bullet steps once by the fixed step (no substeps);
//   3. dynamic bodies' poses are written back to their transforms;
//   4. trigger overlaps and new solid contacts are gathered and their hooks delivered, in a
//      fixed order: by pair (the colliders' order of joining the physics world, never by
//      address), trigger events first, then collisions; within a pair, the side of the collider
//      that joined first hears first.
// Bullet finds contacts before it moves bodies, so the events of a step reflect the poses the
// bodies had when the step began.
//
// Triggers: onTriggerEnter once when an overlap starts, onTriggerStay once per step while it
// lasts (not on the step of the enter), onTriggerExit when it ends. A pair needs a trigger and a
// Rigidbody (dynamic or kinematic) on at least one side, and layers that collide. When a
// collider leaves the simulation (disabled, its object deactivated or destroyed), the exits of
// its overlaps are delivered at once, from its onDisable, while it is still alive (for a
// destroyed object that is at the end of the frame, when the World frees it).
// Hooks go to the active, enabled components of both sides: each collider's object and, when the
// collider is part of a Rigidbody further up, that body's object too (each component once per
// event). The Collider& argument is the other side's collider.
//
// Collisions: onCollisionEnter once when two solid colliders start touching (within 5 mm), on
// both sides; they stay "touching" while Bullet keeps contact points for them. Solids meet only
// when at least one side is a dynamic body.
//
// Ray casts see the colliders as of the last step (plus those added since).
//
// A PhysicsWorld made by hand must be destroyed before its World; install() leaves that to the
// World.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/vec3.h"
#include "platform/core/world.h"

class btDiscreteDynamicsWorld;
struct btVehicleRaycaster;

namespace platform {

class Collider;
class Rigidbody;
class GameObject;
namespace physics_detail {
struct ColliderEntry;
struct BodyEntry;
}  // namespace physics_detail

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body; null for a static collider
    Vec3 point;
    Vec3 normal;  // unit, facing back towards the ray's origin
    float distance = 0;
};

class PhysicsWorld final : public FrameSubsystem {
public:
    static constexpr int kLayerCount = 32;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of a World; null when it has none.
    static PhysicsWorld* of(const World& world);
    // The physics world of World::current(); throws std::logic_error when there is none.
    static PhysicsWorld& current();
    static PhysicsWorld* currentOrNull();
    // The physics world of `world`, made on first call and owned by the world (the game
    // session's): it goes after the world's objects.
    static PhysicsWorld& install(World& world);

    World& world() const { return world_; }

    // m/s²; (0, -9.81, 0) to begin with.
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);

    // The layer collision matrix (layers 0 to 31, all colliding to begin with). It filters
    // contacts and triggers alike; a change applies from the next step.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // The nearest solid collider along the ray on a layer in the mask (bit n = layer n);
    // triggers are ignored. An infinite maxDistance reaches as far as the world's contents.
    // `ignore` leaves out the colliders of that object and its descendants. Boxes are hit
    // exactly, however large; a ray that starts inside a box does not hit that box.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = kAllLayers, const GameObject* ignore = nullptr) const;

    // Forced overlaps, for scripted touches: while forced, a pair counts as overlapping whatever
    // its shapes do, so the steps deliver enter, stay and exit exactly as for a real overlap.
    // Why a pair can never overlap ("" when it can): a collider not simulated, the same body,
    // no trigger on either side, no Rigidbody on either side, layers that do not collide.
    std::string touchRefusal(const Collider& a, const Collider& b) const;
    bool forceOverlap(Collider& a, Collider& b, std::string* error = nullptr);
    // False when the pair was not forced.
    bool releaseOverlap(const Collider& a, const Collider& b);
    bool isOverlapForced(const Collider& a, const Collider& b) const;
    // The pair overlapped at the last step (a trigger pair whose enter has been delivered).
    bool isOverlapping(const Collider& a, const Collider& b) const;

    // Physics steps done so far.
    uint64_t stepCount() const;
    btDiscreteDynamicsWorld* bulletWorld();
    // A raycaster for a btRaycastVehicle built on `chassis`: it skips the chassis's own shapes
    // and triggers, and returns the Bullet object it hits. It casts as raycast() does, so wheels
    // stand exactly on boxes of any size.
    std::unique_ptr<btVehicleRaycaster> makeVehicleRaycaster(const Rigidbody& chassis,
                                                             uint32_t layerMask = kAllLayers);

    void physicsStep(float dt) override;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider, bool deliverExits);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void colliderFieldsChanged(Collider& collider);
    // Builds what waits to be built (bodies and colliders added since the last step).
    void flush();
    Rigidbody* bodyOf(const Collider& collider) const;

    World& world_;
    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
