#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/safe_call.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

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

struct BodyEntry;

// Arrays a shape reads from; they must outlive it.
struct ShapeStorage {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<float> heights;
};

struct ColliderEntry {
    enum class Role : uint8_t {
        Pending,  // waits to be (re)built
        Invalid,  // its fields make no shape; retried when they change
        Static,   // its own fixed Bullet body
        Trigger,  // its own collision object, following its body when it has one
        Child,    // a child of its body's compound shape
    };

    Collider* collider = nullptr;
    // Its object and transform, kept at hand: every step looks at each collider's.
    const GameObject* owner = nullptr;
    const Transform* transform = nullptr;
    const uint32_t* matrix = nullptr;  // the world's layer matrix (read by the compound filter)
    uint64_t seq = 0;                  // order of joining the physics world
    Role role = Role::Pending;
    BodyEntry* body = nullptr;
    ShapeDesc desc;
    Vec3 scale{1, 1, 1};
    // Destroyed in reverse: the object before the shape, the shape before what it reads.
    std::unique_ptr<ShapeStorage> storage;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    btTransform local = btTransform::getIdentity();  // in the body's centre-of-mass frame
    uint64_t version = 0;                            // transform pose version last seen
    int layer = 0;
    bool trigger = false;
    bool moved = false;  // a static placed anew this step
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
    uint64_t lo = 0, hi = 0;  // the two colliders' seq, lower first
    ColliderEntry* a = nullptr;  // lo's entry
    ColliderEntry* b = nullptr;

    std::pair<uint64_t, uint64_t> key() const { return {lo, hi}; }
    friend bool operator<(const Pair& x, const Pair& y) { return x.key() < y.key(); }
};

Pair makePair(ColliderEntry* x, ColliderEntry* y) {
    return x->seq < y->seq ? Pair{x->seq, y->seq, x, y} : Pair{y->seq, x->seq, y, x};
}

bool containsPair(const std::vector<Pair>& sorted, uint64_t lo, uint64_t hi) {
    const Pair probe{lo, hi, nullptr, nullptr};
    return std::binary_search(sorted.begin(), sorted.end(), probe);
}

bool layerSetsCollide(uint32_t a, uint32_t b, const uint32_t* matrix) {
    for (uint32_t bits = a; bits; bits &= bits - 1)
        if (matrix[std::countr_zero(bits)] & b) return true;
    return false;
}

// One side of a broadphase pair, as the pair rules see it.
struct Side {
    bool ours = false;
    BodyEntry* body = nullptr;
    bool trigger = false;
    bool moving = false;   // has a dynamic or kinematic body
    bool dynamic = false;
    uint32_t layers = 0;
};

Side sideOf(const btCollisionObject* o) {
    Side s;
    switch (o->getUserIndex()) {
        case kColliderObject: {
            const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
            s.ours = true;
            s.body = e->body;
            s.trigger = e->trigger;
            s.moving = e->body != nullptr;
            s.dynamic = e->body && !e->body->kinematic;
            s.layers = 1u << e->layer;
            break;
        }
        case kBodyObject: {
            const auto* b = static_cast<const BodyEntry*>(o->getUserPointer());
            s.ours = true;
            s.body = const_cast<BodyEntry*>(b);
            s.moving = true;
            s.dynamic = !b->kinematic;
            s.layers = b->layerBits;
            break;
        }
        default: break;
    }
    return s;
}

bool sidesMayMeet(const Side& a, const Side& b, const uint32_t* matrix) {
    if (a.body && a.body == b.body) return false;
    if (!a.moving && !b.moving) return false;  // static against static: nothing to report
    // Solids with no dynamic side cannot push each other, and report nothing.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return layerSetsCollide(a.layers, b.layers, matrix);
}

class PairFilter final : public btOverlapFilterCallback {
public:
    const uint32_t* matrix = nullptr;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Side a = sideOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Side b = sideOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a.ours || !b.ours)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        return sidesMayMeet(a, b, matrix);
    }
};

// Bodies' compounds may hold colliders on several layers: filter each child pair too.
bool childShapesMayMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* e0 = static_cast<const ColliderEntry*>(s0->getUserPointer());
    const auto* e1 = static_cast<const ColliderEntry*>(s1->getUserPointer());
    if (!e0 || !e1 || e0->matrix != e1->matrix) return true;
    return (e0->matrix[e0->layer] >> e1->layer) & 1u;
}

Vec3 absScale(const Transform& t) {
    const Vec3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

btTransform shapeWorld(const Collider& c) {
    const Transform& t = c.transform();
    return toBullet(t.transformPoint(c.shapeOrigin()), t.rotation());
}

btTransform bodyFrame(const BodyEntry& b) {
    const Transform& t = b.rb->transform();
    const Quat q = t.rotation();
    return toBullet(t.position() + q * b.comLocal, q);
}

bool isAtOrBelow(const GameObject* o, const GameObject& root) {
    for (; o; o = o->parentObject())
        if (o == &root) return true;
    return false;
}

bool sameTransform(const btTransform& a, const btTransform& b) {
    const float tol = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > tol * tol) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-6f;
}

float tiny(float v) { return std::max(v, 1e-4f); }

