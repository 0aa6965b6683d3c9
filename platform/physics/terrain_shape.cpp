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
int outside(const btVector3& p, const btVector3& lo, const btVector3& hi) {
    return (p.x() < lo.x()) | (p.x() > hi.x()) << 1 | (p.y() < lo.y()) << 2 |
           (p.y() > hi.y()) << 3 | (p.z() < lo.z()) << 4 | (p.z() > hi.z()) << 5;
}

}  // namespace

TerrainShape::TerrainShape(int columns, int rows, const float* heights, float minHeight,
                           float maxHeight)
    : btHeightfieldTerrainShape(columns, rows, heights, minHeight, maxHeight, 1, false) {
    // Height ranges of 16 x 16 cell chunks: long rays skip the chunks they pass above or below.
    // The heights never change under a built shape (an edited terrain builds a new one).
    buildAccelerator();
}

void TerrainShape::handOver(btTriangleCallback* callback, int x, int z, bool second) const {
    btVector3 v[3];
    if (second) {
        getVertex(x + 1, z, v[0]);
        getVertex(x, z + 1, v[1]);
        getVertex(x + 1, z + 1, v[2]);
    } else {
        getVertex(x, z, v[0]);
        getVertex(x, z + 1, v[1]);
        getVertex(x + 1, z, v[2]);
    }
    callback->processTriangle(v, 2 * x + second, z);
}

