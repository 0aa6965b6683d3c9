/*
 * Runs Bullet's convex-concave algorithm on a cut-down view of the terrain. For each convex,
 * processCollision works out how near a triangle must be to matter and wraps the terrain in a
 * NearTriangles shape. It then gives inner_ that shape in the ground's place; inner_ asks it for
 * triangles, and the request ends in TerrainShape::trianglesNear. Creators makes the dispatcher
 * build these algorithms for convex and terrain pairs.
 */
#include "platform/physics/terrain_contact_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/physics/terrain_shape.h"

namespace platform::physics_detail {

namespace {

// What the box test may be off by: float error in placing grid points in the convex's frame.
btScalar slack(const btVector3& at) {
    // Grows with distance, as float spacing does: 0.01 at the origin, 0.02 at 1000 m.
    return btScalar(0.01) + btScalar(1e-5) * at.length();
}

// The terrain as the inner algorithm sees it for one convex: only the triangles near it.
class NearTriangles final : public btConcaveShape {
public:
    // Keeps a reference to the terrain and takes the convex's box in the convex's own frame
    // (identity transform). That box turns with the shape, so it fits a tilted one closer than an
    // axis-aligned box in terrain space would.
    NearTriangles(const TerrainShape& terrain, const btTransform& convexInShape,
                  const btCollisionShape& convex, btScalar reach, int budget)
        : terrain_(terrain), convexInShape_(convexInShape), reach_(reach), budget_(budget) {
        m_shapeType = TERRAIN_SHAPE_PROXYTYPE;
        // Bullet reads the triangle margin from the concave shape it is given, so the view has to
        // carry the terrain's.
        setMargin(terrain.getMargin());
        convex.getAabb(btTransform::getIdentity(), lo_, hi_);
    }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        terrain_.trianglesNear(callback, aabbMin, aabbMax, convexInShape_, lo_, hi_, reach_,
                               budget_);
    }
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        terrain_.getAabb(t, aabbMin, aabbMax);
    }
    // The view has no scaling of its own; the terrain's is reported and cannot be changed through
    // it.
    void setLocalScaling(const btVector3&) override {}
    const btVector3& getLocalScaling() const override { return terrain_.getLocalScaling(); }
    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
    const char* getName() const override { return "TERRAIN_NEAR"; }

private:
    const TerrainShape& terrain_;
    btTransform convexInShape_;
    btVector3 lo_, hi_;
    btScalar reach_;
    int budget_;
};

}  // namespace

TerrainContactAlgorithm::TerrainContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1,
                                                 bool swapped, int budget)
    : btActivatingCollisionAlgorithm(ci, body0, body1),
      inner_(ci, body0, body1, swapped),
      swapped_(swapped),
      budget_(budget) {
    // Bullet's algorithm creates its manifold when constructed, so it can be fetched once here.
    // inner_ owns and releases it; manifold_ is just borrowed to read the breaking threshold.
    btManifoldArray manifolds;
    inner_.getAllContactManifolds(manifolds);
    if (manifolds.size() > 0) manifold_ = manifolds[0];
}

void TerrainContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1,
                                               const btDispatcherInfo& info,
                                               btManifoldResult* result) {
    const btCollisionObjectWrapper* convex = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* ground = swapped_ ? body0 : body1;
    const auto* terrain = dynamic_cast<const TerrainShape*>(ground->getCollisionShape());
    // Without a TerrainShape, a manifold or a convex partner there is no reach to work out, so
    // Bullet's algorithm gets the pair as it came.
    if (!terrain || !manifold_ || !convex->getCollisionShape()->isConvex()) {
        inner_.processCollision(body0, body1, info, result);
        return;
    }
    // GJK adds a point for a triangle closer than the manifold's breaking distance to the
    // convex (margins included; the convex's box holds its margin, the triangle gets the
    // terrain's). Anything proved farther than that is left out.
    const btTransform convexInShape =
        ground->getWorldTransform().inverse() * convex->getWorldTransform();
    // For example, a breaking threshold of 0.02, no extra distance, a margin of 0.04 and a convex
    // 100 m from the terrain's origin give 0.02 + 0.04 + 0.011 = 0.071. Too small a reach would
    // lose contacts; a larger one just costs more triangles.
    const btScalar reach = manifold_->getContactBreakingThreshold() +
                           result->m_closestPointDistanceThreshold + terrain->getMargin() +
                           slack(convexInShape.getOrigin());
    const NearTriangles near(*terrain, convexInShape, *convex->getCollisionShape(), reach, budget_);
    // Swaps the shape but keeps the collision object, transform and ids, so contacts are still
    // recorded against the real terrain. near and view live on the stack, so nothing may hold on
    // to them after this call.
    btCollisionObjectWrapper view(ground->m_parent, &near, ground->getCollisionObject(),
                                  ground->getWorldTransform(), ground->m_partId, ground->m_index);
    // The constructor used above does not take the pre-transform, so it is carried over by hand.
    view.m_preTransform = ground->m_preTransform;
    // The view must go in on the terrain's side, because inner_ was built with the same swapped
    // flag and expects that order.
    if (swapped_)
        inner_.processCollision(&view, body1, info, result);
    else
        inner_.processCollision(body0, &view, info, result);
}

btScalar TerrainContactAlgorithm::calculateTimeOfImpact(btCollisionObject* body0,
                                                        btCollisionObject* body1,
                                                        const btDispatcherInfo& info,
                                                        btManifoldResult* result) {
    // The swept test takes collision objects, not wrappers, so it meets the terrain's own shape;
    // reach and budget do not apply to it.
    return inner_.calculateTimeOfImpact(body0, body1, info, result);
}

void TerrainContactAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    // inner_ already lists its manifold; adding manifold_ here would report the same one twice.
    inner_.getAllContactManifolds(manifolds);
}

btCollisionAlgorithm* TerrainContactAlgorithm::Creators::Create::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The memory belongs to the dispatcher, which frees it when the pair goes, hence the placement
    // new. Its pool has elements of a fixed size, so the collision configuration must allow for
    // this class, which embeds Bullet's whole algorithm.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TerrainContactAlgorithm));
    return new (memory) TerrainContactAlgorithm(ci, body0, body1, m_swapped, budget);
}

void TerrainContactAlgorithm::Creators::install(btCollisionDispatcher& dispatcher) {
    // Types below CONCAVE_SHAPES_START_HERE are Bullet's convex ones. Compounds lie above it and
    // keep Bullet's compound algorithm, which looks up an algorithm for each child and so arrives
    // here for convex children. Both orders are registered, because a pair can come with the
    // terrain first or second.
    for (int type = 0; type < CONCAVE_SHAPES_START_HERE; ++type) {
        dispatcher.registerCollisionCreateFunc(type, TERRAIN_SHAPE_PROXYTYPE, &plain_);
        dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, type, &swapped_);
    }
}

}  // namespace platform::physics_detail
