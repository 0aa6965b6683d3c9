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
#include "platform/render/sky.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"

namespace platform {

void registerRenderTypes(TypeRegistry& r) {
    r.objectType<Material>("Material")
        .field("name", &Material::name)
        .field("color", &Material::color)
        .field("mainTexture", &Material::mainTexture)
        .field("lit", &Material::lit)
        .field("transparent", &Material::transparent)
        .property<Vec2>(
            "mainTextureOffset", [](const Material& m) { return m.mainTextureOffset(); },
            [](Material& m, const Vec2& v) { m.setMainTextureOffset(v); })
        .property<Vec2>(
            "mainTextureScale", [](const Material& m) { return m.mainTextureScale(); },
            [](Material& m, const Vec2& v) { m.setMainTextureScale(v); })
        .op("SetTextureOffset", &Material::setTextureOffset)
        .op("GetTextureOffset", &Material::textureOffset)
        .op("SetTextureScale", &Material::setTextureScale)
        .op("GetTextureScale", &Material::textureScale);

    r.component<Renderer>("Renderer")
        .field("materials", &Renderer::materials)
        .property<Ref<Material>>(
            "sharedMaterial", [](const Renderer& x) { return Ref<Material>(x.sharedMaterial()); },
            [](Renderer& x, const Ref<Material>& m) { x.setSharedMaterial(m.get()); })
        // Reading it makes the renderer's own copy, as material() does.
        .property<Ref<Material>>("material",
                                 [](const Renderer& x) { return Ref<Material>(const_cast<Renderer&>(x).material()); });

    r.component<ParticleSystem>("ParticleSystem")
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .property<bool>("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
        .property<bool>("isPaused", [](const ParticleSystem& p) { return p.isPaused(); })
        .property<bool>("isEmitting", [](const ParticleSystem& p) { return p.isEmitting(); })
        .property<int>("particleCount", [](const ParticleSystem& p) { return p.particleCount(); })
        .property<float>("time", [](const ParticleSystem& p) { return p.time(); })
        .op("Play", &ParticleSystem::Play)
        .op("Stop", &ParticleSystem::Stop)
        .op("Pause", &ParticleSystem::Pause)
        .op("Clear", &ParticleSystem::Clear)
        .op("Emit", &ParticleSystem::Emit);

    r.record<ConstraintSource>("ConstraintSource")
        .field("sourceTransform", &ConstraintSource::sourceTransform)
        .field("weight", &ConstraintSource::weight);
    r.component<LookAtConstraint>("LookAtConstraint")
        .field("sources", &LookAtConstraint::sources)
        .field("weight", &LookAtConstraint::weight)
        .field("constraintActive", &LookAtConstraint::constraintActive)
        .field("rotationOffset", &LookAtConstraint::rotationOffset)
        .field("rotationAtRest", &LookAtConstraint::rotationAtRest)
        .field("useUpObject", &LookAtConstraint::useUpObject)
        .field("worldUpObject", &LookAtConstraint::worldUpObject)
        .property<int>("sourceCount", [](const LookAtConstraint& c) { return c.sourceCount(); })
        .op("GetSource", &LookAtConstraint::GetSource)
        .op("SetSource", &LookAtConstraint::SetSource)
        .op("AddSource", &LookAtConstraint::AddSource)
        .op("RemoveSource", &LookAtConstraint::RemoveSource);

    r.objectType<Mesh>("Mesh")
        .field("name", &Mesh::name)
        .property<int>("vertexCount", [](const Mesh& m) { return static_cast<int>(m.data().vertexCount()); })
        .property<int>("triangleCount", [](const Mesh& m) { return static_cast<int>(m.triangleCount()); });
    r.objectType<Texture>("Texture")
        .field("name", &Texture::name)
        .property<int>("width", [](const Texture& t) { return t.width(); })
        .property<int>("height", [](const Texture& t) { return t.height(); });
    r.objectType<RenderTexture>("RenderTexture")
        .property<int>("width", [](const RenderTexture& t) { return t.width(); },
                       [](RenderTexture& t, const int& w) { t.setSize(w, t.height()); })
        .property<int>("height", [](const RenderTexture& t) { return t.height(); },
                       [](RenderTexture& t, const int& h) { t.setSize(t.width(), h); })
        .property<bool>("depth", [](const RenderTexture& t) { return t.depth(); },
                        [](RenderTexture& t, const bool& d) { t.setDepth(d); })
        .property<std::string>("name", [](const RenderTexture& t) { return t.name(); },
                               [](RenderTexture& t, const std::string& n) { t.setName(n); });
    r.objectType<SkyMaterial>("SkyMaterial")
        .field("name", &SkyMaterial::name)
        .field("zenithColor", &SkyMaterial::zenithColor)
        .field("horizonColor", &SkyMaterial::horizonColor)
        .field("groundColor", &SkyMaterial::groundColor)
        .field("sunColor", &SkyMaterial::sunColor)
        .field("sunSize", &SkyMaterial::sunSize)
        .field("exponent", &SkyMaterial::exponent)
        .field("fogColor", &SkyMaterial::fogColor)
        .field("ambientColor", &SkyMaterial::ambientColor);
    r.objectType<Model>("Model")
        .property<std::string>("name", [](const Model& m) { return m.name(); })
        .property<int>("partCount", [](const Model& m) { return m.partCount(); });

    r.enumType<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                      {"SolidColor", CameraClearFlags::SolidColor},
                                                      {"Depth", CameraClearFlags::Depth},
                                                      {"Nothing", CameraClearFlags::Nothing}});
    r.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("targetTexture", &Camera::targetTexture)
        .field("cullingMask", &Camera::cullingMask);

