// Bullet shapes from collider fields, and the poses shapes and bodies take in Bullet.

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/terrain_shape.h"

namespace platform::physics_detail {

// Drops the sign of a mirrored scale, as shape sizes must not be negative.
Vec3 absScale(const Transform& t) {
    const Vec3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// The result holds position and rotation only; scale goes into the dimensions that buildShape
// computes.
btTransform shapeWorld(const Collider& c) {
    const Transform& t = c.transform();
    return toBullet(t.transformPoint(c.shapeOrigin()), t.rotation());
}

// The frame sits at the centre of mass, not at the object's pivot, because Bullet turns a body
// about its origin.
btTransform bodyFrame(const BodyEntry& b) {
    const Transform& t = b.rb->transform();
    const Quat q = t.rotation();
    return toBullet(t.position() + q * b.comLocal, q);
}

// The root itself counts as a match, and a null object gives false.
bool isAtOrBelow(const GameObject* o, const GameObject& root) {
    for (; o; o = o->parentObject())
        if (o == &root) return true;
    return false;
}

// The tolerances absorb the rounding of recomputed poses. q and -q are the same rotation, so the
// dot product is compared by its absolute value.
bool sameTransform(const btTransform& a, const btTransform& b) {
    const float tol = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > tol * tol) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-6f;
}

// Lifts zero and negative values to 0.0001, which keeps flat shapes and inertias usable.
float tiny(float v) { return std::max(v, 1e-4f); }

// Maps a compound child index back to its collider, or to null when there is no body or the index
// is out of range, as with -1.
ColliderEntry* childAt(const BodyEntry* b, int index) {
    if (!b || index < 0 || static_cast<size_t>(index) >= b->solids.size()) return nullptr;
    return b->solids[index];
}

// The result may point into storage for vertices, heights or child shapes, so storage must outlive
// it and stay unchanged. It should arrive empty, because vertices and children are appended. s is
// expected to be non-negative, as absScale returns it. Within the switch, a null result comes with
// its reason in problem.
std::unique_ptr<btCollisionShape> buildShape(const ShapeDesc& d, Vec3 s, bool onBody, ShapeStorage& storage,
                                             std::string& problem, bool& usedHull) {
    usedHull = false;
    switch (d.kind) {
        case ShapeDesc::Kind::None: problem = "it has no shape"; return nullptr;
        case ShapeDesc::Kind::Box: {
            // Bullet takes half extents: a size of 2 at scale 3 gives 3.
            const Vec3 h{tiny(std::fabs(d.size.x) * 0.5f * s.x), tiny(std::fabs(d.size.y) * 0.5f * s.y),
                         tiny(std::fabs(d.size.z) * 0.5f * s.z)};
            return std::make_unique<btBoxShape>(toBullet(h));
        }
        case ShapeDesc::Kind::Sphere:
            // A sphere cannot be stretched, so the largest scale decides and the shape is never
            // narrower than the scaled object.
            return std::make_unique<btSphereShape>(tiny(std::fabs(d.radius) * std::max({s.x, s.y, s.z})));
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.axis, 0, 2);
            // The two axes across the capsule: for axis 1 these are 2 and 0.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = tiny(std::fabs(d.radius) * across);
            // Bullet wants the distance between the cap centres, not the full height: height 2
            // with radius 0.5 gives 1. A capsule shorter than its caps becomes a sphere.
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
            // Bullet's triangle mesh shape is meant for objects that do not move, so on a body the
            // mesh becomes a convex hull, which fills its hollows; usedHull reports that to the
            // caller.
            if (d.kind == ShapeDesc::Kind::TriangleMesh && !onBody) {
                storage.vertices.reserve(m.positions.size() * 3);
                for (const Vec3& p : m.positions)
                    storage.vertices.insert(storage.vertices.end(), {p.x * s.x, p.y * s.y, p.z * s.z});
                storage.indices.assign(m.indices.begin(), m.indices.end());
                // An index outside the vertex list is pointed at vertex 0, as Bullet reads the
                // arrays without checking.
                for (int& i : storage.indices)
                    if (i < 0 || static_cast<size_t>(i) >= m.positions.size()) i = 0;
                // Keeps pointers to the arrays rather than copies, so both must be complete by
                // now.
                storage.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(storage.indices.size() / 3), storage.indices.data(), 3 * sizeof(int),
                    static_cast<int>(m.positions.size()), storage.vertices.data(), 3 * sizeof(float));
                return std::make_unique<btBvhTriangleMeshShape>(storage.meshInterface.get(), true);
            }
            usedHull = d.kind == ShapeDesc::Kind::TriangleMesh;
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false skips the bounding box for each point; it is calculated once after the
            // loop.
            for (const Vec3& p : m.positions) hull->addPoint(btVector3(p.x * s.x, p.y * s.y, p.z * s.z), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            // The margin pads the hull outwards: keep it small so meshes sit where they are drawn.
            hull->setMargin(0.01f);
            return hull;
        }
        case ShapeDesc::Kind::Compound: {
            if (!d.children || d.children->empty()) {
                problem = "it has no shapes";
                return nullptr;
            }
            // One shape for all children: Bullet finds the few near a body in the compound's own
            // tree, so thousands of them cost the broadphase one entry.
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(d.children->size()));
            // The compound does not own its children, so storage keeps them alive.
            storage.children.reserve(d.children->size());
            for (const CompoundChild& c : *d.children) {
                const Vec3 size{std::fabs(c.size.x) * s.x, std::fabs(c.size.y) * s.y, std::fabs(c.size.z) * s.z};
                std::unique_ptr<btCollisionShape> child;
                if (c.capsule) {
                    // The capsule stands along Y and takes its radius from size.x alone: a size of
                    // 1 by 3 at scale 1 gives radius 0.5 and length 2.
                    const float r = tiny(0.5f * std::fabs(c.size.x) * std::max(s.x, s.z));
                    child = std::make_unique<btCapsuleShape>(r, std::max(size.y - 2 * r, 0.0f));
                } else {
                    child = std::make_unique<btBoxShape>(toBullet(Vec3{tiny(size.x * 0.5f), tiny(size.y * 0.5f),
                                                                       tiny(size.z * 0.5f)}));
                }
                const Vec3 at{c.position.x * s.x, c.position.y * s.y, c.position.z * s.z};
                compound->addChildShape(toBullet(at, Quat::euler(0, c.yaw, 0)), child.get());
                storage.children.push_back(std::move(child));
            }
            return compound;
        }
        case ShapeDesc::Kind::Terrain: {
            const TerrainData* t = d.terrain;
            if (!t) {
                problem = "it has no terrain data";
                return nullptr;
            }
            // The vertical scale goes into the stored heights, so their minimum and maximum are
            // already final and the shape's own Y scaling is 1.
            const float hs = t->heightScale() * s.y;
            storage.heights.resize(t->heights().size());
            for (size_t k = 0; k < storage.heights.size(); ++k) storage.heights[k] = t->heights()[k] * hs;
            const auto [lo, hi] = std::minmax_element(storage.heights.begin(), storage.heights.end());
            auto shape = std::make_unique<TerrainShape>(t->columns(), t->rows(), storage.heights.data(), *lo, *hi);
            // A row of n samples spans n - 1 cells: 101 columns over a width of 100 are 1 apart.
            // Both counts must be at least 2.
            shape->setLocalScaling(btVector3(t->size().x * s.x / (t->columns() - 1), 1.0f,
                                             t->size().y * s.z / (t->rows() - 1)));
            return shape;
        }
    }
    return nullptr;
}

}  // namespace platform::physics_detail
