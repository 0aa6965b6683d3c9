/*
 * Keeps each transform's local pose and derives its world pose on demand. Setters store local
 * values and call markDirty(), which raises the version and passes the change down to the
 * children; the next read recomputes through the parents and caches the result. Watched transforms
 * also enter their world's moved list, which drainMovedWatched() hands over and empties. The watch
 * lists are shared static state without a lock, so watching, moving and draining must not run at
 * the same time on different threads.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"

namespace platform {

namespace core_detail {

// One per world that has watched transforms; it goes when the last watch ends (at the latest
// when the world frees its objects), so a world's address is never mistaken for another's.
struct PoseWatchList {
    const World* world = nullptr;
    size_t watched = 0;              // transforms with at least one watch
    std::vector<Transform*> moved;   // freed or unwatched ones are blanked, not erased
};

}  // namespace core_detail

namespace {

using core_detail::PoseWatchList;

// Transforms hold raw pointers to their list, so each list is allocated separately and keeps its
// address while the vector grows.
std::vector<std::unique_ptr<PoseWatchList>>& watchLists() {
    static std::vector<std::unique_ptr<PoseWatchList>> lists;
    return lists;
}

PoseWatchList* findWatchList(const World& world) {
    for (auto& l : watchLists())
        if (l->world == &world) return l.get();
    return nullptr;
}

}  // namespace

// Ends the watch whatever its count, so the moved list keeps no pointer to a destroyed transform.
Transform::~Transform() {
    if (watchCount_ > 0) endWatch();
}

void Transform::watchPose() {
    // Only the first watch registers the transform; further ones just raise the count.
    if (watchCount_++ > 0) return;
    PoseWatchList* list = findWatchList(world());
    if (!list) {
        watchLists().push_back(std::make_unique<PoseWatchList>());
        list = watchLists().back().get();
        list->world = &world();
    }
    ++list->watched;
    watchList_ = list;
    // From a clean pose on, every change reaches markDirty (a dirty transform's dirty children
    // are not visited again).
    localToWorldMatrix();
}

void Transform::unwatchPose() {
    if (watchCount_ == 0) return;
    if (--watchCount_ == 0) endWatch();
}

void Transform::endWatch() {
    watchCount_ = 0;
    PoseWatchList* list = watchList_;
    watchList_ = nullptr;
    if (!list) return;
    // Blanked because erasing would shift later entries and make the slots stored in other
    // transforms wrong.
    if (movedSlot_ >= 0) list->moved[static_cast<size_t>(movedSlot_)] = nullptr;
    movedSlot_ = -1;
    // The last watched transform frees the list, so the pointer must not be used after this line.
    if (--list->watched == 0) std::erase_if(watchLists(), [&](const auto& l) { return l.get() == list; });
}

void Transform::drainMovedWatched(const World& world, std::vector<Transform*>& out) {
    out.clear();
    PoseWatchList* list = findWatchList(world);
    if (!list) return;
    // Swapping hands over the entries without copying and leaves the list with the caller's
    // emptied buffer for reuse.
    out.swap(list->moved);
    std::erase(out, nullptr);
    for (Transform* t : out) {
        // The old slot pointed into the list just taken; -1 lets the next change record this
        // transform again.
        t->movedSlot_ = -1;
        t->localToWorldMatrix();
    }
}

void Transform::markDirty() {
    ++version_;
    // Runs before the early return below, so a dirty transform is still recorded. The stored slot
    // lets endWatch() find the entry without a search.
    if (watchList_ && movedSlot_ < 0) {
        movedSlot_ = static_cast<int32_t>(watchList_->moved.size());
        watchList_->moved.push_back(this);
    }
    if (dirty_) {
        // Children of a dirty transform are dirty already, but still count as changed.
        for (Transform* c : children_)
            if (!c->dirty_) c->markDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

// Recursion brings the ancestors up to date first, so after this call the whole chain to the root
// is clean. The returned reference points at the cache, and a later recompute overwrites it.
const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        const Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
        if (parent_) {
            world_ = parent_->localToWorldMatrix() * local;
            // Rotation is carried beside the matrix because uneven scale can shear the matrix and
            // leave no exact rotation to read back. Normalizing stops rounding errors from
            // building up down the chain.
            worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const { return localToWorldMatrix().getPosition(); }

Quat Transform::rotation() const {
    // Called to refresh worldRotation_, which is computed together with the matrix.
    localToWorldMatrix();
    return worldRotation_;
}

void Transform::setPosition(Vec3 p) {
    // A world point is stored in the parent's space: under an unrotated, unscaled parent at (10,
    // 0, 0), p = (12, 0, 0) becomes (2, 0, 0).
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().transformPoint(p) : p;
    markDirty();
}

void Transform::setRotation(Quat q) {
    // Removing the parent's rotation first means that parent rotation times local rotation gives q
    // again.
    localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
    markDirty();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

// Multiplies scales axis by axis and ignores rotations: 2 on the parent's X and 3 on the child's
// give 6. With rotated children under uneven scale this is an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    // The order of multiplication picks the axes: on the right, the turn is about the transform's
    // own axes; on the left, about the world's.
    const Quat r = Quat::euler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    const Quat r = Quat::angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::translate(Vec3 offset, Space space) {
    // The offset is turned for Space::Self but never scaled, so its length is in world units in
    // both spaces.
    setPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 dir = worldTarget - position();
    // A target closer than a millionth of a unit gives no usable direction, so the rotation stays
    // as it was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

bool Transform::setParent(Transform* newParent, bool worldPositionStays) {
    return gameObject().world().reparent(*this, newParent, worldPositionStays);
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The search starts at the parent, so a transform is not a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Walks one name per step: "Body/Wheel" finds Body, then Wheel among Body's children. An empty
// path returns this transform. The first child with a matching name is taken without going back,
// so a later sibling of the same name is not tried.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
    // A root has no parent list to search and reports 0.
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removal comes first, so the index counts positions among the other siblings. Moving A to 2
    // in [A, B, C] leaves [B, C] and then gives [B, C, A]; an index of 9 is clamped to 2. Sibling
    // order does not affect the pose, so nothing is marked dirty.
    std::erase(s, this);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

uint64_t Transform::poseVersion() const { return version_; }

// Writes by name go through the setters, so they mark the pose dirty just as direct calls do. The
// forward, childCount and parent properties have no setter and are read-only.
void Transform::describe(TypeBuilder<Transform>& t) {
    t.property<Vec3>(
            "position", [](const Transform& t) { return t.position(); },
            [](Transform& t, const Vec3& v) { t.setPosition(v); })
        .property<Vec3>(
            "localPosition", [](const Transform& t) { return t.localPosition(); },
            [](Transform& t, const Vec3& v) { t.setLocalPosition(v); })
        .property<Quat>(
            "rotation", [](const Transform& t) { return t.rotation(); },
            [](Transform& t, const Quat& v) { t.setRotation(v); })
        .property<Quat>(
            "localRotation", [](const Transform& t) { return t.localRotation(); },
            [](Transform& t, const Quat& v) { t.setLocalRotation(v); })
        .property<Vec3>(
            "eulerAngles", [](const Transform& t) { return t.eulerAngles(); },
            [](Transform& t, const Vec3& v) { t.setEulerAngles(v); })
        .property<Vec3>(
            "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
            [](Transform& t, const Vec3& v) { t.setLocalEulerAngles(v); })
        .property<Vec3>(
            "localScale", [](const Transform& t) { return t.localScale(); },
            [](Transform& t, const Vec3& v) { t.setLocalScale(v); })
        .property<Vec3>("forward", [](const Transform& t) { return t.forward(); })
        .property<int>("childCount", [](const Transform& t) { return t.childCount(); })
        .property<Ref<Transform>>("parent", [](const Transform& t) { return Ref<Transform>(t.parent()); });
}

}  // namespace platform
