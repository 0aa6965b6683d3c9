/*
 * Keeps up to two materials per slot: the shared reference in the public list and an optional
 * private clone in instances_, with instancedFrom_ recording which shared material the clone came
 * from. Since the list can be assigned directly, a clone counts only while its recorded source
 * matches the slot. material() replaces a mismatched clone and hasMaterialInstance() ignores it,
 * which decides what materialToDraw() answers. Enabling and disabling add and remove the renderer
 * in its world's registry.
 */
#include "platform/render/renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/render/render_registry.h"

namespace platform {

Renderer::~Renderer() = default;

Material* Renderer::sharedMaterial(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(materials.size())) return nullptr;
    return materials[slot].get();
}

void Renderer::setSharedMaterial(Material* m, int slot) {
    if (slot < 0) return;
    if (slot >= static_cast<int>(materials.size())) materials.resize(slot + 1);
    materials[slot] = m;
    // The clone arrays grow only in material(), so they can be shorter than the materials list.
    if (slot < static_cast<int>(instances_.size())) {
        instances_[slot].reset();
        instancedFrom_[slot] = nullptr;
    }
}

Material* Renderer::material(int slot) {
    if (slot < 0) return nullptr;
    if (slot >= static_cast<int>(instances_.size())) {
        instances_.resize(slot + 1);
        // Both arrays are resized together, so an index valid in one is valid in the other.
        instancedFrom_.resize(slot + 1);
    }
    Material* shared = sharedMaterial(slot);
    // A copy of a material the slot no longer holds (the field was set directly) is stale.
    if (instances_[slot] && instancedFrom_[slot].get() != shared) instances_[slot].reset();
    if (!instances_[slot]) {
        if (shared) {
            instances_[slot] = shared->clone();
        } else {
            instances_[slot] = std::make_unique<Material>();
            instances_[slot]->name = "Default (Instance)";
        }
        // For an empty slot this records null, so the default copy stays current until a material
        // is put into the slot.
        instancedFrom_[slot] = shared;
    }
    return instances_[slot].get();
}

bool Renderer::hasMaterialInstance(int slot) const {
    return slot >= 0 && slot < static_cast<int>(instances_.size()) && instances_[slot] &&
           instancedFrom_[slot].get() == sharedMaterial(slot);
}

Material* Renderer::materialToDraw(int slot) const {
    if (hasMaterialInstance(slot)) return instances_[slot].get();
    return sharedMaterial(slot);
}

void Renderer::onEnable() { RenderRegistry::of(world()).renderers.add(this); }
void Renderer::onDisable() { RenderRegistry::of(world()).renderers.remove(this); }

Bounds Renderer::bounds() const { return Bounds{transform().position(), Vec3::zero()}; }

void Renderer::describe(TypeBuilder<Renderer>& t) {
    t.field("materials", &Renderer::materials)
        .property<Ref<Material>>(
            "sharedMaterial", [](const Renderer& x) { return Ref<Material>(x.sharedMaterial()); },
            [](Renderer& x, const Ref<Material>& m) { x.setSharedMaterial(m.get()); })
        // Reading it makes the renderer's own copy, as material() does.
        .property<Ref<Material>>("material",
                                 [](const Renderer& x) { return Ref<Material>(const_cast<Renderer&>(x).material()); });
}

}  // namespace platform