// Builds the Bullet shape for a description at a scale; null (with a reason) when it makes none.
std::unique_ptr<btCollisionShape> buildShape(const ShapeDesc& d, Vec3 s, bool onBody, ShapeStorage& storage,
                                             std::string& problem, bool& usedHull) {
    usedHull = false;
    switch (d.kind) {
        case ShapeDesc::Kind::None: problem = "it has no shape"; return nullptr;
        case ShapeDesc::Kind::Box: {
            const Vec3 h{tiny(std::fabs(d.size.x) * 0.5f * s.x), tiny(std::fabs(d.size.y) * 0.5f * s.y),
                         tiny(std::fabs(d.size.z) * 0.5f * s.z)};
            return std::make_unique<btBoxShape>(toBullet(h));
        }
        case ShapeDesc::Kind::Sphere:
            return std::make_unique<btSphereShape>(tiny(std::fabs(d.radius) * std::max({s.x, s.y, s.z})));
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.axis, 0, 2);
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = tiny(std::fabs(d.radius) * across);
            const float length = std::max(std::fabs(d.height) * s[axis] - 2 * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, length);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, length);
            return std::make_unique<btCapsuleShape>(r, length);
        }
        case ShapeDesc::Kind::ConvexMesh:
        case ShapeDesc::Kind::TriangleMesh: {
            if (!d.mesh || d.mesh->empty()) {
                problem = "it has no mesh";
                return nullptr;
            }
            const MeshData& m = *d.mesh;
            if (d.kind == ShapeDesc::Kind::TriangleMesh && !onBody) {
                storage.vertices.reserve(m.positions.size() * 3);
                for (const Vec3& p : m.positions)
                    storage.vertices.insert(storage.vertices.end(), {p.x * s.x, p.y * s.y, p.z * s.z});
                storage.indices.assign(m.indices.begin(), m.indices.end());
                for (int& i : storage.indices)
                    if (i < 0 || static_cast<size_t>(i) >= m.positions.size()) i = 0;
                storage.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(storage.indices.size() / 3), storage.indices.data(), 3 * sizeof(int),
                    static_cast<int>(m.positions.size()), storage.vertices.data(), 3 * sizeof(float));
                return std::make_unique<btBvhTriangleMeshShape>(storage.meshInterface.get(), true);
            }
            usedHull = d.kind == ShapeDesc::Kind::TriangleMesh;
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vec3& p : m.positions) hull->addPoint(btVector3(p.x * s.x, p.y * s.y, p.z * s.z), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            // The margin pads the hull outwards: keep it small so meshes sit where they are drawn.
            hull->setMargin(0.01f);
            return hull;
        }
        case ShapeDesc::Kind::Terrain: {
            const TerrainData* t = d.terrain;
            if (!t) {
                problem = "it has no terrain data";
                return nullptr;
            }
            const float hs = t->heightScale() * s.y;
            storage.heights.resize(t->heights().size());
            for (size_t k = 0; k < storage.heights.size(); ++k) storage.heights[k] = t->heights()[k] * hs;
            const auto [lo, hi] = std::minmax_element(storage.heights.begin(), storage.heights.end());
            auto shape = std::make_unique<btHeightfieldTerrainShape>(t->columns(), t->rows(), storage.heights.data(),
                                                                     *lo, *hi, 1, false);
            shape->setLocalScaling(btVector3(t->size().x * s.x / (t->columns() - 1), 1.0f,
                                             t->size().y * s.z / (t->rows() - 1)));
            return shape;
        }
    }
    return nullptr;
}

// Where a ray enters and leaves a box (distances along it, possibly negative); false on a miss.
bool rayBox(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi, float& enter, float& leave) {
    enter = -std::numeric_limits<float>::infinity();
    leave = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (leave < enter) return false;
    }
    return true;
}

ColliderEntry* childAt(const BodyEntry* b, int index) {
    if (!b || index < 0 || static_cast<size_t>(index) >= b->solids.size()) return nullptr;
    return b->solids[index];
}

class RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, const GameObject* ignore,
                const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), mask_(mask), ignore_(ignore), skip_(skip) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == skip_) return false;
        switch (o->getUserIndex()) {
            case kColliderObject: {
                const auto* e = static_cast<const ColliderEntry*>(o->getUserPointer());
                return !e->trigger && ((mask_ >> e->layer) & 1u);
            }
            case kBodyObject: return (static_cast<const BodyEntry*>(o->getUserPointer())->layerBits & mask_) != 0;
            default: return false;
        }
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderEntry* e = nullptr;
        switch (r.m_collisionObject->getUserIndex()) {
            case kColliderObject: e = static_cast<ColliderEntry*>(r.m_collisionObject->getUserPointer()); break;
            case kBodyObject:
                e = childAt(static_cast<const BodyEntry*>(r.m_collisionObject->getUserPointer()),
                            r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
                break;
            default: break;
        }
        if (!e || e->trigger || !((mask_ >> e->layer) & 1u)) return m_closestHitFraction;
        if (ignore_ && isAtOrBelow(&e->collider->gameObject(), *ignore_)) return m_closestHitFraction;
        entry = e;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    ColliderEntry* entry = nullptr;

private:
    uint32_t mask_;
    const GameObject* ignore_;
    const btCollisionObject* skip_;
};

// Bullet casts against each shape along the whole segment it is given, and loses precision
// (even whole hits) when that segment is far longer than the shape. So each candidate the
// broadphase finds gets the ray clipped to its box first; fractions are mapped back after.
class ClippedRay final : public btBroadphaseRayCallback {
public:
    ClippedRay(Vec3 origin, Vec3 dir, float start, float end, RayCallback& result)
        : origin_(origin), dir_(dir), end_(end), result_(result) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = end - start;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(o->getBroadphaseHandle())) return true;
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        const Vec3 pad{0.05f, 0.05f, 0.05f};
        float t0 = 0, t1 = 0;
        if (!rayBox(origin_, dir_, fromBullet(lo) - pad, fromBullet(hi) + pad, t0, t1)) return true;
        t0 = std::max(t0, 0.0f);
        t1 = std::min(t1, result_.m_closestHitFraction * end_);
        if (!(t1 > t0)) return true;
        Segment segment(result_, t0, t1, end_);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), toBullet(origin_ + dir_ * t0)),
                                        btTransform(btQuaternion::getIdentity(), toBullet(origin_ + dir_ * t1)), o,
                                        o->getCollisionShape(), o->getWorldTransform(), segment);
        return true;
    }

private:
    // One object's clipped piece of the ray, reporting to the whole ray's result.
    class Segment final : public btCollisionWorld::RayResultCallback {
    public:
        Segment(RayCallback& outer, float t0, float t1, float length)
            : outer_(outer), t0_(t0), t1_(t1), length_(length) {
            m_flags = outer.m_flags;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override { return outer_.needsCollision(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const float whole = (t0_ + r.m_hitFraction * (t1_ - t0_)) / length_;
            if (whole < outer_.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult mapped = r;
                mapped.m_hitFraction = whole;
                outer_.addSingleResult(mapped, normalInWorldSpace);
                m_closestHitFraction = std::clamp((outer_.m_closestHitFraction * length_ - t0_) / (t1_ - t0_), 0.0f, 1.0f);
            }
            return m_closestHitFraction;
        }

    private:
        RayCallback& outer_;
        float t0_, t1_, length_;
    };

    Vec3 origin_, dir_;
    float end_;
    RayCallback& result_;
};

}  // namespace physics_detail

