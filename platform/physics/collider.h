#pragma once
// Colliders: the shapes objects collide with. A collider on an object with a Rigidbody, or on a
// child object below one (with no Rigidbody of its own in between), is part of that body's
// compound shape at its offset; any other collider is static and follows its transform when
// moved. Sizes are local: the object's scale applies (its absolute value, per axis).
//
// A trigger collider does not push anything: it reports overlaps through onTriggerEnter, Stay and
// Exit instead. Solid colliders that start touching report onCollisionEnter. See PhysicsWorld for
// when and to whom those hooks are delivered.
//
// How the physics world notices changes. Enabling, disabling and destroying a collider take
// effect at once. A collider that is part of a body, and a terrain, is looked at every step. A
// static collider is not polled, since a scene holds hundreds of them:
//   - moving it (its transform, a parent's, a re-parenting) is reported by its transform's pose
//     watch, and takes effect at the next step;
//   - its fields written by name (scene data, scripts, animation) are reported at once, and
//     likewise after fieldsChanged(): they take effect at the next step;
//   - any other change (a field written from C++ without fieldsChanged(), its object's layer)
//     is found by a rotating check that looks at every static collider within 16 steps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/component.h"
#include "platform/core/mesh_data.h"
#include "platform/core/ref.h"
#include "platform/core/terrain_data.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
class GameObject;
class Transform;
namespace physics_detail {
struct ColliderEntry;
}

// One child of a compound shape, in its collider's space: a box of `size`, or a capsule standing
// along Y, `size.x` across and `size.y` tall (caps included), turned `yaw` degrees about Y.
struct CompoundChild {
    bool capsule = false;
    Vec3 size;
    Vec3 position;
    float yaw = 0;

    bool operator==(const CompoundChild&) const = default;
};

// What a collider's shape is built from, before the object's scale. The physics world compares
// it with the fields to notice changes.
struct ShapeDesc {
    enum class Kind : uint8_t { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh, Terrain, Compound };
    Kind kind = Kind::None;
    Vec3 size;          // box: full size
    float radius = 0;   // sphere, capsule
    float height = 0;   // capsule: full height, caps included
    int axis = 1;       // capsule: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const MeshData> mesh;
    const TerrainData* terrain = nullptr;
    uint64_t terrainRevision = 0;
    std::shared_ptr<const std::vector<CompoundChild>> children;  // compound

    bool operator==(const ShapeDesc&) const = default;
};

struct ContactPoint {
    Vec3 point;         // world position, midway between the two surfaces
    Vec3 normal;        // unit, pointing from the other collider towards this one
    float separation = 0;  // negative when the surfaces overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What onCollisionEnter receives, seen from the side it is delivered to.
struct Collision {
    Collider* collider = nullptr;        // the other side's collider
    GameObject* gameObject = nullptr;    // the other collider's object
    Rigidbody* rigidbody = nullptr;      // the other side's body, null when it is static
    Transform* transform = nullptr;      // the other collider's transform
    // This side's velocity minus the other's (m/s), as they were before the step they met in.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

class Collider : public Component {
public:
    static void describe(TypeBuilder<Collider>& t);

    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // local offset of the shape

    ~Collider() override;

    // The body this collider belongs to: the nearest active, enabled Rigidbody on its object or
    // above it. Null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape (from the collider's fields and its transform).
    Bounds bounds() const;
    // Part of a physics world (enabled, on an active object, and a physics world exists).
    bool isSimulated() const { return physics_ != nullptr; }
    PhysicsWorld* physicsWorld() const { return physics_; }

    void onEnable() override;
    void onDisable() override;

    // Tells the physics world that fields were written, so a static collider is rebuilt at the
    // next step rather than when the rotating check comes to it. Writes by name do this.
    void fieldsChanged();

    // ---- used by the physics world
    virtual ShapeDesc shapeDesc() const = 0;
    // Whether the fields still describe `desc` (a cheaper test than building a new one).
    virtual bool sameShape(const ShapeDesc& desc) const { return shapeDesc() == desc; }
    // The local box around the shape, center included.
    virtual Bounds localBounds() const = 0;
    // The local point the shape is built around (center, or a terrain's middle).
    virtual Vec3 shapeOrigin() const { return center; }
    // Terrains never move with a body.
    virtual bool alwaysStatic() const { return false; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    physics_detail::ColliderEntry* entry_ = nullptr;
};

class BoxCollider : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& t);

    Vec3 size{1, 1, 1};

    ShapeDesc shapeDesc() const override;
    bool sameShape(const ShapeDesc& d) const override { return d.kind == ShapeDesc::Kind::Box && d.size == size; }
    Bounds localBounds() const override;
};

class SphereCollider : public Collider {
public:
    static void describe(TypeBuilder<SphereCollider>& t);

    float radius = 0.5f;

    ShapeDesc shapeDesc() const override;
    bool sameShape(const ShapeDesc& d) const override { return d.kind == ShapeDesc::Kind::Sphere && d.radius == radius; }
    Bounds localBounds() const override;
};

// A capsule along one local axis; `height` includes both caps (a height under twice the
// radius gives a sphere).
class CapsuleCollider : public Collider {
public:
    static void describe(TypeBuilder<CapsuleCollider>& t);

    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z

    ShapeDesc shapeDesc() const override;
    bool sameShape(const ShapeDesc& d) const override {
        return d.kind == ShapeDesc::Kind::Capsule && d.radius == radius && d.height == height && d.axis == direction;
    }
    Bounds localBounds() const override;
};

// A mesh: a procedural primitive (see mesh::primitive) filling `size`, or a mesh given in code.
// Not convex, it is a triangle mesh for static colliders; a body always uses the convex hull
// (Bullet cannot move concave meshes), with an error in the log.
class MeshCollider : public Collider {
public:
    static void describe(TypeBuilder<MeshCollider>& t);

    std::string primitive = "box";
    Vec3 size{1, 1, 1};
    bool convex = false;

    // A mesh from elsewhere (a model file); it replaces the primitive. Null goes back to it.
    void setMesh(std::shared_ptr<const MeshData> mesh) {
        mesh_ = std::move(mesh);
        fieldsChanged();
    }
    // The mesh in use: the one given, else the primitive (null when the primitive is unknown).
    std::shared_ptr<const MeshData> mesh() const;

    ShapeDesc shapeDesc() const override;
    Bounds localBounds() const override;

private:
    std::shared_ptr<const MeshData> mesh_;
    // The primitive last generated, kept until its name or size change.
    mutable std::shared_ptr<const MeshData> generated_;
    mutable std::string generatedName_;
    mutable Vec3 generatedSize_;
    mutable bool generatedOnce_ = false;
};

// A heightfield from TerrainData, its grid's corner at the object's origin plus center. Always
// static: a Rigidbody above it is ignored.
class TerrainCollider : public Collider {
public:
    static void describe(TypeBuilder<TerrainCollider>& t);

    Ref<TerrainData> terrainData;

    ShapeDesc shapeDesc() const override;
    Bounds localBounds() const override;
    Vec3 shapeOrigin() const override;
    bool alwaysStatic() const override { return true; }
};

}  // namespace platform
