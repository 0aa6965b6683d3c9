/*
 * Generates primitive meshes by adding vertices and triangles to a Builder, whose MeshData is then
 * moved out. Callers pass an outward direction with the faces, and the Builder fixes the winding
 * from it, so vertex order within a face need not be worked out per side. Lookup by name builds
 * most curved shapes at unit size and stretches them, while boxes and planes are built at their
 * final size.
 */
#include "platform/core/procedural_mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::mesh {

namespace {

class Builder {
public:
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<uint32_t>(m.positions.size() - 1);
    }
    // Winds the triangle so its face points along `outward`; degenerate ones (at a pole, or a
    // zero-width band) are dropped.
    void triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
        const Vec3& pa = m.positions[a];
        const Vec3 n = cross(m.positions[b] - pa, m.positions[c] - pa);
        // The cross product's length is twice the area, so this drops triangles whose cross
        // product is shorter than 1e-7. Their vertices stay in the mesh, unreferenced.
        if (n.sqrMagnitude() < 1e-14f) return;
        if (dot(n, outward) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Four vertices in order round the quad (either way round).
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
        triangle(a, b, c, outward);
        triangle(a, c, d, outward);
    }
    // Faces of curved surfaces point away from a point or an axis; the caller gives the point
    // nearest the triangle's centroid on that axis.
    Vec3 centroid(uint32_t a, uint32_t b, uint32_t c) const {
        return (m.positions[a] + m.positions[b] + m.positions[c]) / 3.0f;
    }
    // Each half gets its own outward direction, from the axis point to that half's centroid. As in
    // quad(), the split runs along the a-c diagonal.
    void quadAway(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 (*axisPoint)(Vec3)) {
        const Vec3 ca = centroid(a, b, c);
        triangle(a, b, c, ca - axisPoint(ca));
        const Vec3 cb = centroid(a, c, d);
        triangle(a, c, d, cb - axisPoint(cb));
    }

    MeshData m;
};

Vec3 origin(Vec3) { return Vec3::zero(); }
Vec3 onYAxis(Vec3 p) { return {0, p.y, 0}; }

Vec3 axis(int i) {
    Vec3 v;
    v[i] = 1;
    return v;
}

// Expects positive factors, since the normals are divided by them. With s = (2, 1, 1), a normal of
// (0.707, 0.707, 0) becomes (0.354, 0.707, 0) and normalises to (0.447, 0.894, 0), tilting away
// from the stretched axis.
MeshData scaled(MeshData m, Vec3 s) {
    for (Vec3& p : m.positions) p = scale(p, s);
    // Normals take the inverse scale; positive scales keep the winding.
    for (Vec3& n : m.normals) n = Vec3{n.x / s.x, n.y / s.y, n.z / s.z}.normalized();
    return m;
}

// NaN fails the comparisons, and an infinite side makes the sum non-finite.
bool positive(Vec3 s) { return s.x > 0 && s.y > 0 && s.z > 0 && std::isfinite(s.x + s.y + s.z); }

}  // namespace

MeshData box(Vec3 size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    // Every face has its own four vertices, 24 in all, so normals stay flat across the edges. For
    // size (2, 4, 6), i = 1 and s = 1, the centre is (0, 2, 0), u is (0, 0, 3), v is (1, 0, 0) and
    // the first corner is (-1, 2, -3).
    for (int i = 0; i < 3; ++i) {
        for (float s : {1.0f, -1.0f}) {
            // Only the normal and centre flip with s. The corners then run the other way round as
            // seen from outside, which triangle() corrects.
            const Vec3 n = axis(i) * s;
            const Vec3 c = n * h[i];
            const Vec3 u = axis((i + 1) % 3) * h[(i + 1) % 3];
            const Vec3 v = axis((i + 2) % 3) * h[(i + 2) % 3];
            const uint32_t k0 = b.vertex(c - u - v, n, {0, 0});
            const uint32_t k1 = b.vertex(c + u - v, n, {1, 0});
            const uint32_t k2 = b.vertex(c + u + v, n, {1, 1});
            const uint32_t k3 = b.vertex(c - u + v, n, {0, 1});
            b.quad(k0, k1, k2, k3, n);
        }
    }
    // A member of a local is not moved implicitly on return; without std::move the vectors would
    // be copied.
    return std::move(b.m);
}