using namespace physics_detail;
using Role = ColliderEntry::Role;

// ------------------------------------------------------------------------------------ Impl

struct PhysicsWorld::Impl {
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

    void flush();
    void attach(ColliderEntry& e);
    void detach(ColliderEntry& e);
    void buildBody(BodyEntry& b);
    void rebuildBody(BodyEntry& b);
    void updateMass(BodyEntry& b);
    void setKinematic(BodyEntry& b, bool kinematic);
    void applyGravity(BodyEntry& b);
    void addToWorld(BodyEntry& b);
    void readd(BodyEntry& b);
    void refilterAll();
    BodyEntry* resolveBody(const Collider& c) const;
    void placeStatic(ColliderEntry& e);
    void syncColliders();
    void syncBodies(float dt);
    void writeBack();
    void gatherAndDispatch();
    void collectFound(std::vector<Found>& triggers, std::vector<Found>& solids);
    Collision describeCollision(const Found* first, const Found* last, bool forA) const;
    void deliver(Event& e);
    void deliverSide(Collider& self, const Ref<Collider>& other, Event::Type type, const Collision* collision);
    Rigidbody* bodyOf(const Collider& c) const;
    static const btCollisionObject* builtBody(const Rigidbody& rb) { return rb.body_; }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    uint32_t matrix[kLayerCount];

    // In order of joining; entries are freed only when their component leaves.
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    uint64_t nextSeq = 1;
    bool pending = false;

    std::vector<Pair> overlaps;  // trigger pairs overlapping as of the last step (sorted)
    std::vector<Pair> touching;  // solid pairs touching as of the last step (sorted)
    std::vector<Pair> forced;    // forced overlaps (sorted)
    std::vector<ColliderEntry*> movedStatics;
    uint64_t steps = 0;
};

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    std::fill(std::begin(matrix), std::end(matrix), kAllLayers);
    filter.matrix = matrix;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dynamics.setGravity(toBullet(owner.gravity_));
    // Sleeping and static objects keep their boxes; moved statics are updated one by one.
    dynamics.setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = childShapesMayMeet;
    gCompoundCompoundChildShapePairCallback = childShapesMayMeet;
}

BodyEntry* PhysicsWorld::Impl::resolveBody(const Collider& c) const {
    if (c.alwaysStatic()) return nullptr;
    for (const GameObject* o = &c.gameObject(); o; o = o->parentObject())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->entry_ && rb->physics_ == &owner)
                return rb->entry_;
    return nullptr;
}

Rigidbody* PhysicsWorld::Impl::bodyOf(const Collider& c) const {
    if (c.entry_ && c.entry_->body) return c.entry_->body->rb;
    if (c.physics_ == &owner) {
        const BodyEntry* b = resolveBody(c);
        return b ? b->rb : nullptr;
    }
    return c.attachedRigidbody();
}

void PhysicsWorld::Impl::flush() {
    if (!pending) return;
    pending = false;
    for (auto& b : bodies)
        if (!b->built) buildBody(*b);
    for (auto& e : colliders)
        if (e->role == Role::Pending) attach(*e);
    for (auto& b : bodies)
        if (b->compoundDirty || !b->inWorld) rebuildBody(*b);
}

