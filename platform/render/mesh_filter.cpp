/*
 * Finds the mesh an object shows and hands it to the renderer as a draw item. MeshFilter resolves
 * its settings to a mesh and remembers the answer with the settings it came from. MeshRenderer
 * asks the filter on its own object each time, caches the world bounds and adds at most one item
 * per collect call.
 */
#include "platform/render/mesh_filter.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/render/model.h"
#include "platform/render/render_item.h"

namespace platform {

// An explicit mesh wins over a model, and a model over a primitive. A model without the named part
// gives null and does not fall through to the primitive.
const Mesh* MeshFilter::sharedMesh() const {
    if (const Mesh* m = mesh.get()) return m;
    if (const Model* md = model.get()) {
        // The answer is reused only while model and part are unchanged. A null answer is not
        // reused, so a missing part is searched for at each call.
        if (resolved_ && resolvedModel_ == md->id() && resolvedPart_ == part) return resolved_;
        const int index = md->findPart(part);
        resolved_ = index >= 0 ? md->partMesh(index) : nullptr;
        resolvedModel_ = md->id();
        resolvedPart_ = part;
        resolvedPrimitive_.clear();
        return resolved_;
    }
    if (primitive.empty()) return nullptr;
    // A valid model id means the remembered mesh came from a model, so it cannot pass for the
    // primitive.
    if (resolved_ && !resolvedModel_.valid() && resolvedPrimitive_ == primitive && resolvedSize_ == size) return resolved_;
    resolved_ = primitiveMesh(primitive, size);
    resolvedPrimitive_ = primitive;
    resolvedSize_ = size;
    // Marks the answer as a primitive's; without this the test above would fail after a switch
    // from a model.
    resolvedModel_ = ObjectId{};
    return resolved_;
}

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* f = getComponent<MeshFilter>();
    return f ? f->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Renderer::bounds();
    const Transform& t = transform();
    const uint64_t pose = t.poseVersion();
    // Recomputed when the mesh is another one, the object has a new pose, or setData has raised
    // the revision. Leaving one out would keep stale bounds.
    if (m != boundsMesh_ || pose != boundsPose_ || m->revision() != boundsRevision_) {
        bounds_ = transformBounds(t.localToWorldMatrix(), m->bounds());
        boundsMesh_ = m;
        boundsPose_ = pose;
        boundsRevision_ = m->revision();
    }
    return bounds_;
}

void MeshRenderer::collect(const RenderView& view, std::vector<RenderItem>& out) const {
    const Mesh* m = mesh();
    if (!m || m->data().empty()) return;
    // Only shadow passes skip the object; it is still drawn in the others.
    if (view.shadowPass && !castShadows) return;
    RenderItem item;
    item.mesh = m;
    item.world = transform().localToWorldMatrix();
    item.bounds = bounds();
    item.material = materialToDraw(0);
    item.renderer = this;
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    item.cullDistance = cullDistance;
    out.push_back(item);
}

void MeshFilter::describe(TypeBuilder<MeshFilter>& t) {
    t.field("primitive", &MeshFilter::primitive)
        .field("size", &MeshFilter::size)
        .field("model", &MeshFilter::model)
        .field("part", &MeshFilter::part)
        .field("mesh", &MeshFilter::mesh);
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows)
        .field("cullDistance", &MeshRenderer::cullDistance);
}

}  // namespace platform