MeshData cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float hh = height * 0.5f;
    // Side: a ring at each end, the seam duplicated so the UVs wrap.
    const uint32_t side = static_cast<uint32_t>(b.m.positions.size());
    for (int j = 0; j <= segments; ++j) {
        const float t = static_cast<float>(j) / segments;
        const float a = t * 2.0f * kPi;
        const Vec3 n{std::cos(a), 0, std::sin(a)};
        b.vertex(n * radius + Vec3{0, -hh, 0}, n, {t, 0});
        b.vertex(n * radius + Vec3{0, hh, 0}, n, {t, 1});
    }
    for (int j = 0; j < segments; ++j) {
        // Vertices alternate bottom, top, so k and k + 1 are one column and k + 2 and k + 3 the
        // next. The loop above makes segments + 1 columns, so the last quad needs no wrap.
        const uint32_t k = side + 2 * j;
        b.quadAway(k, k + 2, k + 3, k + 1, onYAxis);
    }
    // Caps.
    for (float s : {1.0f, -1.0f}) {
        // Caps have their own rim vertices because their normals differ from the side's. Their UVs
        // are a flat projection with no seam, so the rim has exactly `segments` vertices and the
        // last triangle wraps by modulo.
        const Vec3 n{0, s, 0};
        const uint32_t centre = b.vertex(n * hh, n, {0.5f, 0.5f});
        const uint32_t rim = static_cast<uint32_t>(b.m.positions.size());
        for (int j = 0; j < segments; ++j) {
            const float a = static_cast<float>(j) / segments * 2.0f * kPi;
            const float c = std::cos(a), sn = std::sin(a);
            b.vertex({c * radius, s * hh, sn * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
        }
        for (int j = 0; j < segments; ++j)
            b.triangle(centre, rim + j, rim + (j + 1) % segments, n);
    }
    return std::move(b.m);
}

MeshData sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    for (int i = 0; i <= rings; ++i) {
        // Theta runs from 0 at the top pole to pi at the bottom, so v goes from 1 down to 0. Each
        // row has one extra vertex, at the same place as its first but with u = 1.
        const float theta = static_cast<float>(i) / rings * kPi;
        for (int j = 0; j <= segments; ++j) {
            const float phi = static_cast<float>(j) / segments * 2.0f * kPi;
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            b.vertex(n * radius, n, {static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / rings});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // With 24 segments a row holds 25 vertices, so i = 2, j = 3 gives k = 53, with 78
            // directly below. In the top row k and k + 1 coincide at the pole, so the first half
            // of each quad is dropped.
            const uint32_t k = i * row + j;
            b.quadAway(k, k + 1, k + row + 1, k + row, origin);
        }
    return std::move(b.m);
}

MeshData cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float hh = height * 0.5f;
    // Side: one apex vertex per segment so each carries the normal of its own slope.
    for (int j = 0; j < segments; ++j) {
        const float t0 = static_cast<float>(j) / segments, t1 = static_cast<float>(j + 1) / segments;
        const float a0 = t0 * 2.0f * kPi, a1 = t1 * 2.0f * kPi, am = (a0 + a1) * 0.5f;
        // This is perpendicular to the slanted edge (-radius * cos a, height, -radius * sin a), as
        // the two products cancel. For radius 3 and height 4 at angle 0 it is (0.8, 0.6, 0). The
        // base corners use their own angles, so neighbouring segments agree there and shade
        // smoothly.
        auto slope = [&](float a) { return Vec3{height * std::cos(a), radius, height * std::sin(a)}.normalized(); };
        const uint32_t k0 = b.vertex({radius * std::cos(a0), -hh, radius * std::sin(a0)}, slope(a0), {t0, 0});
        const uint32_t k1 = b.vertex({radius * std::cos(a1), -hh, radius * std::sin(a1)}, slope(a1), {t1, 0});
        const uint32_t apex = b.vertex({0, hh, 0}, slope(am), {(t0 + t1) * 0.5f, 1});
        const Vec3 c = b.centroid(k0, k1, apex);
        b.triangle(k0, k1, apex, c - onYAxis(c));
    }
    const Vec3 down{0, -1, 0};
    const uint32_t centre = b.vertex({0, -hh, 0}, down, {0.5f, 0.5f});
    const uint32_t rim = static_cast<uint32_t>(b.m.positions.size());
    for (int j = 0; j < segments; ++j) {
        const float a = static_cast<float>(j) / segments * 2.0f * kPi;
        const float c = std::cos(a), s = std::sin(a);
        b.vertex({c * radius, -hh, s * radius}, down, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int j = 0; j < segments; ++j) b.triangle(centre, rim + j, rim + (j + 1) % segments, down);
    return std::move(b.m);
}

MeshData plane(float width, float depth) {
    Builder b;
    const float hx = width * 0.5f, hz = depth * 0.5f;
    const Vec3 up{0, 1, 0};
    // Taken in this order the corners face -Y, so triangle() swaps two indices of each half to
    // face +Y.
    const uint32_t k0 = b.vertex({-hx, 0, -hz}, up, {0, 0});
    const uint32_t k1 = b.vertex({hx, 0, -hz}, up, {1, 0});
    const uint32_t k2 = b.vertex({hx, 0, hz}, up, {1, 1});
    const uint32_t k3 = b.vertex({-hx, 0, hz}, up, {0, 1});
    b.quad(k0, k1, k2, k3, up);
    return std::move(b.m);
}

// The width goes in as the cylinder's height, so the cap centre (0, width / 2, 0) ends up at
// (width / 2, 0, 0).
MeshData wheel(float radius, float width, int segments) {
    MeshData m = cylinder(radius, width, segments);
    // A quarter turn about Z takes the cylinder's Y axis onto X; a rotation keeps the winding.
    auto turn = [](Vec3 v) { return Vec3{v.y, -v.x, v.z}; };
    for (Vec3& p : m.positions) p = turn(p);
    for (Vec3& n : m.normals) n = turn(n);
    return m;
}

MeshData roundedBox(Vec3 size, float radius, int cornerSegments) {
    const Vec3 h = size * 0.5f;
    radius = std::min({radius, h.x, h.y, h.z});
    // Written as a negation so that a NaN radius also falls back to the plain box, like zero and
    // negative ones.
    if (!(radius > 0)) return box(size);
    cornerSegments = std::max(cornerSegments, 1);
    // Each face is a grid whose lines are packed into the rounded bands at its edges; every grid
    // point is pushed onto the rounded surface from the inner box.
    auto samples = [&](float half) {
        // Gives 2 * (cornerSegments + 1) positions from -half to half, spaced by cosine so the arc
        // is cut into equal angles. For half 1, radius 0.2 and two segments: -1, -0.941, -0.8,
        // 0.8, 0.941, 1. When the radius equals half, the two middle values meet and that band is
        // dropped as degenerate.
        std::vector<float> s;
        const float inner = half - radius;
        for (int k = 0; k <= cornerSegments; ++k)
            s.push_back(-inner - radius * std::cos(0.5f * kPi * k / cornerSegments));
        for (int k = cornerSegments; k >= 0; --k)
            s.push_back(inner + radius * std::cos(0.5f * kPi * k / cornerSegments));
        return s;
    };
    const Vec3 inner = h - Vec3::one() * radius;
    Builder b;
    for (int i = 0; i < 3; ++i) {
        const int iu = (i + 1) % 3, iv = (i + 2) % 3;
        const std::vector<float> su = samples(h[iu]), sv = samples(h[iv]);
        for (float s : {1.0f, -1.0f}) {
            const Vec3 faceNormal = axis(i) * s;
            const uint32_t first = static_cast<uint32_t>(b.m.positions.size());
            for (size_t a = 0; a < su.size(); ++a)
                for (size_t c = 0; c < sv.size(); ++c) {
                    Vec3 p;
                    p[i] = s * h[i];
                    p[iu] = su[a];
                    p[iv] = sv[c];
                    // The nearest point of the inner box. Over the flat part it differs from p
                    // only along the face axis, which gives the face normal; at a corner the
                    // difference is (radius, radius, radius) up to signs, which gives the
                    // diagonal. Adjoining faces compute the same points along their shared edge,
                    // so the surface closes.
                    const Vec3 core{clamp(p.x, -inner.x, inner.x), clamp(p.y, -inner.y, inner.y),
                                    clamp(p.z, -inner.z, inner.z)};
                    Vec3 n = (p - core).normalized();
                    // A radius too short to normalise yields a zero vector, and the face normal
                    // stands in for it.
                    if (n == Vec3::zero()) n = faceNormal;
                    const Vec2 uv{(su[a] + h[iu]) / size[iu], (sv[c] + h[iv]) / size[iv]};
                    b.vertex(core + n * radius, n, uv);
                }
            const uint32_t row = static_cast<uint32_t>(sv.size());
            for (uint32_t a = 0; a + 1 < su.size(); ++a)
                for (uint32_t c = 0; c + 1 < row; ++c) {
                    const uint32_t k = first + a * row + c;
                    // One outward direction serves the whole patch, because even at a corner the
                    // surface normal has a component of about 0.577 along the face normal.
                    b.quad(k, k + row, k + row + 1, k + 1, faceNormal);
                }
        }
    }
    return std::move(b.m);
}

// This list must match the names handled in primitive(), since neither function consults the
// other.
bool isPrimitiveName(std::string_view name) {
    for (std::string_view n : {"box", "sphere", "cylinder", "cone", "plane", "wheel", "roundedBox"})
        if (n == name) return true;
    return false;
}

std::optional<MeshData> primitive(std::string_view name, Vec3 size) {
    // Handled before the positive() test because size.y is not used for a plane and may be 0.
    if (name == "plane") {
        if (!(size.x > 0 && size.z > 0)) return std::nullopt;
        return plane(size.x, size.z);
    }
    if (!positive(size)) return std::nullopt;
    if (name == "box") return box(size);
    // A radius of 0.5 gives a unit diameter, so the scale factors are the final extents. The
    // default segment and ring counts are multiples of four, which puts vertices on the axes and
    // lets the shape reach the sides of the box.
    if (name == "sphere") return scaled(sphere(0.5f), size);
    if (name == "cylinder") return scaled(cylinder(0.5f, 1.0f), size);
    if (name == "cone") return scaled(cone(0.5f, 1.0f), size);
    if (name == "wheel") return scaled(wheel(0.5f, 1.0f), size);
    // Built at full size, because stretching would turn the round corners elliptical. The radius
    // is 15% of the smallest side: 0.15 for size (2, 1, 4).
    if (name == "roundedBox") return roundedBox(size, 0.15f * std::min({size.x, size.y, size.z}));
    return std::nullopt;
}

}  // namespace platform::mesh
