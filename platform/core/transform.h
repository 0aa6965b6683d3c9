#pragma once
// Transform: position, rotation and scale of a scene object, local to its parent, with the world
// pose cached and recomputed on demand after a change anywhere above it.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/mat4.h"
#include "platform/core/quat.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec3.h"

namespace platform {

enum class Space { Self, World };

namespace core_detail {
struct PoseWatchList;
}

class Transform final : public Component {
public:
    static void describe(TypeBuilder<Transform>& t);

    ~Transform() override;

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void translate(Vec3 offset, Space space = Space::Self);
    void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

    Vec3 transformPoint(Vec3 p) const { return localToWorldMatrix().transformPoint(p); }
    Vec3 inverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().transformPoint(p); }
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept. Parenting to itself or to a
    // descendant is refused with an error.
    bool setParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    bool isChildOf(const Transform& other) const;
    // A child by name path relative to this transform ("Body/Wheel"); null when missing.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);

    // Bumped whenever the world pose may have changed; renderers and physics compare it.
    uint64_t poseVersion() const;

    // ---- pose watch
    // A module that keeps a copy of this transform's world pose (the physics world, for static
    // colliders) watches it instead of comparing poseVersion() every step: while watched, any
    // change that may move its world pose (its own setters, a parent's, a re-parenting) records
    // it in its world's list of moved watched transforms, at most once until that list is
    // drained. Watches count: each watchPose() is ended by one unwatchPose().
    void watchPose();
    void unwatchPose();
    bool poseWatched() const { return watchCount_ > 0; }
    // Moves the watched transforms of `world` whose pose may have changed since the last drain
    // into `out` (in the order they first moved; transforms freed or unwatched meanwhile are
    // left out) and empties the list. Their world poses are brought up to date on the way, so
    // the next change above them is seen. The list has one reader per world: its physics world.
    static void drainMovedWatched(const World& world, std::vector<Transform*>& out);

private:
    friend class GameObject;
    friend class World;
    void markDirty();
    void detachFromParent();
    void endWatch();

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = Quat::identity();
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable Mat4 world_ = Mat4::identity();
    mutable Quat worldRotation_ = Quat::identity();
    mutable uint64_t version_ = 1;

    core_detail::PoseWatchList* watchList_ = nullptr;  // set while watched
    uint32_t watchCount_ = 0;
    int32_t movedSlot_ = -1;  // index in watchList_'s moved list, -1 when not in it
};

}  // namespace platform
