/*
 * Owns the game objects and moves them through their life: created in one of three root lists
 * (scene, keep-alive, detached), linked into trees, copied, and destroyed. Objects are held in one
 * flat array, while root lists and parent links carry only raw pointers. Destruction has two
 * stages: destroy marks and queues, and flushDestroyed later runs the hooks and frees the memory.
 * Copies are built detached and join the scene or a parent only once their fields are filled in.
 * Queries walk the scene and keep-alive trees and leave detached ones out.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/safe_call.h"
#include "platform/core/type_registry.h"

namespace platform {

namespace {
// Worlds nest: the constructor stores the previous value and the destructor puts it back.
World* g_current = nullptr;

// Root lists change mostly at their end (new objects, fresh templates), so search backwards.
void eraseRoot(std::vector<GameObject*>& list, GameObject* o) {
    auto it = std::find(list.rbegin(), list.rend(), o);
    // A reverse iterator's base is one past its element, so it is advanced once before conversion
    // to erase the match itself. A missing object is a no-op, which lets destroyNow try this on
    // lists that do not hold it.
    if (it != list.rend()) list.erase(std::next(it).base());
}
}  // namespace

World::World() : previous_(g_current) { g_current = this; }

World::~World() {
    // Tear down with the usual hooks so services can let go of what they hold.
    for (auto* list : {&sceneRoots_, &keepAliveRoots_, &detachedRoots_})
        for (GameObject* root : std::vector<GameObject*>(*list)) destroy(root);
    // The loop above queues the roots; this runs their hooks and frees them. Routines are cleared
    // afterwards because a hook may still start one.
    flushDestroyed();
    routines_.clear();
    delayedCalls_.clear();
    objects_.clear();
    // Subsystems go after the objects, so hooks run during teardown come before their removal.
    for (auto& s : ownedSubsystems_) removeSubsystem(s.get());
    ownedSubsystems_.clear();
    // Left alone if another world has since become current.
    if (g_current == this) g_current = previous_;
}

World& World::current() {
    if (!g_current) throw std::logic_error("no world is running");
    return *g_current;
}

World* World::currentOrNull() { return g_current; }

// ---------------------------------------------------------------- objects

GameObject* World::newObject(std::string name, Placement placement) {
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject* o = owned.get();
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = o;
    transform->typeInfo_ = registry().find(typeid(Transform));
    // The transform is marked as already awake, enabled and started, so it needs no pass through
    // those steps.
    transform->awakened_ = true;
    transform->enabledState_ = true;
    transform->started_ = true;
    o->transform_ = transform.get();
    // The transform is the first component, at index 0; cloneTree relies on this when it starts
    // copying at index 1.
    o->components_.push_back(std::move(transform));
    // Records the object's index in objects_, so freeObject can find it without a search.
    o->worldSlot_ = objects_.size();
    objects_.push_back(std::move(owned));
    o->inScene_ = placement == Placement::Scene;
    o->keepAlive_ = placement == Placement::KeepAlive;
    // A detached object starts inactive even if its own active flag is set.
    o->activeInHierarchy_ = placement != Placement::Detached;
    rootList(placement)->push_back(o);
    return o;
}

GameObject* World::createObject(std::string name) { return newObject(std::move(name), Placement::Scene); }

GameObject* World::createDetached(std::string name, Transform* parent) {
    GameObject* o = newObject(std::move(name), Placement::Detached);
    // With a parent the object leaves the detached list and takes on the placement of the parent's
    // tree, keeping its local pose.
    if (parent) reparent(o->transform(), parent, false);
    return o;
}

std::vector<GameObject*>* World::rootList(Placement placement) {
    switch (placement) {
        case Placement::Scene: return &sceneRoots_;
        case Placement::KeepAlive: return &keepAliveRoots_;
        case Placement::Detached: break;
    }
    return &detachedRoots_;
}

// Placement belongs to a whole tree, so it is read from the topmost ancestor. reparent clears both
// flags on an object that gains a parent, so a child's own flags are no guide.
World::Placement World::placementOf(const GameObject& o) const {
    const GameObject* root = &o;
    while (GameObject* p = root->parentObject()) root = p;
    if (root->keepAlive_) return Placement::KeepAlive;
    return root->inScene_ ? Placement::Scene : Placement::Detached;
}

void World::attachToScene(GameObject* root) { attachToScene(std::vector<GameObject*>{root}); }

void World::attachToScene(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> joined;
    joined.reserve(roots.size());
    for (GameObject* root : roots) {
        // A root listed twice is rejected the second time, because its inScene_ flag is already
        // set by then. Rejected entries do not stop the others.
        if (!root || root->parentObject() || placementOf(*root) != Placement::Detached) {
            log::error("attachToScene: only a detached root object can join the scene");
            continue;
        }
        // Must be set before the erase below, which picks out the objects to remove by this flag.
        root->inScene_ = true;
        sceneRoots_.push_back(root);
        joined.push_back(root);
    }
    // One pass for all of them: a scene has thousands of roots, and erasing each on its own
    // from the front of the list would take quadratic time.
    if (!joined.empty()) std::erase_if(detachedRoots_, [](const GameObject* o) { return o->inScene_; });
    // Every new object is in the scene and marked active before the first awake runs.
    std::vector<GameObject*> changed;
    for (GameObject* root : joined) collectActivation(*root, changed);
    applyActivation(changed);
}

// Moves the whole tree that contains object, not just object itself. clearScene reads sceneRoots_
// alone, so leaving that list is what makes the tree survive.
void World::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (GameObject* p = root->parentObject()) root = p;
    if (root->keepAlive_) return;
    if (!root->inScene_) {
        log::error("dontDestroyOnLoad: '" + root->name() + "' is not in the scene");
        return;
    }
    eraseRoot(sceneRoots_, root);
    root->inScene_ = false;
    root->keepAlive_ = true;
    keepAliveRoots_.push_back(root);
}

bool World::reparent(Transform& child, Transform* newParent, bool worldPositionStays) {
    // Also covers a root that is asked to become a root: nothing changes and the call succeeds.
    if (newParent == child.parent_) return true;
    // A cycle would make the walks up to the root and down through the children endless. Nothing
    // has been modified yet, so refusal leaves the tree as it was.
    if (newParent && (newParent == &child || newParent->isChildOf(child))) {
        log::error("cannot parent '" + child.gameObject().name() + "' to '" +
                   newParent->gameObject().name() + "': it would contain itself");
        return false;
    }
    GameObject& o = child.gameObject();
    // Read before unlinking, since afterwards the old root can no longer be reached. A child taken
    // out of a keep-alive tree thus becomes a keep-alive root rather than a scene root.
    const Placement oldPlacement = placementOf(o);
    Vec3 worldPosition, worldScale;
    Quat worldRotation;
    // The world pose depends on the old parent chain, so it is captured before parent_ changes.
    if (worldPositionStays) {
        worldPosition = child.position();
        worldRotation = child.rotation();
        worldScale = child.lossyScale();
    }

    if (child.parent_) {
        std::erase(child.parent_->children_, &child);
    } else {
        // Only roots appear in the root lists, and only they carry placement flags.
        eraseRoot(*rootList(oldPlacement), &o);
        o.inScene_ = false;
        o.keepAlive_ = false;
    }
    child.parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(&child);
    } else {
        rootList(oldPlacement)->push_back(&o);
        o.inScene_ = oldPlacement == Placement::Scene;
        o.keepAlive_ = oldPlacement == Placement::KeepAlive;
    }
    child.markDirty();
    // Written back after the new parent is linked, so the local values are worked out against it.
    if (worldPositionStays) {
        child.setPosition(worldPosition);
        child.setRotation(worldRotation);
        if (newParent) {
            Vec3 ps = newParent->lossyScale();
            // Local scale is world scale over parent scale: 2 under a parent of 4 gives 0.5. For a
            // parent axis near zero the world value is used unchanged, avoiding a huge or infinite
            // result.
            auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-8f ? a : a / b; };
            child.setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                                 safeDiv(worldScale.z, ps.z)});
        } else {
            child.setLocalScale(worldScale);
        }
    }
    // Comes last, once links, placement flags and pose are settled.
    refreshHierarchy(o);
    return true;
}

// Copies structure only, recursing through the children, and appends an (original, copy) pair for
// the objects, transforms and components it copies. copyWithFields needs those pairs to fill in
// fields and redirect references. The result is a detached root.
GameObject* World::cloneTree(const GameObject& source,
                             std::vector<std::pair<Object*, Object*>>& pairs) {
    GameObject* copy = createDetached(source.name());
    copy->tag_ = source.tag_;
    copy->layer_ = source.layer_;
    copy->activeSelf_ = source.activeSelf_;
    Transform& t = copy->transform();
    t.localPosition_ = source.transform().localPosition_;
    t.localRotation_ = source.transform().localRotation_;
    t.localScale_ = source.transform().localScale_;
    t.markDirty();
    pairs.emplace_back(const_cast<GameObject*>(&source), copy);
    pairs.emplace_back(&source.transform(), &t);
    // Index 0 is the transform, which createDetached has already made and the lines above have
    // filled in.
    for (size_t k = 1; k < source.components_.size(); ++k) {
        Component* sc = source.components_[k].get();
        // Parts awaiting destruction are left out, as are such children below, so a copy does not
        // revive them.
        if (sc->pendingDestroy_) continue;
        const TypeInfo* type = sc->typeInfo_;
        // Without a registered factory the component is skipped and gets no pair; the rest of the
        // tree is still copied.
        if (!type || !type->create) {
            log::error("cannot copy " + sc->typeName() + " on '" + source.name() +
                       "': the type is not registered");
            continue;
        }
        std::unique_ptr<Component> cc = type->create();
        cc->enabled_ = sc->enabled_;
        Component* raw = cc.get();
        copy->attachComponent(std::move(cc), type->hooks);
        pairs.emplace_back(sc, raw);
    }
    for (Transform* child : source.transform().children()) {
        if (child->gameObject().pendingDestroy_) continue;
        GameObject* childCopy = cloneTree(child->gameObject(), pairs);
        // The child copy was made as a detached root; keeping its local pose gives it the same
        // offset from its parent as the original.
        reparent(childCopy->transform(), &t, false);
    }
    return copy;
}

namespace {
// Redirects references that point inside the copied tree, descending into lists and records. If a
// field names the original's own child, the copy names its own child instead; a reference to
// something outside the tree has no entry in the map and stays as it is.
void remapValue(Value& v, const std::unordered_map<Object*, Object*>& map) {
    switch (v.kind()) {
        case Value::Kind::Object: {
            auto it = map.find(v.asObject());
            if (it != map.end()) v = Value(it->second);
            break;
        }
        case Value::Kind::List:
            for (Value& item : v.items()) remapValue(item, map);
            break;
        case Value::Kind::Record:
            for (NamedValue& f : v.fields()) remapValue(f.value, map);
            break;
        default: break;
    }
}
}  // namespace

GameObject* World::copyWithFields(const GameObject& original) {
    std::vector<std::pair<Object*, Object*>> pairs;
    GameObject* copy = cloneTree(original, pairs);
    // The map is completed before a field is copied, because a component may refer to an object
    // that comes later in the tree.
    std::unordered_map<Object*, Object*> map(pairs.begin(), pairs.end());
    for (auto& [src, dst] : pairs) {
        auto* sc = dynamic_cast<Component*>(src);
        // Leaves out game objects and transforms, whose values cloneTree has already copied
        // directly.
        if (!sc || !sc->typeInfo_ || dynamic_cast<Transform*>(sc)) continue;
        for (const FieldInfo* f : sc->typeInfo_->allFields()) {
            if (f->isStatic || !f->serialized || !f->set) continue;
            Value v = f->get(sc);
            remapValue(v, map);
            std::string err;
            // A field that cannot be set is logged and the remaining fields are still copied.
            if (!f->set(dst, v, err)) log::error("copying " + sc->typeName() + "." + f->name + ": " + err);
        }
    }
    return copy;
}

GameObject* World::instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = copyWithFields(original);
    // With a parent, the original's local pose is kept and so becomes an offset from that parent.
    if (parent)
        reparent(copy->transform(), parent, false);
    else
        attachToScene(copy);
    return copy;
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               Transform* parent) {
    GameObject* copy = copyWithFields(original);
    // Placed before it joins the scene, so its awake sees the final pose.
    copy->transform().setPositionAndRotation(position, rotation);
    // Passing true keeps position and rotation as world values under the parent, unlike the
    // overload above.
    if (parent)
        reparent(copy->transform(), parent, true);
    else
        attachToScene(copy);
    return copy;
}

void World::destroy(Object* target, float seconds) {
    if (!target) return;
    // Delayed by the world clock: at time 10, a delay of 2.5 schedules it for 12.5. Zero or a
    // negative delay queues the target now, though its memory is not freed until flushDestroyed.
    if (seconds > 0) {
        delayedCalls_.scheduleDestroy(*target, clock_.time + seconds);
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->pendingDestroy_) return;
        // The whole subtree is marked at once but only its top is queued, since destroyNow takes
        // the rest along. The mark also turns a repeated destroy into a no-op.
        markDestroyed(*go);
        destroyQueue_.push_back(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            log::error("a transform cannot be destroyed on its own; destroy its object");
            return;
        }
        if (c->pendingDestroy_) return;
        c->pendingDestroy_ = true;
        destroyQueue_.push_back(c);
    } else {
        log::error("destroy: not a scene object or component");
    }
}

void World::markDestroyed(GameObject& o) {
    o.pendingDestroy_ = true;
    for (auto& c : o.components_) c->pendingDestroy_ = true;
    for (Transform* child : o.transform().children()) markDestroyed(child->gameObject());
}

void World::clearScene() {
    // Last root first: each leaves the end of the root list, so a scene of many roots goes in
    // linear time.
    const std::vector<GameObject*> roots(sceneRoots_.rbegin(), sceneRoots_.rend());
    for (GameObject* root : roots) destroy(root);
    flushDestroyed();
}

void World::flushDestroyed() {
    // The hook lists compact once for the whole batch, not once per component that leaves them
    // (a scene of many objects would otherwise go in quadratic time).
    ++iteratingHooks_;
    // Hooks may destroy more objects while a batch runs. Those land in the emptied queue and are
    // handled by the next turn, so iterators over the batch stay valid.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (const Ref<Object>& r : batch) {
            Object* o = r.get();
            // An earlier entry can have freed this one along with its tree.
            if (!o) continue;
            // destroy queues only game objects and components, so whatever is not the first is
            // cast to the second.
            if (auto* go = dynamic_cast<GameObject*>(o))
                destroyNow(*go);
            else
                destroyComponentNow(*static_cast<Component*>(o));
        }
    }
    --iteratingHooks_;
    compactHookLists();
}

namespace {
void collectPreOrder(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.transform().children()) collectPreOrder(child->gameObject(), out);
}
}  // namespace

// Works in phases over the whole subtree: stop routines, disable, call onDestroy, drop hook
// entries, unlink, free. No onDestroy in this pass runs until the disabling pass is complete.
// References are used instead of raw pointers because a hook may free an object between phases.
void World::destroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    collectPreOrder(root, subtree);
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());

    for (auto& r : refs)
        if (GameObject* o = r.get())
            for (auto& c : o->components_) routines_.stopAll(*c);
    for (auto& r : refs) {
        GameObject* o = r.get();
        if (!o) continue;
        // Indexed instead of range-based, so a component added by a hook cannot invalidate an
        // iterator.
        for (size_t k = 0; k < o->components_.size(); ++k)
            if (o->components_[k]->enabledState_) disableComponent(*o->components_[k]);
        o->activeInHierarchy_ = false;
    }
    for (auto& r : refs) {
        GameObject* o = r.get();
        if (!o) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component& c = *o->components_[k];
            if (c.destroyed_) continue;
            // Set before the call, so onDestroy cannot run twice even if the hook leads back here.
            c.destroyed_ = true;
            // Components that never woke, such as those on an unused template, get no onDestroy.
            if (c.awakened_ && !dynamic_cast<Transform*>(&c)) safeCall(c, "onDestroy", [&] { c.onDestroy(); });
        }
    }
    for (auto& r : refs)
        if (GameObject* o = r.get())
            for (auto& c : o->components_) {
                routines_.stopAll(*c);  // an onDestroy may have started one
                removeFromHookLists(*c);
            }

    if (!root.transform().parent_) {
        for (auto* list : {&sceneRoots_, &keepAliveRoots_, &detachedRoots_}) eraseRoot(*list, &root);
    } else {
        std::erase(root.transform().parent_->children_, &root.transform());
        root.transform().parent_ = nullptr;
    }
    // Free children first; everything below the root goes with it.
    subtree.clear();
    // Collected again because hooks may have added, moved or removed children since the first
    // pass.
    collectPreOrder(root, subtree);
    // Parents precede children in the list, so walking it backwards frees B, A1, A, root for root,
    // A, A1, B.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) freeObject(*it);
}

// Follows the same phases as destroyNow for a single component, while its owner lives on.
void World::destroyComponentNow(Component& c) {
    routines_.stopAll(c);
    if (c.enabledState_) disableComponent(c);
    if (!c.destroyed_) {
        c.destroyed_ = true;
        if (c.awakened_) safeCall(c, "onDestroy", [&] { c.onDestroy(); });
    }
    // Repeated because the disable and destroy hooks may have started routines.
    routines_.stopAll(c);
    removeFromHookLists(c);
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    // Erasing frees the component, so c must not be used after this. The order of the others is
    // kept, leaving the transform first.
    if (it != list.end()) list.erase(it);
}

void World::freeObject(GameObject* o) {
    for (auto& c : o->components_) removeFromHookLists(*c);
    size_t slot = o->worldSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != o) return;
    // Fills the gap with the last object to avoid shifting the array: freeing slot 1 of 5 moves
    // the object from slot 4 to slot 1 and updates its worldSlot_. The order of objects_ therefore
    // means nothing.
    if (slot != objects_.size() - 1) {
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->worldSlot_ = slot;
    }
    objects_.pop_back();
}

// ---------------------------------------------------------------- queries

bool World::forEachUntil(const std::function<bool(GameObject&)>& visit) const {
    // Depth first, parent before children; a true from visit unwinds every level. It is a
    // std::function so that the lambda can call itself.
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (visit(o)) return true;
        for (Transform* child : o.transform().children())
            if (walk(child->gameObject())) return true;
        return false;
    };
    // The root lists are iterated in place, so visit must not add or remove roots.
    for (const auto* list : {&sceneRoots_, &keepAliveRoots_})
        for (GameObject* root : *list)
            if (walk(*root)) return true;
    return false;
}

void World::forEachObject(const std::function<void(GameObject&)>& visit) const {
    forEachUntil([&](GameObject& o) {
        visit(o);
        return false;
    });
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachUntil([&](GameObject& o) {
        // Inactive objects are passed over, but their children are still visited.
        if (o.activeInHierarchy() && o.compareTag(tag)) found = &o;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> World::findObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.compareTag(tag)) out.push_back(&o);
    });
    return out;
}

GameObject* World::find(std::string_view pathOrName) const {
    if (pathOrName.empty()) return nullptr;
    // A plain name matches an object at any depth, the first active one in walk order.
    if (pathOrName.front() != '/') {
        GameObject* found = nullptr;
        forEachUntil([&](GameObject& o) {
            if (o.activeInHierarchy() && o.name() == pathOrName) found = &o;
            return found != nullptr;
        });
        return found;
    }
    std::string_view rest = pathOrName.substr(1);
    const size_t slash = rest.find('/');
    // For "/Ship/Gun/Barrel" the root name is "Ship" and "Gun/Barrel" is looked up below it.
    // Without a second slash the whole rest is the root name.
    const std::string_view rootName = rest.substr(0, slash);
    for (const auto* list : {&sceneRoots_, &keepAliveRoots_}) {
        for (GameObject* root : *list) {
            if (root->name() != rootName) continue;
            // Unlike the search by name, this does not test whether the root is active.
            if (slash == std::string_view::npos) return root;
            // Several roots may share a name, so a miss under one goes on to the next.
            if (Transform* t = root->transform().find(rest.substr(slash + 1))) return &t->gameObject();
        }
    }
    return nullptr;
}

}  // namespace platform
