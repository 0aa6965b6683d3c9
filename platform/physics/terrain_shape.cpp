#include "platform/physics/terrain_shape.h"

#include <algorithm>
#include <cmath>

namespace platform::physics_detail {

namespace {

// Bullet's rounding of a grid coordinate (half away from zero, in double as it does).
int quantized(btScalar v) {
    return v < 0.0 ? static_cast<int>(v - 0.5) : static_cast<int>(v + 0.5);
}

// Bits of the box's slabs a point lies beyond: a triangle whose corners all share a bit lies
// wholly beyond that face of the box.
uint8_t outside(const btVector3& p, const btVector3& lo, const btVector3& hi) {
    return static_cast<uint8_t>((p.x() < lo.x()) | (p.x() > hi.x()) << 1 | (p.y() < lo.y()) << 2 |
                                (p.y() > hi.y()) << 3 | (p.z() < lo.z()) << 4 |
                                (p.z() > hi.z()) << 5);
}

}  // namespace

TerrainShape::TerrainShape(int columns, int rows, const float* heights, float minHeight,
                           float maxHeight)
    : btHeightfieldTerrainShape(columns, rows, heights, minHeight, maxHeight, 1, false) {}

btVector3 TerrainShape::vertexAt(int x, int z) const {
    const btScalar h = m_heightfieldDataFloat[z * m_heightStickWidth + x];
    return btVector3((-m_width / btScalar(2.0)) + x, h - m_localOrigin.getY(),
                     (-m_length / btScalar(2.0)) + z) *
           m_localScaling;
}

void TerrainShape::trianglesNear(btTriangleCallback* callback, const btVector3& aabbMin,
                                 const btVector3& aabbMax, const btTransform& boxInShape,
                                 const btVector3& lo, const btVector3& hi, btScalar reach,
                                 int budget) const {
    // The cells processAllTriangles walks: the box in grid units, rounded, one more each side.
    const btVector3 inverse(1.f / m_localScaling[0], 1.f / m_localScaling[1],
                            1.f / m_localScaling[2]);
    btVector3 gridMin = aabbMin * inverse + m_localOrigin;
    btVector3 gridMax = aabbMax * inverse + m_localOrigin;
    gridMin.setMax(m_localAabbMin);
    gridMin.setMin(m_localAabbMax);
    gridMax.setMax(m_localAabbMin);
    gridMax.setMin(m_localAabbMax);
    const int startX = std::max(0, quantized(gridMin.x()) - 1);
    const int endX = std::min(m_heightStickWidth - 1, quantized(gridMax.x()) + 1);
    const int startZ = std::max(0, quantized(gridMin.z()) - 1);
    const int endZ = std::min(m_heightStickLength - 1, quantized(gridMax.z()) + 1);
    if (startX >= endX || startZ >= endZ) return;

    // Grid points in the box's frame, and the slabs around it that reach covers.
    const btTransform toBox = boxInShape.inverse();
    const btVector3 near(reach, reach, reach);
    const btVector3 boxLo = lo - near, boxHi = hi + near;
    const int span = endX - startX + 1;
    codes_.resize(2 * static_cast<size_t>(span));
    uint8_t* below = codes_.data();
    uint8_t* above = below + span;
    auto codeRow = [&](int z, uint8_t* out) {
        for (int x = startX; x <= endX; ++x)
            out[x - startX] = outside(toBox(vertexAt(x, z)), boxLo, boxHi);
    };

    // The box's centre, axes and half sizes in this frame; the footprint's quarters are split
    // along the two box axes that lie flattest.
    const btMatrix3x3& axes = boxInShape.getBasis();
    const btVector3 middle = btScalar(0.5) * (lo + hi);
    const btVector3 centre = boxInShape(middle);
    const btVector3 half = btScalar(0.5) * (hi - lo);
    const btVector3 up = axes.getRow(1).absolute();
    const int steep = up.x() >= up.y() ? (up.x() >= up.z() ? 0 : 2) : (up.y() >= up.z() ? 1 : 2);
    const int across = steep == 0 ? 1 : 0, along = steep == 2 ? 1 : 2;

    found_.clear();
    const btScalar upMin = aabbMin.y(), upMax = aabbMax.y();
    auto consider = [&](const btVector3* v, int part, int index) {
        // How far the box reaches past the triangle's plane, from above or below.
        const btVector3 n = (v[1] - v[0]).cross(v[2] - v[0]);
        const btScalar length = n.length();
        btScalar depth = reach;
        if (length > 0) {
            const btScalar height = n.dot(centre - v[0]) / length;
            const btScalar radius = (std::fabs(n.dot(axes.getColumn(0))) * half.x() +
                                     std::fabs(n.dot(axes.getColumn(1))) * half.y() +
                                     std::fabs(n.dot(axes.getColumn(2))) * half.z()) /
                                    length;
            if (std::fabs(height) - radius > reach) return;  // clear of it across its plane
            depth = radius - height;
        }
        // Triangles beside the footprint rank lower by how far their centre lies off it.
        const btVector3 at = toBox((v[0] + v[1] + v[2]) * btScalar(1.0 / 3.0));
        for (int axis : {across, along})
            depth -= std::max({lo[axis] - at[axis], at[axis] - hi[axis], btScalar(0)});
        const int quarter = (at[across] > middle[across]) | (at[along] > middle[along]) << 1;
        found_.push_back(Candidate{{v[0], v[1], v[2]}, depth, part, index, quarter, false});
    };

    codeRow(startZ, below);
    for (int z = startZ; z < endZ; ++z) {
        codeRow(z + 1, above);
        for (int x = startX; x < endX; ++x) {
            const int i = x - startX;
            const uint8_t c00 = below[i], c10 = below[i + 1], c01 = above[i], c11 = above[i + 1];
            if (c00 & c10 & c01 & c11) continue;
            // Bullet's two triangles of the cell, its vertices and its test of their heights
            // (the second with the whole cell's).
            btVector3 v[3];
            getVertex(x, z, v[0]);
            getVertex(x, z + 1, v[1]);
            getVertex(x + 1, z, v[2]);
            btScalar low = std::min({v[0].y(), v[1].y(), v[2].y()});
            btScalar high = std::max({v[0].y(), v[1].y(), v[2].y()});
            if (!(c00 & c01 & c10) && !(low > upMax || high < upMin)) consider(v, 2 * x, z);
            btVector3 w[3];
            getVertex(x + 1, z, w[0]);
            getVertex(x, z + 1, w[1]);
            getVertex(x + 1, z + 1, w[2]);
            low = std::min(low, w[2].y());
            high = std::max(high, w[2].y());
            if (!(c10 & c01 & c11) && !(low > upMax || high < upMin)) consider(w, 2 * x + 1, z);
        }
        std::swap(below, above);
    }

    const size_t n = found_.size();
    if (budget > 0 && n > static_cast<size_t>(budget)) {
        // The deepest under each quarter, then the deepest of the rest; ties to the first found.
        auto deepest = [&](int quarter) -> Candidate* {
            Candidate* best = nullptr;
            for (Candidate& c : found_)
                if (!c.chosen && (quarter < 0 || c.quarter == quarter) &&
                    (!best || c.depth > best->depth))
                    best = &c;
            return best;
        };
        int left = budget;
        for (int q = 0; q < 4 && left > 0; ++q)
            if (Candidate* c = deepest(q)) c->chosen = true, --left;
        for (; left > 0; --left) deepest(-1)->chosen = true;
    } else {
        for (Candidate& c : found_) c.chosen = true;
    }
    for (Candidate& c : found_)
        if (c.chosen) callback->processTriangle(c.v, c.part, c.index);
}

}  // namespace platform::physics_detail
