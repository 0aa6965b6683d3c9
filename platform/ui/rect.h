#pragma once
// Rect: an axis-aligned rectangle given by its minimum corner and its size. Affine2: a 2D
// affine map, what UI layout composes from anchors, pivots, positions, rotations and scales.

#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/vec2.h"

namespace platform {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    // Corners may be given in either order.
    static constexpr Rect fromMinMax(Vec2 a, Vec2 b) {
        const Vec2 lo = Vec2::min(a, b), hi = Vec2::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The point at normalized coordinates (0, 0) = min, (1, 1) = max.
    constexpr Vec2 pointAt(Vec2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }

    // The boundary counts as inside, so rectangles that only touch both claim the edge; a
    // rectangle with a negative size contains nothing.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool empty() const { return !(width > 0 && height > 0); }

    // The overlap; zero-sized at the nearest point when the two do not overlap.
    constexpr Rect intersection(const Rect& o) const {
        const float x0 = maxOf(x, o.x), y0 = maxOf(y, o.y);
        const float x1 = maxOf(x0, minOf(x + width, o.x + o.width));
        const float y1 = maxOf(y0, minOf(y + height, o.y + o.height));
        return {x0, y0, x1 - x0, y1 - y0};
    }

private:
    static constexpr float minOf(float a, float b) { return a < b ? a : b; }
    static constexpr float maxOf(float a, float b) { return a > b ? a : b; }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// x' = a x + c y + tx,  y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2 identity() { return {}; }
    static constexpr Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise in a y-up space.
    static Affine2 rotation(float degrees) {
        const float r = degrees * kDeg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 applyLinear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float determinant() const { return a * d - b * c; }
    // A singular map (an element scaled to zero) inverts to the zero map, so points mapped back
    // through it land on the origin instead of at infinity.
    constexpr Affine2 inverse() const {
        const float det = determinant();
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float id = 1.0f / det;
        const float ia = d * id, ib = -b * id, ic = -c * id, idd = a * id;
        return {ia, ib, ic, idd, -(ia * tx + ic * ty), -(ib * tx + idd * ty)};
    }
    // Maps rectangles to rectangles: no rotation or shear.
    constexpr bool axisAligned() const { return b == 0 && c == 0; }
};

// (m * n).apply(p) == m.apply(n.apply(p)).
constexpr Affine2 operator*(const Affine2& m, const Affine2& n) {
    return {m.a * n.a + m.c * n.b,         m.b * n.a + m.d * n.b,         m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d,         m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

}  // namespace platform