void PhysicsWorld::Impl::attach(ColliderEntry& e) {
    Collider& c = *e.collider;
    const Transform& t = c.transform();
    e.trigger = c.isTrigger;
    e.layer = c.gameObject().layer();
    e.desc = c.shapeDesc();
    e.scale = absScale(t);
    e.version = t.poseVersion();
    BodyEntry* b = resolveBody(c);
    e.storage = std::make_unique<ShapeStorage>();
    std::string problem;
    bool usedHull = false;
    e.shape = buildShape(e.desc, e.scale, b != nullptr, *e.storage, problem, usedHull);
    if (!e.shape) {
        e.role = Role::Invalid;
        e.body = nullptr;
        e.storage.reset();
        log::error(describeObject(&c) + " is left out of the physics: " + problem);
        return;
    }
    if (usedHull)
        log::error(describeObject(&c) + " is not convex: as part of a Rigidbody it collides as its convex hull");
    e.shape->setUserPointer(&e);
    const btTransform world = shapeWorld(c);
    e.body = b;
    if (b) e.local = bodyFrame(*b).inverse() * world;
    auto bySeq = [](const ColliderEntry* x, const ColliderEntry* y) { return x->seq < y->seq; };

    if (!e.trigger && b) {
        b->solids.insert(std::upper_bound(b->solids.begin(), b->solids.end(), &e, bySeq), &e);
        b->compoundDirty = true;
        e.role = Role::Child;
        return;
    }
    if (e.trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(e.shape.get());
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->setWorldTransform(world);
        o->setInterpolationWorldTransform(world);
        o->setUserIndex(kColliderObject);
        o->setUserPointer(&e);
        // A trigger riding on a body moves every step; a static one keeps its box until moved.
        o->forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (b) b->triggers.insert(std::upper_bound(b->triggers.begin(), b->triggers.end(), &e, bySeq), &e);
        dynamics.addCollisionObject(o.get(), kFilterGroup, kFilterMask);
        e.object = std::move(o);
        e.role = Role::Trigger;
        return;
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
    info.m_startWorldTransform = world;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(kColliderObject);
    body->setUserPointer(&e);
    dynamics.addRigidBody(body.get(), kFilterGroup, kFilterMask);
    e.object = std::move(body);
    e.role = Role::Static;
}

void PhysicsWorld::Impl::detach(ColliderEntry& e) {
    switch (e.role) {
        case Role::Static:
        case Role::Trigger:
            dynamics.removeCollisionObject(e.object.get());
            e.object.reset();
            if (e.body) std::erase(e.body->triggers, &e);
            break;
        case Role::Child:
            // The compound lets go of the shape now; the body is rebuilt in order later.
            e.body->compound->removeChildShape(e.shape.get());
            std::erase(e.body->solids, &e);
            e.body->compoundDirty = true;
            break;
        case Role::Pending:
        case Role::Invalid: break;
    }
    e.shape.reset();
    e.storage.reset();
    e.body = nullptr;
    e.role = Role::Pending;
    pending = true;
}

void PhysicsWorld::Impl::buildBody(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    const Transform& t = rb.transform();
    b.com = rb.centerOfMass;
    b.comLocal = scale(b.com, t.lossyScale());
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
    info.m_startWorldTransform = bodyFrame(b);
    info.m_linearDamping = 0;
    info.m_angularDamping = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.mass = rb.mass;
    b.version = t.poseVersion();
    b.built = true;
    b.compoundDirty = true;
    rb.body_ = b.body.get();
    if (!b.kinematic) {
        b.body->setLinearVelocity(toBullet(rb.pendingVelocity_));
        b.body->setAngularVelocity(toBullet(rb.pendingAngularVelocity_));
    }
    rb.pendingVelocity_ = rb.pendingAngularVelocity_ = Vec3::zero();
    applyGravity(b);
}

void PhysicsWorld::Impl::updateMass(BodyEntry& b) {
    btRigidBody& body = *b.body;
    b.mass = b.rb->mass;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.updateInertiaTensor();
        return;
    }
    const float m = std::max(b.rb->mass, 1e-3f);
    // The inertia about the centre of mass, from each solid child's share of the mass (by the
    // volume of its box), its own inertia and its offset; Bullet keeps the diagonal.
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    float volume = 0;
    std::vector<float> volumes;
    for (const ColliderEntry* c : b.solids) {
        btVector3 lo, hi;
        c->shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = hi - lo;
        volumes.push_back(std::max(ext.x() * ext.y() * ext.z(), 1e-9f));
        volume += volumes.back();
    }
    btVector3 inertia(0.1f * m, 0.1f * m, 0.1f * m);
    if (!b.solids.empty()) {
        for (size_t k = 0; k < b.solids.size(); ++k) {
            const ColliderEntry* c = b.solids[k];
            const float mk = m * volumes[k] / volume;
            btVector3 own;
            c->shape->calculateLocalInertia(mk, own);
            const btMatrix3x3& r = c->local.getBasis();
            const btMatrix3x3 rotated = r.scaled(own) * r.transpose();
            const btVector3 d = c->local.getOrigin();
            const float d2 = d.length2();
            const btMatrix3x3 shift(mk * (d2 - d.x() * d.x()), -mk * d.x() * d.y(), -mk * d.x() * d.z(),
                                    -mk * d.y() * d.x(), mk * (d2 - d.y() * d.y()), -mk * d.y() * d.z(),
                                    -mk * d.z() * d.x(), -mk * d.z() * d.y(), mk * (d2 - d.z() * d.z()));
            for (int i = 0; i < 3; ++i) sum[i] += rotated[i] + shift[i];
        }
        inertia = btVector3(tiny(sum[0][0]), tiny(sum[1][1]), tiny(sum[2][2]));
    }
    body.setMassProps(m, inertia);
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::applyGravity(BodyEntry& b) {
    btRigidBody& body = *b.body;
    if (b.gravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBullet(owner.gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::addToWorld(BodyEntry& b) {
    dynamics.addRigidBody(b.body.get(), kFilterGroup, kFilterMask);
    if (b.kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
}

void PhysicsWorld::Impl::readd(BodyEntry& b) {
    if (b.inWorld) dynamics.removeRigidBody(b.body.get());
    addToWorld(b);
}

void PhysicsWorld::Impl::rebuildBody(BodyEntry& b) {
    btCompoundShape& cs = *b.compound;
    while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
    uint32_t bits = 0;
    for (ColliderEntry* c : b.solids) {
        cs.addChildShape(c->local, c->shape.get());
        bits |= 1u << c->layer;
    }
    cs.recalculateLocalAabb();
    b.compoundDirty = false;
    updateMass(b);
    const bool refilter = bits != b.layerBits;
    b.layerBits = bits;
    if (!b.inWorld || refilter)
        readd(b);
    else
        dynamics.updateSingleAabb(b.body.get());
}

void PhysicsWorld::Impl::setKinematic(BodyEntry& b, bool kinematic) {
    btRigidBody& body = *b.body;
    if (b.inWorld) dynamics.removeRigidBody(&body);
    b.kinematic = kinematic;
    // Held (or released) where the transform is, at rest.
    const btTransform frame = bodyFrame(b);
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    updateMass(b);
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
        applyGravity(b);
    }
    b.version = b.rb->transform().poseVersion();
    if (b.inWorld) addToWorld(b);
}

void PhysicsWorld::Impl::refilterAll() {
    // Pairs are filtered when they form: take everything out and put it back.
    for (auto& e : colliders) {
        if (!e->object) continue;
        dynamics.removeCollisionObject(e->object.get());
        if (e->role == Role::Static) {
            dynamics.addRigidBody(static_cast<btRigidBody*>(e->object.get()), kFilterGroup, kFilterMask);
        } else {
            dynamics.addCollisionObject(e->object.get(), kFilterGroup, kFilterMask);
            e->object->forceActivationState(e->body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        }
    }
    for (auto& b : bodies)
        if (b->inWorld) readd(*b);
}

void PhysicsWorld::Impl::placeStatic(ColliderEntry& e) {
    const btTransform w = shapeWorld(*e.collider);
    e.object->setWorldTransform(w);
    e.object->setInterpolationWorldTransform(w);
    dynamics.updateSingleAabb(e.object.get());
    // Awake for this step, so pairs with sleeping bodies are looked at again.
    e.object->forceActivationState(ACTIVE_TAG);
    e.moved = true;
    movedStatics.push_back(&e);
}

void PhysicsWorld::Impl::syncColliders() {
    // Every collider, every step: the colliders, objects and transforms lie all over the heap,
    // so fetch a few entries ahead.
    const size_t count = colliders.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 12 < count) {
            const ColliderEntry& ahead = *colliders[i + 12];
            const auto* object = reinterpret_cast<const char*>(ahead.owner);
            __builtin_prefetch(ahead.collider);
            __builtin_prefetch(object);
            __builtin_prefetch(object + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.transform) + sizeof(Transform) - sizeof(uint64_t));
        }
        if (i + 24 < count) __builtin_prefetch(colliders[i + 24].get());
        ColliderEntry& e = *colliders[i];
        if (e.role == Role::Pending) continue;
        const Collider& c = *e.collider;
        const Transform& t = *e.transform;
        const uint64_t v = t.poseVersion();
        const bool moved = v != e.version;
        // A new role, layer, body or shape: rebuild it (at the flush that follows).
        if (c.isTrigger != e.trigger || e.owner->layer() != e.layer) {
            detach(e);
            continue;
        }
        if (moved && resolveBody(c) != e.body) {
            detach(e);
            continue;
        }
        const Vec3 s = moved ? absScale(t) : e.scale;
        if (s != e.scale || !c.sameShape(e.desc)) {
            detach(e);
            continue;
        }
        if (!moved) continue;
        if (e.role == Role::Invalid || e.body) {
            if (e.role == Role::Invalid) e.version = v;
            continue;  // riders are placed with their body
        }
        placeStatic(e);
        e.version = v;
    }
    if (movedStatics.empty()) return;
    // Bodies asleep on (or under) a moved static wake up to notice.
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        auto moved = [](const btCollisionObject* o) {
            return o->getUserIndex() == kColliderObject && static_cast<const ColliderEntry*>(o->getUserPointer())->moved;
        };
        auto wake = [](btCollisionObject* o) {
            if (o->getUserIndex() == kBodyObject && !o->isStaticOrKinematicObject()) o->activate(true);
        };
        if (moved(o0)) wake(o1);
        if (moved(o1)) wake(o0);
    }
}

void PhysicsWorld::Impl::syncBodies(float dt) {
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        Rigidbody& rb = *b.rb;
        const Transform& t = rb.transform();
        btRigidBody& body = *b.body;
        const uint64_t v = t.poseVersion();
        bool moved = v != b.version;

        if (rb.isKinematic != b.kinematic) {
            setKinematic(b, rb.isKinematic);
            moved = true;  // its riders take the held pose
        }
        if (rb.useGravity != b.gravity) {
            b.gravity = rb.useGravity;
            applyGravity(b);
            body.activate(true);
        }
        if (moved || rb.centerOfMass != b.com) {
            const Vec3 comLocal = scale(rb.centerOfMass, t.lossyScale());
            if (comLocal != b.comLocal || rb.centerOfMass != b.com) {
                b.com = rb.centerOfMass;
                b.comLocal = comLocal;
                moved = true;
                // The Bullet frame moves; every shape keeps its place in the object.
                const btTransform frame = bodyFrame(b);
                for (ColliderEntry* c : b.solids) c->local = frame.inverse() * shapeWorld(*c->collider);
                for (ColliderEntry* c : b.triggers) c->local = frame.inverse() * shapeWorld(*c->collider);
                b.compoundDirty = true;
            }
        }
        if (rb.mass != b.mass) {
            updateMass(b);
            body.activate(true);
        }
        if (moved) {
            const btTransform frame = bodyFrame(b);
            // A kinematic body only gets its new pose: Bullet derives its velocity from the move.
            body.setWorldTransform(frame);
            if (!b.kinematic) {
                body.setInterpolationWorldTransform(frame);
                body.activate(true);
            }
            b.version = v;
        }
        // Shapes that moved within the body (an animated child, a re-placed collider).
        const btTransform frame = moved ? bodyFrame(b) : body.getWorldTransform();
        auto follow = [&](ColliderEntry* c, bool solid) {
            const uint64_t cv = c->collider->transform().poseVersion();
            if (cv == c->version) return;
            c->version = cv;
            const btTransform local = frame.inverse() * shapeWorld(*c->collider);
            if (sameTransform(local, c->local)) return;
            c->local = local;
            if (solid) b.compoundDirty = true;
        };
        for (ColliderEntry* c : b.solids) follow(c, true);
        for (ColliderEntry* c : b.triggers) follow(c, false);
        if (b.compoundDirty) rebuildBody(b);
        for (ColliderEntry* c : b.triggers) {
            const btTransform w = body.getWorldTransform() * c->local;
            c->object->setWorldTransform(w);
            c->object->setInterpolationWorldTransform(w);
        }

        if (!b.kinematic && body.isActive()) {
            // Drag: v *= 1 / (1 + drag * dt), likewise the angular velocity.
            if (rb.drag > 0) body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt)));
            if (rb.angularDrag > 0)
                body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag * dt)));
        }
        b.activeBefore = body.isActive();
        b.velocityBefore = fromBullet(body.getLinearVelocity());
    }
}

