#pragma once
// Registration of the render module's types (Material, Renderer, ParticleSystem,
// LookAtConstraint, ConstraintSource, Camera, Light, RenderSettings, Skybox, MeshFilter,
// MeshRenderer, ModelRenderer, Terrain, TerrainLayer, ParticleRenderer, and the asset types
// Mesh, Texture, RenderTexture, SkyMaterial, Model) and the asset kinds "material", "texture",
// "model", "sky" and "renderTexture".

namespace platform {
class TypeRegistry;
void registerRenderTypes(TypeRegistry& registry);
}  // namespace platform
