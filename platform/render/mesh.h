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

    // Read by nothing but the GPU (terrain chunks): once a real device holds a copy, the CPU
    // copy is dropped (only bounds and triangle count stay). A device without a copy then finds
    // it dropped, says so (wantData) and the owner builds the mesh anew.
    bool gpuOnly = false;

    const MeshData& data() const { return data_; }
    const std::vector<Color>& colors() const { return colors_; }
    // Colours are one per position, or empty for white.
    void setData(MeshData data, std::vector<Color> colors = {});
    // The box around the positions, in the mesh's own space.
    const Bounds& bounds() const { return bounds_; }
    uint32_t triangleCount() const { return triangles_; }
    uint64_t revision() const { return revision_; }

    GpuCopies& gpu() const { return gpu_; }

    // The renderer's side of gpuOnly.
    void dropData() const;
    bool dataDropped() const { return dropped_; }
    void wantData() const { wanted_ = true; }
    bool dataWanted() const { return wanted_; }

private:
    mutable MeshData data_;
    mutable std::vector<Color> colors_;
    Bounds bounds_;
    uint32_t triangles_ = 0;
    mutable bool dropped_ = false, wanted_ = false;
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
