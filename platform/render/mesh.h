#pragma once
// Mesh: geometry the renderer draws, with optional per-vertex colours. Meshes of procedural
// primitives are shared (one per name and size) and live for the whole program; meshes made
// by code (terrain chunks, particle billboards) belong to whoever made them. A mesh copies
// itself to the GPU on first draw and again after every setData().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/color.h"
#include "platform/core/mesh_data.h"
#include "platform/core/object.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/render/render_device.h"

namespace platform {

class Mesh final : public Object {
public:
    static void describe(TypeBuilder<Mesh>& t);

    Mesh() = default;
    explicit Mesh(MeshData data, std::string name = {});
    ~Mesh() override;

    std::string name;
    // Rewritten every frame (particles): the GPU copy is a stream buffer.
    bool dynamic = false;

    const MeshData& data() const { return data_; }
    const std::vector<Color>& colors() const { return colors_; }
    // Colours are one per position, or empty for white.
    void setData(MeshData data, std::vector<Color> colors = {});
    // The box around the positions, in the mesh's own space.
    const Bounds& bounds() const { return bounds_; }
    uint32_t triangleCount() const { return static_cast<uint32_t>(data_.triangleCount()); }
    uint64_t revision() const { return revision_; }

    GpuCopies& gpu() const { return gpu_; }

private:
    MeshData data_;
    std::vector<Color> colors_;
    Bounds bounds_;
    uint64_t revision_ = 1;
    mutable GpuCopies gpu_;
};

// The render module's primitives: the core's (box, sphere, cylinder, cone, plane, wheel,
// roundedBox) and "ring", a torus standing in the XY plane (a checkpoint ring driven through
// along Z) whose outer diameter fills size.x by size.y, its tube size.z thick.
std::optional<MeshData> renderPrimitive(std::string_view name, Vec3 size);
bool isRenderPrimitive(std::string_view name);
// The shared mesh of a primitive; null (with one error logged) for an unknown name or a size
// that is not positive.
const Mesh* primitiveMesh(std::string_view name, Vec3 size);

}  // namespace platform
