// Registration of the render module's types and its asset kind.

#include "platform/render/render_types.h"

#include "platform/core/type_registry.h"
#include "platform/render/look_at_constraint.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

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

    registerMaterialAssetKind();
}

}  // namespace platform
