#pragma once
// TerrainShape: Bullet's heightfield (Y up, float heights, cells split from (x + 1, z) to
// (x, z + 1)) with a contact query that gives a convex only the triangles it can reach.
//
// Bullet hands a convex every triangle under its bounding box and runs GJK on each, and a box
// lying on a fine grid has dozens of them within contact distance at once: GJK on them was most
// of a step, and it grew with the grid's resolution. trianglesNear() gives the triangles
// processAllTriangles() would, in the same order, with the same vertices and indices, less those
// it proves lie out of reach of the convex; and where more than a budget remain, a spread of the
// deepest: the deepest under each quarter of the convex's footprint (the outermost of those
// nearly as deep), then the deepest others. A manifold keeps four points, spread and deepest
// first, so those are the points it would have kept; the box lies on the same surface however
// many triangles it is drawn with.
//
// Rays use Bullet's chunked walk of the grid (buildAccelerator): long ones skip the chunks they
// pass above.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <vector>

namespace platform::physics_detail {

class TerrainShape final : public btHeightfieldTerrainShape {
public:
    // `heights` (columns * rows, row by row along Z) must outlive the shape.
    TerrainShape(int columns, int rows, const float* heights, float minHeight, float maxHeight);

    // The triangles processAllTriangles(callback, aabbMin, aabbMax) would hand over, less those
    // farther than `reach` from the box lo..hi placed at `boxInShape` (in this shape's frame,
    // scaling applied); at most `budget` of them (0: no limit). Not reentrant: it keeps its
    // scratch between calls.
    void trianglesNear(btTriangleCallback* callback, const btVector3& aabbMin,
                       const btVector3& aabbMax, const btTransform& boxInShape, const btVector3& lo,
                       const btVector3& hi, btScalar reach, int budget) const;

private:
    struct Candidate {
        // How deep the triangle reaches into the box (clear of it when negative; less how far
        // its centre lies off the box's footprint), and how far out under the box its centre
        // lies (0 at the middle, 1 at the edges).
        btScalar depth, out;
        int x, z;     // its cell
        bool second;  // the cell's second triangle
        int quarter;  // of the box's footprint the triangle's centre lies under
        bool chosen;

        // The rank of a quarter's candidates: depth, then a centimetre for lying at the edge.
        btScalar corner() const { return depth + btScalar(0.01) * out; }
    };

    // Hands over a cell's first or second triangle as processAllTriangles does.
    void handOver(btTriangleCallback* callback, int x, int z, bool second) const;

    // Scratch kept between calls: two rows of grid points in the box's frame and their
    // outside-the-box bits, and the triangles found in reach.
    mutable std::vector<btVector3> rows_;
    mutable std::vector<int> codes_;
    mutable std::vector<Candidate> found_;
    mutable std::vector<btScalar> deepest_;  // depths of the budget's deepest so far
};

}  // namespace platform::physics_detail
