/*
 * Enters the physics enums, components and terrain data in a type registry under one module name,
 * in an order that puts base types ahead of those built on them.
 */
#include "platform/physics/physics_types.h"

#include "platform/core/terrain_data.h"
#include "platform/core/type_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/nav_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/scatter_collider.h"
#include "platform/physics/terrain_asset.h"

namespace platform {

void registerPhysicsTypes(TypeRegistry& r) {
    // A false result ends the call before anything is registered, the asset kind included.
    if (!r.beginModule("physics")) return;
    registerTerrainAssetKind();
    r.enumType<ForceMode>("ForceMode");
    r.objectType<TerrainData>("TerrainData");
    r.component<Rigidbody>("Rigidbody");
    r.component<Collider>("Collider");
    // The second template argument names the base type, so Collider is registered before the
    // shapes that refer to it.
    r.component<BoxCollider, Collider>("BoxCollider");
    r.component<SphereCollider, Collider>("SphereCollider");
    r.component<CapsuleCollider, Collider>("CapsuleCollider");
    r.component<MeshCollider, Collider>("MeshCollider");
    r.component<TerrainCollider, Collider>("TerrainCollider");
    r.enumType<ScatterShape>("ScatterShape");
    r.component<ScatterCollider, Collider>("ScatterCollider");
    r.component<ConstantForce>("ConstantForce");
    r.component<NavAgent>("NavAgent");
}

}  // namespace platform
