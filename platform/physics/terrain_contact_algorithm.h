#pragma once
// TerrainContactAlgorithm: convex shapes against a TerrainShape. Bullet's own convex-concave
// algorithm does the work, on the triangles TerrainShape::trianglesNear leaves it: GJK runs
// only on triangles within reach, and on at most a budget of them per convex and step. With no
// budget (0) its contacts are exactly Bullet's. A heightfield that is not a TerrainShape gets
// Bullet's algorithm unchanged.

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

namespace platform::physics_detail {

class TerrainContactAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    // Triangles one convex meets a terrain on per step, at most.
    static constexpr int kBudget = 5;

    TerrainContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                            const btCollisionObjectWrapper* body0,
                            const btCollisionObjectWrapper* body1, bool swapped, int budget);

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // What a dispatcher makes it with, for every convex shape type against heightfields either
    // way round; they must outlive the dispatcher's use of them.
    class Creators {
    public:
        explicit Creators(int budget = kBudget) : plain_(false, budget), swapped_(true, budget) {}
        void install(btCollisionDispatcher& dispatcher);

    private:
        struct Create final : btCollisionAlgorithmCreateFunc {
            Create(bool swapped, int budget) : budget(budget) { m_swapped = swapped; }
            btCollisionAlgorithm* CreateCollisionAlgorithm(
                btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                const btCollisionObjectWrapper* body1) override;
            int budget;
        };
        Create plain_, swapped_;
    };

private:
    btConvexConcaveCollisionAlgorithm inner_;
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;
    int budget_;
};

}  // namespace platform::physics_detail
