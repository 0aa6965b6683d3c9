#pragma once
// The physics world's insides, shared by its source files and by nothing else: what it keeps for
// each collider and body, and the Impl that owns the Bullet world.
//
//   physics_world.cpp    the world: lifetime, settings, members joining and leaving, the step
//   bullet_shapes.cpp    Bullet shapes from collider fields, and poses
//   collider_sync.cpp    colliders: building them, and keeping them up to date each step
//   body_sync.cpp        bodies: building them, their mass, each step's sync and write-back
//   contact_events.cpp   which pairs may meet; trigger and collision events and their delivery
//   ray_casts.cpp        ray casts and the vehicle raycaster
//   forced_overlaps.cpp  scripted touches
// Terrains have a shape and a contact algorithm of their own (terrain_shape.h,
// terrain_contact_algorithm.h).

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain_contact_algorithm.h"

namespace platform {

namespace physics_detail {

// What a Bullet object's user index says its user pointer is.
enum ObjectKind : int { kForeignObject = 0, kColliderObject = 0x5c01, kBodyObject = 0x5b0d };

// Every object joins with all filter bits set: the pair filter decides alone.
constexpr int kFilterGroup = -1;
constexpr int kFilterMask = -1;

// Solid pairs count as touching from this separation on (metres); Bullet keeps contact points a
// little further out, and a pair stays touching while it has any.
constexpr float kTouchDistance = 0.005f;

// The rotating check of static colliders' fields covers them all within this many steps (0.32 s
// at the 50 Hz step): a sixteenth of them per step, never fewer than kStaticCheckMin.
constexpr size_t kStaticCheckSteps = 16;
constexpr size_t kStaticCheckMin = 16;

// Statics settle in the broadphase's fixed tree this many steps after joining it.
constexpr int kSettleSteps = 3;

struct BodyEntry;

// Arrays a shape reads from; they must outlive it.
struct ShapeStorage {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<float> heights;
    std::vector<std::unique_ptr<btCollisionShape>> children;  // of a compound
};

struct ColliderEntry {
    enum class Role : uint8_t {
        Pending,  // waits to be (re)built
        Invalid,  // its fields make no shape; retried when they change
        Static,   // its own fixed Bullet body
        Trigger,  // its own collision object, following its body when it has one
        Child,    // a child of its body's compound shape
    };
    // How the steps keep a built entry up to date.
    enum class Track : uint8_t {
        None,    // pending: built at the next flush
        Polled,  // every step (parts of bodies, terrains, colliders without a shape)
        Static,  // moves pushed by its transform's pose watch; fields by the rotating check
    };

    Collider* collider = nullptr;
    // Its object and transform, kept at hand.
    const GameObject* owner = nullptr;
    const Transform* transform = nullptr;
    uint64_t version = 0;  // transform pose version last seen (polled entries)
    int layer = 0;
    Role role = Role::Pending;
    Track track = Track::None;
    bool trigger = false;
    bool moved = false;    // a static placed anew this step
    bool recheck = false;  // its fields were written: looked at by the next step
    BodyEntry* body = nullptr;
    Vec3 scale{1, 1, 1};
    Vec3 center{0, 0, 0};
    ShapeDesc desc;

    const uint32_t* matrix = nullptr;  // the world's layer matrix (read by the compound filter)
    uint64_t seq = 0;                  // order of joining the physics world
    // The transform whose pose this entry watches; a handle, since a collider may outlive it.
    Ref<Transform> watching;
    // Destroyed in reverse: the object before the shape, the shape before what it reads.
    std::unique_ptr<ShapeStorage> storage;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    btTransform local = btTransform::getIdentity();  // in the body's centre-of-mass frame
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    uint64_t seq = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> solids;    // compound children, in order; index = child index
    std::vector<ColliderEntry*> triggers;  // trigger colliders riding on the body
    bool built = false;
    bool inWorld = false;
    bool compoundDirty = true;
    bool kinematic = false;
    bool gravity = true;
    bool activeBefore = false;
    float mass = 1;
    Vec3 com{0, 0, 0};       // the centerOfMass field it was built with
    Vec3 comLocal{0, 0, 0};  // the same, scaled: offset of the Bullet frame in object axes
    uint64_t version = 0;
    uint32_t layerBits = 0;  // layers of its solid colliders
    Vec3 velocityBefore{0, 0, 0};
};

struct Pair {
    uint64_t lo = 0, hi = 0;     // the two colliders' seq, lower first
    ColliderEntry* a = nullptr;  // lo's entry
    ColliderEntry* b = nullptr;

