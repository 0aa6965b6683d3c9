#pragma once
// Registers the physics types (Rigidbody, the colliders, ConstantForce, NavAgent, TerrainData,
// ForceMode) with their fields, and the "terrain" asset kind. Safe to call more than once.

namespace platform {

class TypeRegistry;

void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace platform
