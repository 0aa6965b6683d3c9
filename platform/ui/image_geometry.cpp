#include "platform/ui/image_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"

namespace platform {

Vec2 uvAt(const Rect& rect, const Vec4& uv, Vec2 point) {
    const float fx = rect.width != 0 ? (point.x - rect.x) / rect.width : 0;
    const float fy = rect.height != 0 ? (point.y - rect.y) / rect.height : 0;
    // The rect's bottom shows the texture's bottom row (v1).
    return {uv.x + (uv.z - uv.x) * fx, uv.w - (uv.w - uv.y) * fy};
}

namespace {

void triangle(const Rect& rect, const Vec4& uv, Vec2 a, Vec2 b, Vec2 c, std::vector<LocalVertex>& out) {
    out.push_back({a, uvAt(rect, uv, a)});
    out.push_back({b, uvAt(rect, uv, b)});
    out.push_back({c, uvAt(rect, uv, c)});
}

void quadWithUv(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, std::vector<LocalVertex>& out) {
    // uvLo is the texture coordinate at the local minimum corner (bottom-left).
    const LocalVertex bl{lo, uvLo}, tl{{lo.x, hi.y}, {uvLo.x, uvHi.y}}, tr{hi, uvHi}, br{{hi.x, lo.y}, {uvHi.x, uvLo.y}};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

}  // namespace

void addQuad(const Rect& rect, const Vec4& uv, std::vector<LocalVertex>& out) {
    quadWithUv(rect.min(), rect.max(), uvAt(rect, uv, rect.min()), uvAt(rect, uv, rect.max()), out);
}

void addSliced(const Rect& rect, const Vec4& uv, const Vec4& border, const Vec4& uvBorder, bool fillCenter,
               std::vector<LocalVertex>& out) {
    float l = border.x, b = border.y, r = border.z, t = border.w;
    if (l + r > rect.width && l + r > 0) {
        const float k = rect.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > rect.height && b + t > 0) {
        const float k = rect.height / (b + t);
        b *= k;
        t *= k;
    }
    const float du = uv.z - uv.x, dv = uv.w - uv.y;
    const float xs[4] = {rect.x, rect.x + l, rect.x + rect.width - r, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b, rect.y + rect.height - t, rect.y + rect.height};
    const float us[4] = {uv.x, uv.x + uvBorder.x * du, uv.z - uvBorder.z * du, uv.z};
    // Local y up, v down: the bottom border sits at the texture's bottom.
    const float vs[4] = {uv.w, uv.w - uvBorder.y * dv, uv.y + uvBorder.w * dv, uv.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            quadWithUv({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}, out);
        }
}

void addFilled(const Rect& rect, const Vec4& uv, FillMethod method, int origin, float amount, bool clockwise,
               std::vector<LocalVertex>& out) {
    amount = std::isfinite(amount) ? clamp01(amount) : 0.0f;
    if (amount <= 0) return;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Vec2 lo = rect.min(), hi = rect.max();
        const bool horizontal = method == FillMethod::Horizontal;
        const int axis = horizontal ? 0 : 1;
        const float extent = horizontal ? rect.width : rect.height;
        if (origin == 1)
            lo[axis] = hi[axis] - extent * amount;  // from the right, or from the top
        else
            hi[axis] = lo[axis] + extent * amount;
        quadWithUv(lo, hi, uvAt(rect, uv, lo), uvAt(rect, uv, hi), out);
        return;
    }

    // Radial: a fan from the centre through the boundary point where the sweep starts, the
    // corners it passes and the point where it ends. Angles in the normalized square.
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 360.0f;
    const Vec2 c = rect.center();
    const Vec2 half = rect.size() * 0.5f;
    auto boundary = [&](float degrees) {
        const float a = degrees * kDeg2Rad;
        Vec2 d{std::cos(a), std::sin(a)};
        d = d / std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{c.x + d.x * half.x, c.y + d.y * half.y};
    };
    std::vector<Vec2> rim{boundary(start)};
    // Every origin lies midway between two corners, so corners come at 45° and every 90° on.
    for (float t = 45; t < sweep; t += 90) rim.push_back(boundary(start + dir * t));
    rim.push_back(boundary(start + dir * sweep));
    for (size_t k = 0; k + 1 < rim.size(); ++k) triangle(rect, uv, c, rim[k], rim[k + 1], out);
}

}  // namespace platform