void PhysicsWorld::Impl::writeBack() {
    for (ColliderEntry* e : movedStatics) {
        e->moved = false;
        if (e->object) e->object->forceActivationState(ISLAND_SLEEPING);
    }
    movedStatics.clear();

    // Bodies inside other bodies' hierarchies are written after them (parents first), so a
    // parent's new pose does not carry its children off.
    std::vector<std::pair<int, BodyEntry*>> order;
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        if (!b.inWorld || b.kinematic || !(b.activeBefore || b.body->isActive())) continue;
        int depth = 0;
        for (const GameObject* o = b.rb->gameObject().parentObject(); o; o = o->parentObject()) ++depth;
        order.emplace_back(depth, &b);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : order) {
        const btTransform& tr = b->body->getWorldTransform();
        const Quat q = fromBullet(tr.getRotation());
        b->rb->transform().setPositionAndRotation(fromBullet(tr.getOrigin()) - q * b->comLocal, q);
    }
    for (auto& [depth, b] : order) {
        b->version = b->rb->transform().poseVersion();
        for (ColliderEntry* c : b->solids) c->version = c->collider->transform().poseVersion();
        for (ColliderEntry* c : b->triggers) c->version = c->collider->transform().poseVersion();
    }
}

void PhysicsWorld::Impl::collectFound(std::vector<Found>& triggers, std::vector<Found>& solids) {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
        if ((k0 != kColliderObject && k0 != kBodyObject) || (k1 != kColliderObject && k1 != kBodyObject)) continue;
        auto entryAt = [](const btCollisionObject* o, int kind, int index) -> ColliderEntry* {
            if (kind == kColliderObject) return static_cast<ColliderEntry*>(o->getUserPointer());
            return childAt(static_cast<const BodyEntry*>(o->getUserPointer()), index);
        };
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            ColliderEntry* e0 = entryAt(o0, k0, p.m_index0);
            ColliderEntry* e1 = entryAt(o1, k1, p.m_index1);
            if (!e0 || !e1 || e0 == e1) continue;
            const float d = p.getDistance();
            Found f;
            f.pair = makePair(e0, e1);
            f.aIsBody0 = f.pair.a == e0;
            if (e0->trigger || e1->trigger) {
                if (d <= 0) triggers.push_back(f);
            } else {
                f.near = d <= kTouchDistance;
                f.manifold = m;
                f.point = k;
                solids.push_back(f);
            }
        }
    }
    for (const Pair& p : forced)
        if (owner.touchRefusal(*p.a->collider, *p.b->collider).empty()) triggers.push_back(Found{p});
}

