/*
 * Draws many placed copies of a model as instanced batches, grouped into square cells on the
 * object's local XZ plane. rebuildIfNeeded() sorts the instances into cells and fills one flat
 * array of world matrices, ordered by cell, then detail level, then part, then instance. collect()
 * picks a level for each cell by its distance from the eye, and emit() turns each part into a
 * render item pointing into that array. The cached layout is mutable state behind const methods,
 * so whatever reads cells or bounds must rebuild first.
 */
#include "platform/render/scatter_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/model.h"
#include "platform/render/render_item.h"
#include "platform/render/render_settings.h"

namespace platform {

namespace {

// Clamps the point into the box and measures to the result, so a point inside gives 0. With a box
// spanning x 0 to 10, a point at x 13 level with it in y and z is 3 away.
float distanceTo(const Bounds& b, Vec3 p) {
    const Vec3 closest = Vec3::min(Vec3::max(p, b.min()), b.max());
    return Vec3::distance(closest, p);
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

std::string ScatterRenderer::who() const { return "ScatterRenderer on '" + gameObject().path() + "'"; }

// The first source that applies wins: the renderer's own positive setting, the visible distance of
// active fog, the camera's far clip, and with no camera no limit at all.
float ScatterRenderer::cullDistanceFor(const Camera* camera) const {
    if (cullDistance > 0) return cullDistance;
    if (const RenderSettings* s = RenderSettings::active(world()); s && s->fog) return s->visibleDistance();
    return camera ? camera->farClip : std::numeric_limits<float>::infinity();
}

void ScatterRenderer::rebuildIfNeeded() const {
    const Model* m = model.get();
    const Model* far = lodModel.get();
    const Mat4& objectMatrix = transform().localToWorldMatrix();
    // Data pointer and count reveal a reallocated or resized list, but editing an instance in
    // place changes neither; such an edit is noticed only if revision_ changes.
    if (built_ && builtRevision_ == revision_ && builtModel_ == m && builtLod_ == far && builtMatrix_ == objectMatrix &&
        builtCount_ == instances.size() && builtData_ == instances.data() && builtCellSize_ == cellSize)
        return;
    // The key is stored before any early return, so a missing model also counts as built and is
    // not processed again until something changes.
    built_ = true;
    builtRevision_ = revision_;
    builtModel_ = m;
    builtLod_ = far;
    builtMatrix_ = objectMatrix;
    builtCount_ = instances.size();
    builtData_ = instances.data();
    builtCellSize_ = cellSize;
    cells_.clear();
    matrices_.clear();
    allBounds_ = Bounds{transform().position(), Vec3::zero()};

    float size = cellSize;
    // Written as a negated test because NaN fails every comparison and so is caught here too.
    if (!(size > 0) || !std::isfinite(size)) {
        reported_.error("cellSize", who(), "cellSize " + std::to_string(cellSize) + " is not positive: " +
                                               std::to_string(static_cast<int>(kDefaultCellSize)) + " is used");
        size = kDefaultCellSize;
    }

    // Instances by cell, cells in a fixed order (row by row) so that draws come out the same way
    // every run.
    std::map<std::pair<int64_t, int64_t>, std::vector<uint32_t>> byCell;
    size_t rejected = 0, firstRejected = 0;
    for (size_t k = 0; k < instances.size(); ++k) {
        const ScatterInstance& in = instances[k];
        if (!(in.scale > 0) || !std::isfinite(in.scale) || !finite(in.position) || !std::isfinite(in.yaw)) {
            if (rejected++ == 0) firstRejected = k;
            continue;
        }
        // floor keeps cells equally wide across zero: with size 32, x = -5 falls in cell -1 and x
        // = 5 in cell 0, where truncation would merge them. Positions are still local here; the
        // object's matrix is applied later.
        const auto cx = static_cast<int64_t>(std::floor(in.position.x / size));
        const auto cz = static_cast<int64_t>(std::floor(in.position.z / size));
        byCell[{cz, cx}].push_back(static_cast<uint32_t>(k));
    }
    if (rejected > 0)
        reported_.error("scale", who(),
                        std::to_string(rejected) + " instance(s) with a scale that is not positive (or a placement that " +
                            "is not a number) are left out, the first at index " + std::to_string(firstRejected));
    if (!m) return;

    const Model* levels[2] = {m, far};
    size_t perInstance = 0;
    for (const Model* lm : levels)
        if (lm) perInstance += static_cast<size_t>(lm->partCount());
    size_t kept = 0;
    for (const auto& [key, members] : byCell) kept += members.size();
    // This is the exact total, since each part of each level stores one matrix per kept instance:
    // 100 instances with a 2-part model and a 1-part LOD need 300.
    matrices_.reserve(kept * perInstance);
    cells_.reserve(byCell.size());

    std::vector<Mat4> placed;
    bool any = false;
    for (const auto& [key, members] : byCell) {
        Cell cell;
        cell.count = static_cast<uint32_t>(members.size());
        placed.clear();
        for (uint32_t k : members) placed.push_back(objectMatrix * instances[k].matrix());
        for (int level = 0; level < 2; ++level) {
            const Model* lm = levels[level];
            // The start index is recorded even for an absent level, which then simply has no
            // matrices or bounds.
            cell.first[level] = static_cast<uint32_t>(matrices_.size());
            if (!lm) continue;
            for (int part = 0; part < lm->partCount(); ++part) {
                const Mesh* mesh = lm->partMesh(part);
                const Mat4& partMatrix = lm->partMatrix(part);
                for (const Mat4& p : placed) {
                    const Mat4 w = p * partMatrix;
                    // The matrix is stored even when the part has no mesh, because emit() finds a
                    // part by assuming every earlier part occupies exactly cell.count entries.
                    matrices_.push_back(w);
                    if (!mesh) continue;
                    const Bounds b = transformBounds(w, mesh->bounds());
                    if (cell.hasBounds[level]) cell.bounds[level].encapsulate(b);
                    else cell.bounds[level] = b;
                    cell.hasBounds[level] = true;
                }
            }
        }
        for (int level = 0; level < 2; ++level) {
            if (!cell.hasBounds[level]) continue;
            // The first real box replaces the placeholder at the object's position; growing the
            // placeholder would stretch the bounds to the object's origin even with no instance
            // there.
            if (any) allBounds_.encapsulate(cell.bounds[level]);
            else allBounds_ = cell.bounds[level];
            any = true;
        }
        cells_.push_back(cell);
    }
}

int ScatterRenderer::cellCount() const {
    rebuildIfNeeded();
    return static_cast<int>(cells_.size());
}

// Counts reserved capacity, not just used entries, and reports the current arrays without
// triggering a rebuild.
size_t ScatterRenderer::memoryBytes() const {
    return matrices_.capacity() * sizeof(Mat4) + cells_.capacity() * sizeof(Cell);
}

Bounds ScatterRenderer::bounds() const {
    rebuildIfNeeded();
    return allBounds_;
}

// Materials set on this renderer override only the full model (level 0); the LOD model draws with
// its own, as does a slot with nothing set.
const Material* ScatterRenderer::partMaterial(const Model& m, int level, int slot) const {
    if (level == 0)
        if (const Material* own = materialToDraw(slot)) return own;
    return m.material(slot);
}

void ScatterRenderer::emit(const Cell& cell, int level, const Model& m, std::vector<RenderItem>& out,
                           bool shadowPass) const {
    for (int part = 0; part < m.partCount(); ++part) {
        const Mesh* mesh = m.partMesh(part);
        const ModelPart& p = m.data().parts[part];
        if (!mesh || (shadowPass && !p.castShadows)) continue;
        RenderItem item;
        item.mesh = mesh;
        // Skips the earlier parts' blocks: with first 40 and count 10, part 2 starts at matrix 60.
        // The pointer refers to matrices_ itself, so the item is valid only until the next
        // rebuild.
        item.instances = matrices_.data() + cell.first[level] + static_cast<size_t>(part) * cell.count;
        item.instanceCount = cell.count;
        item.world = item.instances[0];
        // The whole cell's box for every part: the cell is culled as one.
        item.bounds = cell.bounds[level];
        item.material = partMaterial(m, level, p.material);
        item.renderer = this;
        item.castShadows = castShadows && p.castShadows;
        item.receiveShadows = receiveShadows;
        item.cullDistance = cullDistance;
        out.push_back(item);
    }
}

void ScatterRenderer::collect(const RenderView& view, std::vector<RenderItem>& out) const {
    if (!model.get()) {
        reported_.error("model", who(), "no model: nothing is drawn");
        return;
    }
    if (view.shadowPass && !castShadows) return;
    rebuildIfNeeded();
    const float limit = cullDistanceFor(view.camera);
    const Model* levels[2] = {model.get(), lodModel.get()};
    for (const Cell& cell : cells_) {
        if (cell.count == 0 || !cell.hasBounds[0]) continue;
        // Distance is measured to the full model's box for both levels, so the choice of level
        // does not depend on the LOD model's size.
        const float d = distanceTo(cell.bounds[0], view.eye);
        if (d > limit) continue;
        // A cell at exactly lodDistance still uses the full model. Beyond it, a cell without a
        // usable LOD model is skipped by the next check.
        const int level = d > lodDistance ? 1 : 0;
        if (!levels[level] || !cell.hasBounds[level]) continue;
        emit(cell, level, *levels[level], out, view.shadowPass);
    }
}

void ScatterRenderer::describe(TypeBuilder<ScatterRenderer>& t) {
    // The hook covers fields written through this description; plain C++ assignments to the public
    // fields do not pass through it.
    t.afterFieldWrite(&ScatterRenderer::fieldsChanged)
        .field("model", &ScatterRenderer::model)
        .field("lodModel", &ScatterRenderer::lodModel)
        .field("lodDistance", &ScatterRenderer::lodDistance)
        .field("cullDistance", &ScatterRenderer::cullDistance)
        .field("castShadows", &ScatterRenderer::castShadows)
        .field("receiveShadows", &ScatterRenderer::receiveShadows)
        .field("cellSize", &ScatterRenderer::cellSize)
        .field("instances", &ScatterRenderer::instances);
}

}  // namespace platform