void TerrainShape::trianglesNear(btTriangleCallback* callback, const btVector3& aabbMin,
                                 const btVector3& aabbMax, const btTransform& boxInShape,
                                 const btVector3& lo, const btVector3& hi, btScalar reach,
                                 int budget) const {
    // The cells processAllTriangles walks (the box in grid units, rounded, one more each side),
    // less those farther than reach off the box's bounds.
    const btVector3 inverse(1.f / m_localScaling[0], 1.f / m_localScaling[1],
                            1.f / m_localScaling[2]);
    btVector3 gridMin = aabbMin * inverse + m_localOrigin;
    btVector3 gridMax = aabbMax * inverse + m_localOrigin;
    gridMin.setMax(m_localAabbMin);
    gridMin.setMin(m_localAabbMax);
    gridMax.setMax(m_localAabbMin);
    gridMax.setMin(m_localAabbMax);
    const btVector3 nearMin = (aabbMin - btVector3(reach, reach, reach)) * inverse + m_localOrigin;
    const btVector3 nearMax = (aabbMax + btVector3(reach, reach, reach)) * inverse + m_localOrigin;
    auto first = [](btScalar v) { return static_cast<int>(std::floor(v)); };
    auto last = [](btScalar v) { return static_cast<int>(std::ceil(v)); };
    const int startX = std::max({0, quantized(gridMin.x()) - 1, first(nearMin.x())});
    const int endX =
        std::min({m_heightStickWidth - 1, quantized(gridMax.x()) + 1, last(nearMax.x())});
    const int startZ = std::max({0, quantized(gridMin.z()) - 1, first(nearMin.z())});
    const int endZ =
        std::min({m_heightStickLength - 1, quantized(gridMax.z()) + 1, last(nearMax.z())});
    if (startX >= endX || startZ >= endZ) return;

    // Grid points in the box's frame, row by row: the vertex of (x, z) is (x - w / 2, h - o, z -
    // l / 2) scaled, and the frame change is linear in x, z and h.
    const btTransform toBox = boxInShape.inverse();
    const btMatrix3x3& r = toBox.getBasis();
    const btVector3 stepX = r.getColumn(0) * m_localScaling.x();
    const btVector3 stepZ = r.getColumn(2) * m_localScaling.z();
    const btVector3 stepH = r.getColumn(1) * m_localScaling.y();
    const btVector3 origin =
        toBox(btVector3(-m_width / 2, -m_localOrigin.getY(), -m_length / 2) * m_localScaling);
    const btVector3 near(reach, reach, reach);
    const btVector3 boxLo = lo - near, boxHi = hi + near;
    const int span = endX - startX + 1;
    rows_.resize(2 * static_cast<size_t>(span));
    codes_.resize(2 * static_cast<size_t>(span));
    btVector3* below = rows_.data();
    btVector3* above = below + span;
    int* belowCodes = codes_.data();
    int* aboveCodes = belowCodes + span;
    auto placeRow = [&](int z, btVector3* out, int* codes) {
        const float* h = m_heightfieldDataFloat + z * m_heightStickWidth;
        const btVector3 row = origin + stepZ * btScalar(z);
        for (int x = startX; x <= endX; ++x) {
            btVector3& p = out[x - startX];
            p = row + stepX * btScalar(x) + stepH * h[x];
            codes[x - startX] = outside(p, boxLo, boxHi);
        }
    };
    // Bullet's test of a triangle's heights against the box's, on its exact vertex heights.
    const btScalar upMin = aabbMin.y(), upMax = aabbMax.y();
    auto height = [&](int x, int z) {
        return (m_heightfieldDataFloat[z * m_heightStickWidth + x] - m_localOrigin.getY()) *
               m_localScaling.getY();
    };

    // The footprint's quarters are split along the two box axes that lie flattest.
    const btVector3 up = boxInShape.getBasis().getRow(1).absolute();
    const int steep = up.x() >= up.y() ? (up.x() >= up.z() ? 0 : 2) : (up.y() >= up.z() ? 1 : 2);
    const int across = steep == 0 ? 1 : 0, along = steep == 2 ? 1 : 2;
    const btVector3 middle = btScalar(0.5) * (lo + hi);
    const btVector3 half = (btScalar(0.5) * (hi - lo)).absolute() + btVector3(1e-4f, 1e-4f, 1e-4f);

    // With a budget, a triangle that cannot rank among the chosen is dropped before its plane is
    // worked out: the budget's deepest so far and each quarter's best bound what it must beat.
    found_.clear();
    int kept = 0;  // depths in deepest_, deepest first
    deepest_.resize(static_cast<size_t>(std::max(budget, 0)));
    btScalar bestOf[4] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
    const btScalar third = btScalar(1.0 / 3.0);
    auto consider = [&](const btVector3& a, const btVector3& b, const btVector3& c, int x, int z,
                        bool second) __attribute__((always_inline)) {
        // How deep the triangle reaches into the box (in the box's frame, where the box is
        // lo..hi), as the least overlap along the box's axes and the triangle's normal: clear of
        // it when negative.
        btScalar depth = BT_LARGE_FLOAT;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar low = btMin(btMin(a[axis], b[axis]), c[axis]);
            const btScalar high = btMax(btMax(a[axis], b[axis]), c[axis]);
            depth = btMin(depth, btMin(hi[axis] - low, high - lo[axis]));
        }
        // Its quarter of the footprint and how far out in it (0 at the middle, 1 at the edge);
        // one whose centre lies off the footprint ranks lower by how far off.
        const btScalar atAcross = (a[across] + b[across] + c[across]) * third;
        const btScalar atAlong = (a[along] + b[along] + c[along]) * third;
        const int quarter = (atAcross > middle[across]) | (atAlong > middle[along]) << 1;
        const btScalar beyondAcross = std::fabs(atAcross - middle[across]) - half[across];
        const btScalar beyondAlong = std::fabs(atAlong - middle[along]) - half[along];
        const btScalar off = btMax(btScalar(0), beyondAcross) + btMax(btScalar(0), beyondAlong);
        const btScalar out =
            btScalar(0.5) * (btMin(btScalar(1), btScalar(1) + beyondAcross / half[across]) +
                             btMin(btScalar(1), btScalar(1) + beyondAlong / half[along]));
        Candidate found{depth - off, out, x, z, second, quarter, false};
        if (kept == budget && kept > 0 && found.depth < deepest_[kept - 1] &&
            found.corner() <= bestOf[quarter])
            return;
        const btVector3 n = (b - a).cross(c - a);
        const btScalar length = n.length();
        if (length > 0) {
            const btScalar over = std::fabs(n.dot(middle - a)) / length;
            const btScalar radius = (std::fabs(n.x()) * half.x() + std::fabs(n.y()) * half.y() +
                                     std::fabs(n.z()) * half.z()) /
                                    length;
            if (over - radius > reach) return;  // clear of it across its plane
            found.depth = btMin(depth, radius - over) - off;
        }
        found_.push_back(found);
        bestOf[quarter] = btMax(bestOf[quarter], found.corner());
        if (budget > 0 && (kept < budget || found.depth > deepest_[kept - 1])) {
            int k = kept < budget ? kept++ : kept - 1;
            for (; k > 0 && deepest_[k - 1] < found.depth; --k) deepest_[k] = deepest_[k - 1];
            deepest_[k] = found.depth;
        }
    };

    placeRow(startZ, below, belowCodes);
    for (int z = startZ; z < endZ; ++z) {
        placeRow(z + 1, above, aboveCodes);
        for (int x = startX; x < endX; ++x) {
            const int i = x - startX;
            const btVector3 &p00 = below[i], &p10 = below[i + 1], &p01 = above[i],
                            &p11 = above[i + 1];
            const int c00 = belowCodes[i], c10 = belowCodes[i + 1], c01 = aboveCodes[i],
                      c11 = aboveCodes[i + 1];
            if (c00 & c10 & c01 & c11) continue;
            // Bullet tests the first triangle's heights, and the second with the whole cell's.
            const btScalar h00 = height(x, z), h01 = height(x, z + 1), h10 = height(x + 1, z);
            const btScalar h11 = height(x + 1, z + 1);
            btScalar low = std::min({h00, h01, h10}), high = std::max({h00, h01, h10});
            if (!(c00 & c01 & c10) && !(low > upMax || high < upMin))
                consider(p00, p01, p10, x, z, false);
            low = std::min(low, h11);
            high = std::max(high, h11);
            if (!(c10 & c01 & c11) && !(low > upMax || high < upMin))
                consider(p10, p01, p11, x, z, true);
        }
        std::swap(below, above);
        std::swap(belowCodes, aboveCodes);
    }

    if (budget > 0 && found_.size() > static_cast<size_t>(budget)) {
        // Under each quarter the deepest, the outermost of those alike (as a manifold keeps the
        // points that span most); then the deepest of the rest. Ties go to the first found.
        Candidate* best[4] = {};
        for (Candidate& c : found_)
            if (!best[c.quarter] || c.corner() > best[c.quarter]->corner()) best[c.quarter] = &c;
        int left = budget;
        for (Candidate* c : best)
            if (c && left > 0) c->chosen = true, --left;
        for (; left > 0; --left) {
            Candidate* next = nullptr;
            for (Candidate& c : found_)
                if (!c.chosen && (!next || c.depth > next->depth)) next = &c;
            next->chosen = true;
        }
    } else {
        for (Candidate& c : found_) c.chosen = true;
    }
    for (const Candidate& c : found_)
        if (c.chosen) handOver(callback, c.x, c.z, c.second);
}

}  // namespace platform::physics_detail
