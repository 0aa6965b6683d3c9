#pragma once
// Registration of the render module's types (Material, Renderer, ParticleSystem,
// LookAtConstraint, ConstraintSource) and the "material" asset kind.

namespace platform {
class TypeRegistry;
void registerRenderTypes(TypeRegistry& registry);
}  // namespace platform
