#pragma once
// TerrainShape: Bullet's heightfield (Y up, float heights, cells split from (x + 1, z) to
// (x, z + 1)) with a contact query that gives a convex only the triangles it can reach.
//
// Bullet hands a convex every triangle under its bounding box and runs GJK on each, and a box
// lying on a fine grid has dozens of them within contact distance at once: GJK on them was most
// of a step, and it grew with the grid's resolution. trianglesNear() gives the triangles
// processAllTriangles() would, in the same order, with the same vertices and indices, less those
// it proves lie out of reach of the convex; and where more than a budget remain, a spread of the
// deepest: the deepest under each quarter of the convex's footprint, then the deepest others.
// A manifold keeps four points, spread and deepest first, so that is what it would have kept.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cstdint>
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
        btVector3 v[3];
        btScalar
            depth;  // how far the box reaches past the triangle's plane (clear of it when negative)
        int part, index;
        int quarter;  // of the box's footprint the triangle's centre lies under
        bool chosen;
    };

    // Bullet's vertex for grid point (x, z), computed as getVertex() does.
    btVector3 vertexAt(int x, int z) const;

    mutable std::vector<uint8_t> codes_;  // outside-the-box bits of two rows of grid points
    mutable std::vector<Candidate> found_;
};

}  // namespace platform::physics_detail
