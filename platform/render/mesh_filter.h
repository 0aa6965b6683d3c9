#pragma once
// MeshFilter: which mesh its object's MeshRenderer draws: `mesh` when code has set one, else
// the `part` of a `model`, else the shared `primitive` mesh of `size` (see mesh.h for the
// names). A model part's mesh is the part's primitive alone; its placement in the model is
// the object's transform (instantiateModel sets it).
//
// MeshRenderer: draws the filter's mesh with material slot 0 (Renderer's materials; plain
// white when empty). `castShadows` and `receiveShadows` say how it takes part in the shadow.

#include <string>

#include "platform/core/bounds.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace platform {

class Model;

class MeshFilter : public Component {
public:
    static void describe(TypeBuilder<MeshFilter>& t);

    std::string primitive;
    Vec3 size{1, 1, 1};
    Ref<Model> model;
    std::string part;
    Ref<Mesh> mesh;

    // What it resolves to now; null when it names nothing.
    const Mesh* sharedMesh() const;

private:
    mutable const Mesh* resolved_ = nullptr;
    mutable std::string resolvedPrimitive_;
    mutable Vec3 resolvedSize_{0, 0, 0};
    mutable ObjectId resolvedModel_;
    mutable std::string resolvedPart_;
};

class MeshRenderer : public Renderer {
public:
    static void describe(TypeBuilder<MeshRenderer>& t);

    bool castShadows = true;
    bool receiveShadows = true;
    // Metres from the camera beyond which it is not drawn; 0: where the fog hides it.
    float cullDistance = 0;

    const Mesh* mesh() const;
    Bounds bounds() const override;
    void collect(const RenderView& view, std::vector<RenderItem>& out) const override;

private:
    mutable const Mesh* boundsMesh_ = nullptr;
    mutable uint64_t boundsPose_ = 0, boundsRevision_ = 0;
    mutable Bounds bounds_;
};

}  // namespace platform
