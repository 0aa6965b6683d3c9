#include "platform/physics/physics_types.h"

#include "platform/core/terrain_data.h"
#include "platform/core/type_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/nav_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/terrain_asset.h"

namespace platform {

namespace {

// Collider fields written by name (scene data, scripts, animation) tell the physics world at
// once, so a static collider needs no polling for them (see Collider).
template <class T>
TypeBuilder<T>& reportWrites(TypeBuilder<T>& builder) {
    // The builder hands out the type it fills as const; the registry owns it, and it is being
    // filled right now.
    for (FieldInfo& f : const_cast<TypeInfo&>(builder.info()).fields) {
        if (!f.set || f.isStatic) continue;
        f.set = [set = std::move(f.set)](Object* o, const Value& v, std::string& error) {
            if (!set(o, v, error)) return false;
            static_cast<Collider*>(o)->fieldsChanged();
            return true;
        };
    }
    return builder;
}

}  // namespace

void registerPhysicsTypes(TypeRegistry& r) {
    registerTerrainAssetKind();
    if (r.find("Rigidbody")) return;

    r.enumType<ForceMode>("ForceMode", {{"Force", ForceMode::Force},
                                        {"Acceleration", ForceMode::Acceleration},
                                        {"Impulse", ForceMode::Impulse},
                                        {"VelocityChange", ForceMode::VelocityChange}});

    r.objectType<TerrainData>("TerrainData")
        .property<int>("columns", [](const TerrainData& t) { return t.columns(); })
        .property<int>("rows", [](const TerrainData& t) { return t.rows(); })
        .property<Vec2>("size", [](const TerrainData& t) { return t.size(); })
        .property<float>("heightScale", [](const TerrainData& t) { return t.heightScale(); })
        .property<float>("minHeight", [](const TerrainData& t) { return t.minHeight(); })
        .property<float>("maxHeight", [](const TerrainData& t) { return t.maxHeight(); })
        .opFn<float, float>("HeightAt", [](TerrainData& t, float x, float z) { return t.heightAt(x, z); });

    r.component<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .property<Vec3>(
            "velocity", [](const Rigidbody& b) { return b.velocity(); },
            [](Rigidbody& b, const Vec3& v) { b.setVelocity(v); })
        .property<Vec3>(
            "angularVelocity", [](const Rigidbody& b) { return b.angularVelocity(); },
            [](Rigidbody& b, const Vec3& v) { b.setAngularVelocity(v); })
        .property<Vec3>("worldCenterOfMass", [](const Rigidbody& b) { return b.worldCenterOfMass(); })
        .property<bool>("isSleeping", [](const Rigidbody& b) { return b.isSleeping(); })
        .opFn<Vec3>("AddForce", [](Rigidbody& b, Vec3 f) { b.addForce(f); })
        .opFn<Vec3, ForceMode>("AddForce", [](Rigidbody& b, Vec3 f, ForceMode m) { b.addForce(f, m); })
        .opFn<Vec3>("AddRelativeForce", [](Rigidbody& b, Vec3 f) { b.addRelativeForce(f); })
        .opFn<Vec3, ForceMode>("AddRelativeForce", [](Rigidbody& b, Vec3 f, ForceMode m) { b.addRelativeForce(f, m); })
        .opFn<Vec3>("AddTorque", [](Rigidbody& b, Vec3 t) { b.addTorque(t); })
        .opFn<Vec3, ForceMode>("AddTorque", [](Rigidbody& b, Vec3 t, ForceMode m) { b.addTorque(t, m); })
        .opFn<>("Sleep", [](Rigidbody& b) { b.sleep(); })
        .opFn<>("WakeUp", [](Rigidbody& b) { b.wakeUp(); });

    reportWrites(r.component<Collider>("Collider")
                     .field("isTrigger", &Collider::isTrigger)
                     .field("center", &Collider::center)
                     .property<Ref<Rigidbody>>("attachedRigidbody", [](const Collider& c) {
                         return Ref<Rigidbody>(c.attachedRigidbody());
                     }));
    reportWrites(r.component<BoxCollider, Collider>("BoxCollider").field("size", &BoxCollider::size));
    reportWrites(r.component<SphereCollider, Collider>("SphereCollider").field("radius", &SphereCollider::radius));
    reportWrites(r.component<CapsuleCollider, Collider>("CapsuleCollider")
                     .field("radius", &CapsuleCollider::radius)
                     .field("height", &CapsuleCollider::height)
                     .field("direction", &CapsuleCollider::direction));
    reportWrites(r.component<MeshCollider, Collider>("MeshCollider")
                     .field("primitive", &MeshCollider::primitive)
                     .field("size", &MeshCollider::size)
                     .field("convex", &MeshCollider::convex));
    reportWrites(
        r.component<TerrainCollider, Collider>("TerrainCollider").field("terrainData", &TerrainCollider::terrainData));

    r.component<ConstantForce>("ConstantForce")
        .field("force", &ConstantForce::force)
        .field("relativeForce", &ConstantForce::relativeForce)
        .field("torque", &ConstantForce::torque)
        .field("relativeTorque", &ConstantForce::relativeTorque);

    r.component<NavAgent>("NavAgent")
        .field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("baseOffset", &NavAgent::baseOffset)
        .field("stepHeight", &NavAgent::stepHeight)
        .field("destination", &NavAgent::destination)
        .field("isStopped", &NavAgent::isStopped)
        .property<float>("remainingDistance", [](const NavAgent& a) { return a.remainingDistance(); })
        .property<bool>("hasArrived", [](const NavAgent& a) { return a.hasArrived(); })
        .property<Vec3>("velocity", [](const NavAgent& a) { return a.velocity(); })
        .op("SetDestination", &NavAgent::SetDestination)
        .op("Warp", &NavAgent::Warp);
}

}  // namespace platform