    std::pair<uint64_t, uint64_t> key() const { return {lo, hi}; }
    friend bool operator<(const Pair& x, const Pair& y) { return x.key() < y.key(); }
};

inline Pair makePair(ColliderEntry* x, ColliderEntry* y) {
    return x->seq < y->seq ? Pair{x->seq, y->seq, x, y} : Pair{y->seq, x->seq, y, x};
}

inline bool containsPair(const std::vector<Pair>& sorted, uint64_t lo, uint64_t hi) {
    const Pair probe{lo, hi, nullptr, nullptr};
    return std::binary_search(sorted.begin(), sorted.end(), probe);
}

// ---- shapes and poses (bullet_shapes.cpp)

Vec3 absScale(const Transform& t);
// Where a collider's shape sits in the world.
btTransform shapeWorld(const Collider& c);
// The Bullet frame of a body: its object's pose, moved to the centre of mass.
btTransform bodyFrame(const BodyEntry& b);
bool isAtOrBelow(const GameObject* o, const GameObject& root);
bool sameTransform(const btTransform& a, const btTransform& b);
float tiny(float v);
// Builds the Bullet shape for a description at a scale; null (with a reason) when it makes none.
std::unique_ptr<btCollisionShape> buildShape(const ShapeDesc& d, Vec3 s, bool onBody, ShapeStorage& storage,
                                             std::string& problem, bool& usedHull);
// The entry of a body's compound child; null when out of range.
ColliderEntry* childAt(const BodyEntry* b, int index);

// ---- pair rules (contact_events.cpp)

class PairFilter final : public btOverlapFilterCallback {
public:
    const uint32_t* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bodies' compounds may hold colliders on several layers: each child pair is filtered too.
bool childShapesMayMeet(const btCollisionShape* s0, const btCollisionShape* s1);

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using ColliderEntry = physics_detail::ColliderEntry;
    using BodyEntry = physics_detail::BodyEntry;
    using Pair = physics_detail::Pair;
    using Role = ColliderEntry::Role;
    using Track = ColliderEntry::Track;

    explicit Impl(PhysicsWorld& owner);

    // An event waiting for delivery: the colliders by handle, since handlers may disable or
    // destroy either side before its turn comes.
    struct Event {
        enum class Type : uint8_t { Enter, Stay, Exit, Collision } type;
        uint64_t lo = 0, hi = 0;
        Ref<Collider> a, b;
        Collision forA, forB;
    };
    struct Found {
        Pair pair;
        bool near = false;
        const btPersistentManifold* manifold = nullptr;
        int point = 0;
        bool aIsBody0 = false;
    };

    // Builds what waits to be built (physics_world.cpp).
    void flush();

    // ---- colliders (collider_sync.cpp)
    void attach(ColliderEntry& e);
    void detach(ColliderEntry& e);
    void track(ColliderEntry& e);
    void untrack(ColliderEntry& e);
    void joinBroadphase(btCollisionObject& o);
    void leaveBroadphase(btCollisionObject& o);
    void placeStatic(ColliderEntry& e);
    void rebalanceFixedTree();
    // False when the collider no longer matches what was built (it is then to be rebuilt).
    bool upToDate(ColliderEntry& e, bool moved);
    void syncColliders();
    void wakeAroundMovedStatics();
    void wakeAround(const btCollisionObject& o);
    void fieldsWritten(ColliderEntry& e);
    void refilterAll();
    BodyEntry* resolveBody(const Collider& c) const;
    Rigidbody* bodyOf(const Collider& c) const;

    // ---- bodies (body_sync.cpp)
    void buildBody(BodyEntry& b);
    void rebuildBody(BodyEntry& b);
    void updateMass(BodyEntry& b);
    void setKinematic(BodyEntry& b, bool kinematic);
    void applyGravity(BodyEntry& b);
    void addToWorld(BodyEntry& b);
    void readd(BodyEntry& b);
    void syncBodies(float dt);
    void writeBack();

    // ---- events (contact_events.cpp)
    void gatherAndDispatch();
    void collectFound(std::vector<Found>& triggers, std::vector<Found>& solids);
    Collision describeCollision(const Found* first, const Found* last, bool forA) const;
    void deliver(Event& e);
    void deliverSide(Collider& self, const Ref<Collider>& other, Event::Type type, const Collision* collision);

    static const btCollisionObject* builtBody(const Rigidbody& rb) { return rb.body_; }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    physics_detail::TerrainContactAlgorithm::Creators terrainContacts;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    physics_detail::PairFilter filter;
    uint32_t matrix[kLayerCount];

    // In order of joining; entries are freed only when their component leaves.
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    uint64_t nextSeq = 1;
    bool pending = false;

    // Built entries by track, each list in order of building.
    std::vector<ColliderEntry*> polled;
    std::vector<ColliderEntry*> statics;
    size_t staticCursor = 0;               // where the rotating check goes on
    std::vector<ColliderEntry*> recheck;   // fields written since the last step
    std::vector<Transform*> movedScratch;  // the drained pose watch, kept for its capacity
    std::vector<ColliderEntry*> staleScratch;
    std::vector<ColliderEntry*> placeScratch;
    int joinedStatics = 0;      // statics that joined the broadphase since its fixed tree was rebuilt
    int stepsSinceJoin = 0;

    std::vector<Pair> overlaps;  // trigger pairs overlapping as of the last step (sorted)
    std::vector<Pair> touching;  // solid pairs touching as of the last step (sorted)
    std::vector<Pair> forced;    // forced overlaps (sorted)
    std::vector<ColliderEntry*> movedStatics;
    uint64_t steps = 0;
};

}  // namespace platform
