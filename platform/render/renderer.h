#pragma once
// Renderer: the base of everything that draws an object (mesh renderers, particle renderers,
// lines come later). It holds the materials, one per slot.
//
// `materials` are shared: usually assets that many renderers use. material() gives this
// renderer a copy of a slot's material the first time it is asked for, so changing it (colour,
// texture offset) changes only this renderer; the shared material stays as it was.
// sharedMaterial() always answers the shared one; materialToDraw() is what a frame draws.
// Instantiating the object copies the shared materials, not the copies: a clone makes its own
// copy on first use.
//
// While enabled, a renderer is known to the render system, which asks it each frame what to
// draw (collect()). Subclasses that override onEnable or onDisable call the base's.

#include <memory>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/render/material.h"

namespace platform {

struct RenderItem;
struct RenderView;

class Renderer : public Component {
public:
    static void describe(TypeBuilder<Renderer>& t);

    std::vector<Ref<Material>> materials;

    Material* sharedMaterial() const { return sharedMaterial(0); }
    Material* sharedMaterial(int slot) const;
    // Sets the shared material of a slot (growing the list) and drops that slot's copy.
    void setSharedMaterial(Material* material, int slot = 0);

    // This renderer's own copy of a slot's material, made on first use (from a default white
    // material when the slot is empty). Null for a negative slot.
    Material* material(int slot = 0);
    bool hasMaterialInstance(int slot = 0) const;

    // The copy when there is one, else the shared material; null when neither.
    Material* materialToDraw(int slot = 0) const;

    // World-space bounds of what it draws; empty (zero size at the object's position) until
    // there is geometry.
    virtual Bounds bounds() const;
    // Effects (trails, particles) are left out of an object's combined bounds.
    virtual bool isEffect() const { return false; }
    // Adds what it draws for a view (a camera, or the shadow pass) to `out`; world bounds of
    // each item let the render system cull it.
    virtual void collect(const RenderView& view, std::vector<RenderItem>& out) const {}

    void onEnable() override;
    void onDisable() override;

    ~Renderer() override;

private:
    std::vector<std::unique_ptr<Material>> instances_;  // by slot; null where there is no copy
    std::vector<Ref<Material>> instancedFrom_;          // the shared material each copy was made of
};

}  // namespace platform