    r.component<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);

    r.enumType<FogMode>("FogMode", {{"Linear", FogMode::Linear},
                                    {"Exponential", FogMode::Exponential},
                                    {"ExponentialSquared", FogMode::ExponentialSquared}});
    r.component<RenderSettings>("RenderSettings")
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogMode", &RenderSettings::fogMode)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("ambientColor", &RenderSettings::ambientColor)
        .field("skybox", &RenderSettings::skybox)
        .field("shadowDistance", &RenderSettings::shadowDistance)
        .op("ApplySkyPreset", &RenderSettings::applySkyPreset);
    r.component<Skybox>("Skybox").field("material", &Skybox::material);

    r.component<MeshFilter>("MeshFilter")
        .field("primitive", &MeshFilter::primitive)
        .field("size", &MeshFilter::size)
        .field("model", &MeshFilter::model)
        .field("part", &MeshFilter::part)
        .field("mesh", &MeshFilter::mesh);
    r.component<MeshRenderer, Renderer>("MeshRenderer")
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
    r.component<ModelRenderer, Renderer>("ModelRenderer")
        .field("model", &ModelRenderer::model)
        .field("castShadows", &ModelRenderer::castShadows)
        .field("receiveShadows", &ModelRenderer::receiveShadows);

    r.record<TerrainLayer>("TerrainLayer")
        .field("texture", &TerrainLayer::texture)
        .field("tileSize", &TerrainLayer::tileSize)
        .field("minHeight", &TerrainLayer::minHeight)
        .field("maxHeight", &TerrainLayer::maxHeight)
        .field("minSlope", &TerrainLayer::minSlope)
        .field("maxSlope", &TerrainLayer::maxSlope);
    r.enumType<TerrainBlend>("TerrainBlend",
                             {{"HeightAndSlope", TerrainBlend::HeightAndSlope}, {"Weights", TerrainBlend::Weights}});
    r.component<Terrain, Renderer>("Terrain")
        .field("terrainData", &Terrain::terrainData)
        .field("blendMode", &Terrain::blendMode)
        .field("heightBlend", &Terrain::heightBlend)
        .field("slopeBlend", &Terrain::slopeBlend)
        .field("castShadows", &Terrain::castShadows)
        .field("receiveShadows", &Terrain::receiveShadows);

    r.enumType<ParticleBlend>("ParticleBlend", {{"Alpha", ParticleBlend::Alpha}, {"Additive", ParticleBlend::Additive}});
    r.component<ParticleRenderer, Renderer>("ParticleRenderer")
        .field("blend", &ParticleRenderer::blend)
        .field("fadeOut", &ParticleRenderer::fadeOut);

    registerMaterialAssetKind();
    registerTextureAssetKind();
    registerModelAssetKind();
    registerSkyAssetKind();
    registerRenderTextureAssetKind();
}

}  // namespace platform
