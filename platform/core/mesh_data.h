#pragma once
// MeshData: triangle geometry shared by the render and physics modules (procedural meshes now,
// model files later). Triangles are wound so that cross(b - a, c - a) points out of the surface:
// clockwise when seen from outside, in this left-handed world.

#include <cstdint>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/vec2.h"
#include "platform/core/vec3.h"

namespace platform {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position (empty when unknown)
    std::vector<Vec2> uvs;      // one per position (empty when unknown)
    std::vector<uint32_t> indices;  // three per triangle

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return positions.empty() || indices.empty(); }

    // The box around every position; a zero box at the origin when there are none.
    Bounds bounds() const {
        if (positions.empty()) return {};
        Bounds b{positions.front(), Vec3::zero()};
        for (const Vec3& p : positions) b.encapsulate(p);
        return b;
    }
};

}  // namespace platform
