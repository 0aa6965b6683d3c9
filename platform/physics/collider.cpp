/*
 * Gives each kind of collider two local views of its fields: a ShapeDesc, which the physics world
 * builds a shape from and later compares with the fields, and a box, which bounds() carries into
 * world space. The description leaves out center and the object's scale, which are handled apart
 * from it. Joining and leaving the world hang on physics_: while it is null, field changes are
 * reported to nobody and the attached body is searched for here. The describe functions at the end
 * register the fields that can be written by name.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/procedural_mesh.h"
#include "platform/core/type_builder.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {

Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

Collider::~Collider() {
    if (physics_) physics_->removeCollider(*this, false);
}

void Collider::onEnable() {
    // A second enable while already joined does nothing, so the collider is not added twice.
    if (physics_) return;
    if (PhysicsWorld* p = PhysicsWorld::of(world())) p->addCollider(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this, true);
}

void Collider::fieldsChanged() {
    if (physics_) physics_->colliderFieldsChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // While joined, the world answers, so the result matches the body it has registered, not a
    // fresh search.
    if (physics_) return physics_->bodyOf(*this);
    if (alwaysStatic()) return nullptr;
    // The search starts at the collider's own object, so the nearest body wins; a disabled one is
    // passed over and the search goes on upwards.
    for (const GameObject* o = &gameObject(); o; o = o->parentObject())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    const Bounds local = localBounds();
    const Mat4& m = transform().localToWorldMatrix();
    // Grown from the centre by the eight transformed corners, so a turned shape gets a box looser
    // than itself: a unit cube turned 45 degrees about Y has extents of about 0.707 in x and z.
    Bounds out{m.transformPoint(local.center), Vec3::zero()};
    // The bits of k pick the corner's signs: k = 5 is +x, -y, +z.
    for (int k = 0; k < 8; ++k) {
        const Vec3 corner{k & 1 ? local.extents.x : -local.extents.x, k & 2 ? local.extents.y : -local.extents.y,
                          k & 4 ? local.extents.z : -local.extents.z};
        out.encapsulate(m.transformPoint(local.center + corner));
    }
    return out;
}

// ---------------------------------------------------------------- box, sphere, capsule

ShapeDesc BoxCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size;
    return d;
}

Bounds BoxCollider::localBounds() const { return {center, absolute(size) * 0.5f}; }

ShapeDesc SphereCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius;
    return d;
}

Bounds SphereCollider::localBounds() const {
    const float r = std::fabs(radius);
    return {center, {r, r, r}};
}

ShapeDesc CapsuleCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius;
    d.height = height;
    // Handed on unclamped, because sameShape() compares it with the raw field: a clamped copy of
    // an out-of-range direction would never match.
    d.axis = direction;
    return d;
}

Bounds CapsuleCollider::localBounds() const {
    const float r = std::fabs(radius);
    Vec3 e{r, r, r};
    // The clamp keeps the index valid. With radius 0.5, height 2 gives 1 along the axis, while
    // height 0.6 gives 0.5, a sphere's box.
    e[std::clamp(direction, 0, 2)] = std::max(std::fabs(height) * 0.5f, r);
    return {center, e};
}

// ---------------------------------------------------------------- mesh

std::shared_ptr<const MeshData> MeshCollider::mesh() const {
    if (mesh_) return mesh_;
    // Generated once per name and size: the physics world compares the mesh with the one built.
    if (!generatedOnce_ || generatedName_ != primitive || generatedSize_ != size) {
        std::optional<MeshData> made = mesh::primitive(primitive, size);
        // An unknown name is remembered as null too, so it is not tried again on each call.
        generated_ = made ? std::make_shared<const MeshData>(std::move(*made)) : nullptr;
        generatedName_ = primitive;
        generatedSize_ = size;
        generatedOnce_ = true;
    }
    return generated_;
}

ShapeDesc MeshCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = convex ? ShapeDesc::Kind::ConvexMesh : ShapeDesc::Kind::TriangleMesh;
    // Descriptions compare meshes by pointer, so this has to be the cached one; a fresh copy would
    // look like a changed shape.
    d.mesh = mesh();
    return d;
}

Bounds MeshCollider::localBounds() const {
    const std::shared_ptr<const MeshData> m = mesh();
    if (!m || m->empty()) return {center, Vec3::zero()};
    Bounds b = m->bounds();
    b.center += center;
    return b;
}

// ---------------------------------------------------------------- terrain

ShapeDesc TerrainCollider::shapeDesc() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Terrain;
    if (const TerrainData* t = terrainData.get()) {
        d.terrain = t;
        // The pointer alone can't show that the same terrain object has a new revision, so the
        // number is compared with it.
        d.terrainRevision = t->revision();
    }
    return d;
}

Bounds TerrainCollider::localBounds() const {
    const TerrainData* t = terrainData.get();
    if (!t) return {center, Vec3::zero()};
    return {shapeOrigin(), {t->size().x * 0.5f, (t->maxHeight() - t->minHeight()) * 0.5f, t->size().y * 0.5f}};
}

Vec3 TerrainCollider::shapeOrigin() const {
    // Bullet centres a heightfield on its box; the grid's corner stays at center.
    const TerrainData* t = terrainData.get();
    if (!t) return center;
    // Heights from 2 to 10 put the middle 6 above center, with a vertical extent of 4 in
    // localBounds().
    return center + Vec3{t->size().x * 0.5f, (t->minHeight() + t->maxHeight()) * 0.5f, t->size().y * 0.5f};
}

void Collider::describe(TypeBuilder<Collider>& t) {
    // Fields written by name (scene data, scripts, animation) tell the physics world at once, so a
    // static collider needs no polling for them.
    t.afterFieldWrite(&Collider::fieldsChanged)
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .property<Ref<Rigidbody>>("attachedRigidbody",
                                  [](const Collider& c) { return Ref<Rigidbody>(c.attachedRigidbody()); });
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.field("size", &BoxCollider::size);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    // A mesh given through setMesh() is not among the named fields, and while set it overrides
    // primitive and size.
    t.field("primitive", &MeshCollider::primitive)
        .field("size", &MeshCollider::size)
        .field("convex", &MeshCollider::convex);
}

void TerrainCollider::describe(TypeBuilder<TerrainCollider>& t) {
    t.field("terrainData", &TerrainCollider::terrainData);
}

}  // namespace platform
