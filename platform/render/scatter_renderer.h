#pragma once
// ScatterRenderer: draws many copies of one Model (trees, rocks, fence posts) from one object.
//
//   {"type": "ScatterRenderer", "fields": {"model": "model:models/tree.json",
//    "lodModel": "model:models/tree_far.json", "lodDistance": 80, "cellSize": 64,
//    "instances": [{"position": [x, y, z], "yaw": 30, "scale": 1.1}, ...]}}
//
// Instances are placed in the object's space (see ScatterInstance) and grouped into square
// cells of `cellSize` metres over the object's X and Z. A cell is culled as a whole (the view,
// and `cullDistance`), and draws `model` while its nearest point lies within `lodDistance` of
// the camera, `lodModel` beyond it (nothing when there is none). `cullDistance` 0 means the
// active RenderSettings' fog (see RenderSettings::visibleDistance) when fog is on, else the
// camera's far plane. Parts use the renderer's own material slots first (Renderer::materials,
// left empty by default), then their model's; the far model always uses its own.
//
// How copies are drawn: every mesh draw of the device is instanced (the GLES device streams the
// pass's instance matrices into one buffer and calls glDrawElementsInstanced), and the render
// system merges items of one mesh and material into one draw. So a cell hands over, per model
// part, one item carrying the ready-made world matrices of its copies; the draws of a frame are
// one per part and material whatever the number of copies, and nothing per copy is built or
// kept on the GPU. Merging a cell into one static mesh per material would cost a full vertex
// copy per instance (several kB for a tree) on the CPU and the GPU; the matrices cost 64 bytes
// per instance and part: 1.6 MB for 5,000 of the game's four-part trees with a one-part far
// model (bench_scatter).
//
// The cells are built on first use and again when the fields change: writes by name do it; after
// changing them from C++ call fieldsChanged(). A moved object is noticed by itself.
// Bad values are reported once per renderer, naming the object: no model (nothing is drawn), a
// cellSize that is not positive (64 is used), instances whose scale is not positive (left out).

#include <cstdint>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/mat4.h"
#include "platform/core/once_log.h"
#include "platform/core/ref.h"
#include "platform/core/scatter_instance.h"
#include "platform/core/scatter_source.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/render/renderer.h"

namespace platform {

class Camera;
class Model;

class ScatterRenderer : public Renderer, public ScatterSource {
public:
    static void describe(TypeBuilder<ScatterRenderer>& t);

    static constexpr float kDefaultCellSize = 64;

    Ref<Model> model;
    Ref<Model> lodModel;
    float lodDistance = 80;
    float cullDistance = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    float cellSize = kDefaultCellSize;
    std::vector<ScatterInstance> instances;

    // Instances or fields were changed from C++: the cells are built anew on the next draw.
    void fieldsChanged() { ++revision_; }

    // The distance cells are culled at for a camera (null: the shadow pass, no far plane).
    float cullDistanceFor(const Camera* camera) const;
    // Cells as built (building them if needed).
    int cellCount() const;
    // Bytes the built cells keep (matrices and cell records).
    size_t memoryBytes() const;

    Bounds bounds() const override;
    void collect(const RenderView& view, std::vector<RenderItem>& out) const override;

    const std::vector<ScatterInstance>& scatterInstances() const override { return instances; }
    uint64_t scatterRevision() const override { return revision_; }

private:
    struct Cell {
        Bounds bounds[2];          // world box around what each level draws
        bool hasBounds[2] = {false, false};
        uint32_t first[2] = {0, 0};  // per level: into matrices_, part by part, `count` each
        uint32_t count = 0;        // instances
    };

    void rebuildIfNeeded() const;
    void emit(const Cell& cell, int level, const Model& m, std::vector<RenderItem>& out, bool shadowPass) const;
    const Material* partMaterial(const Model& m, int level, int slot) const;
    std::string who() const;

    uint64_t revision_ = 1;
    mutable std::vector<Cell> cells_;
    mutable std::vector<Mat4> matrices_;
    mutable Bounds allBounds_;
    mutable bool built_ = false;
    mutable uint64_t builtRevision_ = 0;
    mutable const Model* builtModel_ = nullptr;
    mutable const Model* builtLod_ = nullptr;
    mutable Mat4 builtMatrix_;
    mutable size_t builtCount_ = 0;
    mutable const ScatterInstance* builtData_ = nullptr;
    mutable float builtCellSize_ = 0;
    mutable OnceLog reported_;
};

}  // namespace platform
