#pragma once
// Axis-aligned box stored as centre and half-size. Containment and intersection include the
// boundary, so boxes that only touch do intersect.

#include "platform/core/vec3.h"

namespace platform {

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size; never negative

    // Corners may be given in either order.
    static constexpr Bounds fromMinMax(Vec3 a, Vec3 b) {
        const Vec3 lo = Vec3::min(a, b);
        const Vec3 hi = Vec3::max(a, b);
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }

    constexpr Vec3 size() const { return extents * 2.0f; }
    constexpr Vec3 min() const { return center - extents; }
    constexpr Vec3 max() const { return center + extents; }

    // Grows the box just enough to include the point. A zero-size box at the first point is the
    // usual start; a default Bounds already contains the origin.
    constexpr void encapsulate(Vec3 point) {
        *this = fromMinMax(Vec3::min(min(), point), Vec3::max(max(), point));
    }
    constexpr void encapsulate(const Bounds& other) {
        *this = fromMinMax(Vec3::min(min(), other.min()), Vec3::max(max(), other.max()));
    }

    constexpr bool contains(Vec3 p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    constexpr bool intersects(const Bounds& o) const {
        const Vec3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
               hi.z >= olo.z;
    }
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
constexpr bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

}  // namespace platform