Collision PhysicsWorld::Impl::describeCollision(const Found* first, const Found* last, bool forA) const {
    const ColliderEntry* self = forA ? first->pair.a : first->pair.b;
    const ColliderEntry* other = forA ? first->pair.b : first->pair.a;
    Collision c;
    c.collider = other->collider;
    c.gameObject = &other->collider->gameObject();
    c.transform = &other->collider->transform();
    c.rigidbody = other->body ? other->body->rb : nullptr;
    const Vec3 vs = self->body ? self->body->velocityBefore : Vec3::zero();
    const Vec3 vo = other->body ? other->body->velocityBefore : Vec3::zero();
    c.relativeVelocity = vs - vo;
    for (const Found* f = first; f != last; ++f) {
        const btManifoldPoint& p = f->manifold->getContactPoint(f->point);
        // Bullet's normal points from body 1 towards body 0.
        const bool selfIsBody0 = forA == f->aIsBody0;
        const Vec3 n = fromBullet(p.m_normalWorldOnB);
        ContactPoint cp;
        cp.point = (fromBullet(p.m_positionWorldOnA) + fromBullet(p.m_positionWorldOnB)) * 0.5f;
        cp.normal = selfIsBody0 ? n : -n;
        cp.separation = p.getDistance();
        cp.thisCollider = self->collider;
        cp.otherCollider = other->collider;
        c.contacts.push_back(cp);
    }
    return c;
}

void PhysicsWorld::Impl::gatherAndDispatch() {
    std::vector<Found> trig, solid;
    collectFound(trig, solid);

    std::vector<Event> events;
    // Triggers: the diff of this step's overlaps against the last.
    std::sort(trig.begin(), trig.end(), [](const Found& x, const Found& y) { return x.pair < y.pair; });
    std::vector<Pair> now;
    now.reserve(trig.size());
    for (const Found& f : trig)
        if (now.empty() || now.back().key() != f.pair.key()) now.push_back(f.pair);
    auto event = [&](Event::Type type, const Pair& p) {
        Event e{type, p.lo, p.hi, p.a->collider, p.b->collider, {}, {}};
        events.push_back(std::move(e));
    };
    {
        size_t i = 0, j = 0;
        while (i < overlaps.size() || j < now.size()) {
            if (j == now.size() || (i < overlaps.size() && overlaps[i] < now[j])) {
                event(Event::Type::Exit, overlaps[i++]);
            } else if (i == overlaps.size() || now[j] < overlaps[i]) {
                event(Event::Type::Enter, now[j++]);
            } else {
                event(Event::Type::Stay, now[j]);
                ++i, ++j;
            }
        }
    }
    overlaps = std::move(now);

    // Solids: pairs within reach start touching; touching ones stay so while Bullet keeps points.
    std::stable_sort(solid.begin(), solid.end(), [](const Found& x, const Found& y) { return x.pair < y.pair; });
    std::vector<Pair> touchingNow;
    for (size_t i = 0; i < solid.size();) {
        size_t j = i;
        bool near = false;
        while (j < solid.size() && solid[j].pair.key() == solid[i].pair.key()) near |= solid[j++].near;
        const Pair& p = solid[i].pair;
        const bool was = containsPair(touching, p.lo, p.hi);
        if (near || was) {
            touchingNow.push_back(p);
            if (!was) {
                Event e{Event::Type::Collision, p.lo, p.hi, p.a->collider, p.b->collider,
                        describeCollision(&solid[i], &solid[i] + (j - i), true),
                        describeCollision(&solid[i], &solid[i] + (j - i), false)};
                events.push_back(std::move(e));
            }
        }
        i = j;
    }
    touching = std::move(touchingNow);

    // Trigger events came first in pair order; collisions follow in pair order.
    for (Event& e : events) deliver(e);
}

void PhysicsWorld::Impl::deliver(Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    if (e.type == Event::Type::Collision) {
        deliverSide(*a, e.b, e.type, &e.forA);
        if (Collider* again = e.a.get()) deliverSide(*b, again, e.type, &e.forB);
        return;
    }
    // An earlier handler may have ended the overlap (its exit went out at once).
    auto live = [&] { return e.type == Event::Type::Exit || containsPair(overlaps, e.lo, e.hi); };
    if (!live()) return;
    deliverSide(*a, e.b, e.type, nullptr);
    if (!live() || !e.b.get()) return;
    deliverSide(*b, e.a, e.type, nullptr);
}

void PhysicsWorld::Impl::deliverSide(Collider& self, const Ref<Collider>& other, Event::Type type,
                                     const Collision* collision) {
    // The collider's object, then its body's object when that is another one.
    std::vector<Ref<Component>> receivers;
    auto collect = [&](const GameObject& o) {
        for (const auto& c : o.components())
            if (c->isActiveAndEnabled() && !c->isDestroyed()) receivers.emplace_back(c.get());
    };
    const GameObject& own = self.gameObject();
    collect(own);
    if (Rigidbody* rb = bodyOf(self); rb && &rb->gameObject() != &own) collect(rb->gameObject());
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        Collider* o = other.get();
        if (!o) return;
        if (!c || !c->isActiveAndEnabled() || c->isDestroyed()) continue;
        switch (type) {
            case Event::Type::Enter: safeCall(*c, "onTriggerEnter", [&] { c->onTriggerEnter(*o); }); break;
            case Event::Type::Stay: safeCall(*c, "onTriggerStay", [&] { c->onTriggerStay(*o); }); break;
            case Event::Type::Exit: safeCall(*c, "onTriggerExit", [&] { c->onTriggerExit(*o); }); break;
            case Event::Type::Collision:
                safeCall(*c, "onCollisionEnter", [&] { c->onCollisionEnter(*collision); });
                break;
        }
    }
}

