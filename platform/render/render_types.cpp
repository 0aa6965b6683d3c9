// Registration of the render module's types and its asset kind.

#include "platform/render/render_types.h"

#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/look_at_constraint.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/model.h"
#include "platform/render/particle_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/scatter_renderer.h"
#include "platform/render/sky.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"

namespace platform {

// When beginModule answers false, nothing here runs, the asset kinds at the end included. Add new
// registrations below that guard so that they share it.
void registerRenderTypes(TypeRegistry& r) {
    if (!r.beginModule("render")) return;
    r.objectType<Material>("Material");
    // Renderer comes ahead of the types further down that name it as their second template
    // argument, such as MeshRenderer and Terrain. Keep a new renderer type below this line.
    r.component<Renderer>("Renderer");
    r.component<ParticleSystem>("ParticleSystem");
    // Records and enums are registered just before the component they go with: this one before
    // LookAtConstraint, CameraClearFlags before Camera, FogMode before RenderSettings.
    r.record<ConstraintSource>("ConstraintSource");
    r.component<LookAtConstraint>("LookAtConstraint");
    r.objectType<Mesh>("Mesh");
    r.objectType<Texture>("Texture");
    r.objectType<RenderTexture>("RenderTexture");
    r.objectType<SkyMaterial>("SkyMaterial");
    r.objectType<Model>("Model");
    r.enumType<CameraClearFlags>("CameraClearFlags");
    r.component<Camera>("Camera");
    r.component<Light>("Light");
    r.enumType<FogMode>("FogMode");
    r.component<RenderSettings>("RenderSettings");
    r.component<Skybox>("Skybox");
    r.component<MeshFilter>("MeshFilter");
    r.component<MeshRenderer, Renderer>("MeshRenderer");
    r.component<ModelRenderer, Renderer>("ModelRenderer");
    r.component<ScatterRenderer, Renderer>("ScatterRenderer");
    // TerrainLayer and TerrainBlend both precede Terrain, in the same order of helpers first.
    r.record<TerrainLayer>("TerrainLayer");
    r.enumType<TerrainBlend>("TerrainBlend");
    r.component<Terrain, Renderer>("Terrain");
    r.enumType<ParticleBlend>("ParticleBlend");
    r.component<ParticleRenderer, Renderer>("ParticleRenderer");
    // Asset kinds come last, when the object types they load, such as Material, Texture and
    // RenderTexture, are already registered.
    registerMaterialAssetKind();
    registerTextureAssetKind();
    registerModelAssetKind();
    registerSkyAssetKind();
    registerRenderTextureAssetKind();
}

}  // namespace platform
