// Forced overlaps, for scripted touches: pairs that count as overlapping whatever their shapes
// do, so that the steps deliver their enter, stay and exit as for a real overlap.

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world_impl.h"

namespace platform {

using namespace physics_detail;

// Returns the first reason found, or an empty string as the go-ahead. Both forceOverlap and each
// step's collectFound rely on that empty string.
std::string PhysicsWorld::touchRefusal(const Collider& a, const Collider& b) const {
    if (&a == &b) return "a collider cannot touch itself";
    for (const Collider* c : {&a, &b})
        if (c->physics_ != this || !c->entry_)
            return describeObject(c) + " is not in the physics (disabled, inactive, or no physics world)";
    if (!a.isTrigger && !b.isTrigger)
        return "neither " + describeObject(&a) + " nor " + describeObject(&b) + " is a trigger";
    Rigidbody* ra = bodyOf(a);
    Rigidbody* rb = bodyOf(b);
    // Two static colliders both give null here, so `ra` is tested first and they fall through to
    // the next rule.
    if (ra && ra == rb) return describeObject(&a) + " and " + describeObject(&b) + " are parts of the same Rigidbody";
    if (!ra && !rb)
        return "neither " + describeObject(&a) + " nor " + describeObject(&b) +
               " has a Rigidbody (static colliders do not touch each other)";
    const int la = a.gameObject().layer(), lb = b.gameObject().layer();
    if (!layersCollide(la, lb))
        return "layers " + std::to_string(la) + " and " + std::to_string(lb) + " do not collide";
    return "";
}

bool PhysicsWorld::forceOverlap(Collider& a, Collider& b, std::string* error) {
    const std::string why = touchRefusal(a, b);
    if (!why.empty()) {
        if (error) *error = why;
        return false;
    }
    // makePair puts the sides in a fixed order, so (a, b) and (b, a) name the same pair. The list
    // is kept sorted for lower_bound, and forcing a pair twice succeeds without adding it again.
    const Pair p = makePair(a.entry_, b.entry_);
    auto& f = impl_->forced;
    auto it = std::lower_bound(f.begin(), f.end(), p);
    if (it == f.end() || it->key() != p.key()) f.insert(it, p);
    return true;
}

// Only takes the pair off the forced list. The exit comes from the next step's comparison, and not
// at all while the shapes themselves overlap.
bool PhysicsWorld::releaseOverlap(const Collider& a, const Collider& b) {
    if (!a.entry_ || !b.entry_ || a.physics_ != this || b.physics_ != this) return false;
    const Pair p = makePair(a.entry_, b.entry_);
    auto& f = impl_->forced;
    auto it = std::lower_bound(f.begin(), f.end(), p);
    if (it == f.end() || it->key() != p.key()) return false;
    f.erase(it);
    return true;
}

bool PhysicsWorld::isOverlapForced(const Collider& a, const Collider& b) const {
    if (!a.entry_ || !b.entry_ || a.physics_ != this || b.physics_ != this) return false;
    const Pair p = makePair(a.entry_, b.entry_);
    return containsPair(impl_->forced, p.lo, p.hi);
}

// Reads the list left by the last step, minus pairs removed since by removeCollider. A pair forced
// just now shows up only after a step has run.
bool PhysicsWorld::isOverlapping(const Collider& a, const Collider& b) const {
    if (!a.entry_ || !b.entry_ || a.physics_ != this || b.physics_ != this) return false;
    const Pair p = makePair(a.entry_, b.entry_);
    return containsPair(impl_->overlaps, p.lo, p.hi);
}

}  // namespace platform
