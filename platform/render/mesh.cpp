/*
 * Holds mesh geometry with its derived bounds and triangle count, and builds the shared primitive
 * meshes. setData is the one way in for geometry: it refreshes the derived values and raises the
 * revision, by which users notice a change. primitiveMesh looks in its cache by name and size, and
 * on a miss has renderPrimitive make the data, either the ring built here or a core primitive.
 */
#include "platform/render/mesh.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/core/procedural_mesh.h"
#include "platform/core/type_builder.h"

namespace platform {

Mesh::Mesh(MeshData data, std::string meshName) : name(std::move(meshName)) { setData(std::move(data)); }

Mesh::~Mesh() {
    // Each device that holds a copy is asked to destroy its own handle.
    gpu_.releaseAll([](RenderDevice& d, GpuHandle h) { d.destroyMesh(h); });
}

void Mesh::setData(MeshData data, std::vector<Color> colors) {
    data_ = std::move(data);
    colors_ = std::move(colors);
    // Makes colours match positions one to one: with 4 positions, 2 colours gain 2 whites and 6
    // are cut to 4. An empty list stays empty.
    if (!colors_.empty()) colors_.resize(data_.positions.size(), Color::white());
    // Bounds and triangle count are stored rather than worked out on demand, because they must
    // outlive dropData().
    bounds_ = data_.bounds();
    triangles_ = static_cast<uint32_t>(data_.triangleCount());
    // Fresh data ends both the dropped state and any request for a rebuild.
    dropped_ = wanted_ = false;
    ++revision_;
}

// Const because it works on mutable members only; the revision stays, since the geometry itself
// has not changed.
void Mesh::dropData() const {
    data_ = MeshData{};
    colors_ = {};
    dropped_ = true;
}

namespace {

// Sweeps a circle of sides points around segments steps. The defaults give 33 * 13 = 429 vertices
// and 32 * 12 * 2 = 768 triangles.
MeshData ring(Vec3 size, int segments = 32, int sides = 12) {
    MeshData m;
    // A radius, so half the thickness. For size (4, 4, 1) it is 0.5 and the centre line has radius
    // 1.5, which puts the outer edge at 2. A tube thicker than the ring is wide gets a centre line
    // radius of 0 instead of a negative one.
    const float tube = size.z * 0.5f;
    // The ring's centre line, stretched to the outer size minus the tube.
    const float rx = std::max(0.0f, size.x * 0.5f - tube), ry = std::max(0.0f, size.y * 0.5f - tube);
    // Runs one past the last segment, so the seam has its own vertices: same place as the first,
    // but with u = 1 instead of 0. The inner loop does the same for v.
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / segments * 2 * kPi;
        const Vec3 centre{std::cos(a) * rx, std::sin(a) * ry, 0};
        const Vec3 outward = Vec3{std::cos(a), std::sin(a), 0};
        for (int j = 0; j <= sides; ++j) {
            const float b = static_cast<float>(j) / sides * 2 * kPi;
            const Vec3 n = outward * std::cos(b) + Vec3{0, 0, std::sin(b)};
            m.positions.push_back(centre + n * tube);
            m.normals.push_back(n);
            m.uvs.push_back({static_cast<float>(i) / segments, static_cast<float>(j) / sides});
        }
    }
    const uint32_t row = static_cast<uint32_t>(sides + 1);
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            // The corners of one quad, row by row: i = 1, j = 0 with 13 vertices per row gives a =
            // 13, b = 26, c = 27, d = 14.
            const uint32_t a = i * row + j, b = (i + 1) * row + j, c = (i + 1) * row + j + 1, d = i * row + j + 1;
            // Clockwise seen from outside: cross(b - a, c - a) along the outward normal.
            const Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
            const bool outwardFacing = Vec3::dot(Vec3::cross(pb - pa, pc - pa), m.normals[a] + m.normals[c]) > 0;
            if (outwardFacing)
                m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
            else
                m.indices.insert(m.indices.end(), {a, c, b, a, d, c});
        }
    return m;
}

}  // namespace

bool isRenderPrimitive(std::string_view name) { return name == "ring" || mesh::isPrimitiveName(name); }

std::optional<MeshData> renderPrimitive(std::string_view name, Vec3 size) {
    if (name == "ring") {
        // The negated comparison refuses NaN as well as zero and negative sizes; the sum check
        // catches infinity.
        if (!(size.x > 0 && size.y > 0 && size.z > 0) || !std::isfinite(size.x + size.y + size.z)) return std::nullopt;
        return ring(size);
    }
    return mesh::primitive(name, size);
}

const Mesh* primitiveMesh(std::string_view name, Vec3 size) {
    struct Key {
        std::string name;
        float x, y, z;
        // Orders by name, then x, y and z. Sizes are compared exactly, so even a tiny difference
        // makes a separate mesh that is kept for good; a size that changes every frame would keep
        // adding meshes.
        bool operator<(const Key& o) const {
            if (name != o.name) return name < o.name;
            if (x != o.x) return x < o.x;
            if (y != o.y) return y < o.y;
            return z < o.z;
        }
    };
    static std::map<Key, std::unique_ptr<Mesh>> cache;
    static std::set<Key> refused;
    const Key key{std::string(name), size.x, size.y, size.z};
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    std::optional<MeshData> data = renderPrimitive(name, size);
    if (!data) {
        // The insert succeeds only the first time, which limits the error to one per name and size
        // even when a renderer asks every frame.
        if (refused.insert(key).second) {
            std::ostringstream s;
            s << "no primitive '" << name << "' of size (" << size.x << ", " << size.y << ", " << size.z << ")";
            log::error(s.str());
        }
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>(std::move(*data), std::string(name));
    const Mesh* raw = mesh.get();
    cache.emplace(key, std::move(mesh));
    return raw;
}

void Mesh::describe(TypeBuilder<Mesh>& t) {
    t.field("name", &Mesh::name)
        .property<int>("vertexCount", [](const Mesh& m) { return static_cast<int>(m.data().vertexCount()); })
        .property<int>("triangleCount", [](const Mesh& m) { return static_cast<int>(m.triangleCount()); });
}

}  // namespace platform