// ------------------------------------------------------------------------------------ registry

namespace {

std::vector<std::pair<const World*, PhysicsWorld*>>& table() {
    static std::vector<std::pair<const World*, PhysicsWorld*>> t;
    return t;
}

std::vector<std::unique_ptr<PhysicsWorld>>& installed() {
    static std::vector<std::unique_ptr<PhysicsWorld>> list;
    return list;
}

}  // namespace

PhysicsWorld* PhysicsWorld::of(const World& world) {
    for (auto& [w, p] : table())
        if (w == &world) return p;
    return nullptr;
}

PhysicsWorld* PhysicsWorld::currentOrNull() {
    World* w = World::currentOrNull();
    return w ? of(*w) : nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
    PhysicsWorld* p = currentOrNull();
    if (!p) throw std::logic_error("the running world has no physics world");
    return *p;
}

PhysicsWorld& PhysicsWorld::install(World& world) {
    if (PhysicsWorld* p = of(world)) return *p;
    installed().push_back(std::make_unique<PhysicsWorld>(world));
    return *installed().back();
}

void PhysicsWorld::uninstall(World& world) {
    std::erase_if(installed(), [&](const std::unique_ptr<PhysicsWorld>& p) { return &p->world() == &world; });
}

// ------------------------------------------------------------------------------------ world

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    if (of(world)) throw std::logic_error("this world has a physics world already");
    impl_ = std::make_unique<Impl>(*this);
    table().emplace_back(&world, this);
    world_.addSubsystem(this);
    // Components that were enabled before the physics world existed join now.
    world_.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Rigidbody* rb : o.getComponents<Rigidbody>())
            if (rb->isActiveAndEnabled() && !rb->physics_) addBody(*rb);
    });
    world_.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (Collider* c : o.getComponents<Collider>())
            if (c->isActiveAndEnabled() && !c->physics_) addCollider(*c);
    });
}

PhysicsWorld::~PhysicsWorld() {
    world_.removeSubsystem(this);
    Impl& m = *impl_;
    for (auto& e : m.colliders) {
        e->collider->physics_ = nullptr;
        e->collider->entry_ = nullptr;
        if (e->object) m.dynamics.removeCollisionObject(e->object.get());
    }
    for (auto& b : m.bodies) {
        b->rb->physics_ = nullptr;
        b->rb->entry_ = nullptr;
        b->rb->body_ = nullptr;
        if (b->inWorld) m.dynamics.removeRigidBody(b->body.get());
    }
    m.colliders.clear();
    m.bodies.clear();
    impl_.reset();
    std::erase_if(table(), [&](const auto& entry) { return entry.second == this; });
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    impl_->dynamics.setGravity(toBullet(gravity));
    for (auto& b : impl_->bodies)
        if (b->built && b->gravity) {
            b->body->setGravity(toBullet(gravity));
            b->body->activate(true);
        }
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        log::error("setLayerCollision: layers are 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    uint32_t* m = impl_->matrix;
    const uint32_t before = m[a];
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    if (m[a] != before) impl_->refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->matrix[a] >> b) & 1u;
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() { return &impl_->dynamics; }

void PhysicsWorld::flush() { impl_->flush(); }

Rigidbody* PhysicsWorld::bodyOf(const Collider& collider) const { return impl_->bodyOf(collider); }

void PhysicsWorld::physicsStep(float dt) {
    Impl& m = *impl_;
    m.flush();
    m.syncColliders();
    m.flush();
    m.syncBodies(dt);
    m.dynamics.stepSimulation(dt, 0, dt);
    m.writeBack();
    ++m.steps;
    m.gatherAndDispatch();
}

// ------------------------------------------------------------------------------------ members

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.physics_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &collider;
    e->owner = &collider.gameObject();
    e->transform = &collider.transform();
    e->matrix = impl_->matrix;
    e->seq = impl_->nextSeq++;
    collider.entry_ = e.get();
    collider.physics_ = this;
    impl_->colliders.push_back(std::move(e));
    impl_->pending = true;
}

void PhysicsWorld::removeCollider(Collider& collider, bool deliverExits) {
    ColliderEntry* e = collider.entry_;
    collider.entry_ = nullptr;
    collider.physics_ = nullptr;
    if (!e) return;
    Impl& m = *impl_;
    std::vector<Impl::Event> exits;
    std::erase_if(m.overlaps, [&](const Pair& p) {
        if (p.a != e && p.b != e) return false;
        exits.push_back(Impl::Event{Impl::Event::Type::Exit, p.lo, p.hi, p.a->collider, p.b->collider, {}, {}});
        return true;
    });
    std::erase_if(m.touching, [&](const Pair& p) { return p.a == e || p.b == e; });
    std::erase_if(m.forced, [&](const Pair& p) { return p.a == e || p.b == e; });
    m.detach(*e);
    std::erase_if(m.colliders, [&](const std::unique_ptr<ColliderEntry>& x) { return x.get() == e; });
    if (!deliverExits) return;
    // The colliders' exits, delivered now while the leaving collider is still there.
    for (Impl::Event& ev : exits) m.deliver(ev);
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.physics_) return;
    Impl& m = *impl_;
    auto b = std::make_unique<BodyEntry>();
    b->rb = &body;
    b->seq = m.nextSeq++;
    body.entry_ = b.get();
    body.physics_ = this;
    m.bodies.push_back(std::move(b));
    // Colliders at or below the body may belong to it now.
    for (auto& e : m.colliders)
        if (e->role != Role::Pending && isAtOrBelow(&e->collider->gameObject(), body.gameObject())) m.detach(*e);
    m.pending = true;
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    BodyEntry* b = body.entry_;
    body.entry_ = nullptr;
    body.physics_ = nullptr;
    body.body_ = nullptr;
    if (!b) return;
    Impl& m = *impl_;
    // Its colliders stay in the simulation: static now, or part of a body further up.
    for (ColliderEntry* c : std::vector<ColliderEntry*>(b->solids)) m.detach(*c);
    for (ColliderEntry* c : std::vector<ColliderEntry*>(b->triggers)) m.detach(*c);
    if (b->built) {
        for (int i = m.dynamics.getNumConstraints() - 1; i >= 0; --i) {
            btTypedConstraint* c = m.dynamics.getConstraint(i);
            if (&c->getRigidBodyA() == b->body.get() || &c->getRigidBodyB() == b->body.get())
                m.dynamics.removeConstraint(c);
        }
        if (b->inWorld) m.dynamics.removeRigidBody(b->body.get());
    }
    std::erase_if(m.bodies, [&](const std::unique_ptr<BodyEntry>& x) { return x.get() == b; });
    m.pending = true;
}

// ------------------------------------------------------------------------------------ queries

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                const GameObject* ignore) const {
    const Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || !(maxDistance > 0) || layerMask == 0) return std::nullopt;
    Impl& m = *impl_;
    m.flush();
    // However long the ray, it need not reach beyond everything the world holds.
    btVector3 lo, hi;
    m.broadphase.getBroadphaseAabb(lo, hi);
    const Vec3 margin{1, 1, 1};
    float enter = 0, leave = 0;
    if (!rayBox(origin, dir, fromBullet(lo) - margin, fromBullet(hi) + margin, enter, leave)) return std::nullopt;
    const float start = std::max(enter, 0.0f);
    const float length = std::min(maxDistance, leave);
    if (!(length > start)) return std::nullopt;
    RayCallback cb(toBullet(origin), toBullet(origin + dir * length), layerMask, ignore, nullptr);
    // GJK gives convex shapes a precise normal; the default cast approximates it.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    ClippedRay clipped(origin, dir, start, length, cb);
    m.broadphase.rayTest(toBullet(origin + dir * start), toBullet(origin + dir * length), clipped);
    if (!cb.hasHit() || !cb.entry) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.entry->collider;
    hit.rigidbody = cb.entry->body ? cb.entry->body->rb : nullptr;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    Vec3 n = fromBullet(cb.m_hitNormalWorld).normalized();
    if (dot(n, dir) > 0) n = -n;
    hit.normal = n;
    return hit;
}

std::string PhysicsWorld::touchRefusal(const Collider& a, const Collider& b) const {
    if (&a == &b) return "a collider cannot touch itself";
    for (const Collider* c : {&a, &b})
        if (c->physics_ != this || !c->entry_)
            return describeObject(c) + " is not in the physics (disabled, inactive, or no physics world)";
    if (!a.isTrigger && !b.isTrigger)
        return "neither " + describeObject(&a) + " nor " + describeObject(&b) + " is a trigger";
    Rigidbody* ra = bodyOf(a);
    Rigidbody* rb = bodyOf(b);
    if (ra && ra == rb) return describeObject(&a) + " and " + describeObject(&b) + " are parts of the same Rigidbody";
    if (!ra && !rb)
        return "neither " + describeObject(&a) + " nor " + describeObject(&b) +
               " has a Rigidbody (static colliders do not touch each other)";
    const int la = a.gameObject().layer(), lb = b.gameObject().layer();
    if (!layersCollide(la, lb))
        return "layers " + std::to_string(la) + " and " + std::to_string(lb) + " do not collide";
    return "";
}

bool PhysicsWorld::forceOverlap(Collider& a, Collider& b, std::string* error) {
    const std::string why = touchRefusal(a, b);
    if (!why.empty()) {
        if (error) *error = why;
        return false;
    }
    const Pair p = makePair(a.entry_, b.entry_);
    auto& f = impl_->forced;
    auto it = std::lower_bound(f.begin(), f.end(), p);
    if (it == f.end() || it->key() != p.key()) f.insert(it, p);
    return true;
}

bool PhysicsWorld::releaseOverlap(const Collider& a, const Collider& b) {
    if (!a.entry_ || !b.entry_ || a.physics_ != this || b.physics_ != this) return false;
    const Pair p = makePair(a.entry_, b.entry_);
    auto& f = impl_->forced;
    auto it = std::lower_bound(f.begin(), f.end(), p);
    if (it == f.end() || it->key() != p.key()) return false;
    f.erase(it);
    return true;
}

bool PhysicsWorld::isOverlapForced(const Collider& a, const Collider& b) const {
    if (!a.entry_ || !b.entry_ || a.physics_ != this || b.physics_ != this) return false;
    const Pair p = makePair(a.entry_, b.entry_);
    return containsPair(impl_->forced, p.lo, p.hi);
}

bool PhysicsWorld::isOverlapping(const Collider& a, const Collider& b) const {
    if (!a.entry_ || !b.entry_ || a.physics_ != this || b.physics_ != this) return false;
    const Pair p = makePair(a.entry_, b.entry_);
    return containsPair(impl_->overlaps, p.lo, p.hi);
}

// ------------------------------------------------------------------------------------ vehicles

namespace {

class VehicleRaycaster final : public btVehicleRaycaster {
public:
    VehicleRaycaster(btDiscreteDynamicsWorld& dynamics, const Rigidbody& chassis, uint32_t mask)
        : dynamics_(dynamics), chassis_(const_cast<Rigidbody*>(&chassis)), mask_(mask) {}

    // Called from inside the Bullet step: it only reads the world.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        Rigidbody* chassis = chassis_.get();
        const btCollisionObject* skip = chassis ? PhysicsWorld::Impl::builtBody(*chassis) : nullptr;
        RayCallback cb(from, to, mask_, nullptr, skip);
        cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        dynamics_.rayTest(from, to, cb);
        if (!cb.hasHit() || !cb.entry) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDiscreteDynamicsWorld& dynamics_;
    Ref<Rigidbody> chassis_;
    uint32_t mask_;
};

}  // namespace

std::unique_ptr<btVehicleRaycaster> PhysicsWorld::makeVehicleRaycaster(const Rigidbody& chassis, uint32_t layerMask) {
    impl_->flush();
    return std::make_unique<VehicleRaycaster>(impl_->dynamics, chassis, layerMask);
}

}  // namespace platform
