// The lifecycle half of the world: activation, component states, the per-hook lists and the
// frame loop.

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/safe_call.h"
#include "platform/core/world.h"

namespace platform {

// ---------------------------------------------------------------- lifecycle

void World::collectActivation(GameObject& top, std::vector<GameObject*>& changed) {
    GameObject* parent = top.parentObject();
    // A root has no parent to ask, so its placement decides: a detached root is treated as if its
    // parent were inactive, which keeps its whole tree inactive whatever activeSelf_ says.
    const bool parentActive =
        parent ? parent->activeInHierarchy_ : placementOf(top) != Placement::Detached;
    // An explicit stack walks the tree; children are pushed last to first so they pop in order,
    // parents before children. Flags for the whole tree are written here before applyActivation
    // runs a hook, so hooks see the final state.
    std::vector<std::pair<GameObject*, bool>> stack{{&top, parentActive}};
    while (!stack.empty()) {
        auto [o, above] = stack.back();
        stack.pop_back();
        const bool active = above && o->activeSelf_;
        if (active != o->activeInHierarchy_) {
            o->activeInHierarchy_ = active;
            changed.push_back(o);
        }
        const auto& children = o->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back(&(*it)->gameObject(), active);
    }
}

void World::refreshHierarchy(GameObject& top) {
    std::vector<GameObject*> changed;
    collectActivation(top, changed);
    applyActivation(changed);
}

void World::applyActivation(const std::vector<GameObject*>& changed) {
    if (changed.empty()) return;
    std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
    // The first entry decides the direction for the whole batch; the checks inside skip entries
    // that are gone or whose flag an earlier hook has flipped since.
    if (!changed.front()->activeInHierarchy_) {
        // Routines stop for good when their object goes inactive.
        for (auto& r : refs)
            if (GameObject* o = r.get(); o && !o->activeInHierarchy_)
                for (auto& c : o->components_) routines_.stopAll(*c);
        for (auto& r : refs) {
            GameObject* o = r.get();
            if (!o || o->activeInHierarchy_) continue;
            for (size_t k = 0; k < o->components_.size(); ++k)
                if (o->components_[k]->enabledState_) disableComponent(*o->components_[k]);
        }
    } else {
        for (auto& r : refs) {
            GameObject* o = r.get();
            if (!o || !o->activeInHierarchy_) continue;
            for (size_t k = 1; k < o->components_.size() && o->activeInHierarchy_; ++k)
                refreshComponent(*o->components_[k]);
        }
    }
}

// Brings enabledState_ into line with what enabled_ and the object's activity ask for. awake needs
// just an active object, so a disabled component is awakened too, without onEnable.
void World::refreshComponent(Component& c) {
    if (c.destroyed_ || dynamic_cast<Transform*>(&c)) return;
    GameObject& o = *c.gameObject_;
    if (o.activeInHierarchy_ && !c.awakened_) {
        // Set before the call, so that awake toggling its own enabled flag can re-enter here
        // without a second awake.
        c.awakened_ = true;
        safeCall(c, "awake", [&] { c.awake(); });
    }
    // Worked out after awake, which may have disabled the component or its object; onEnable is
    // then skipped.
    const bool want = c.enabled_ && o.activeInHierarchy_ && !c.destroyed_;
    if (want && !c.enabledState_)
        enableComponent(c);
    else if (!want && c.enabledState_)
        disableComponent(c);
}

void World::enableComponent(Component& c) {
    c.enabledState_ = true;
    addToHookLists(c);
    safeCall(c, "onEnable", [&] { c.onEnable(); });
    // onEnable may have disabled the component again, so the state is re-read. startQueued_ stops
    // a disable and re-enable before the flush from queuing it twice.
    if (c.enabledState_ && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void World::disableComponent(Component& c) {
    c.enabledState_ = false;
    removeFromHookLists(c);
    safeCall(c, "onDisable", [&] { c.onDisable(); });
}

void World::flushStarts() {
    // The size is re-read each turn, so components that a start call activates are started in this
    // same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        // Cleared before the checks: a component skipped because it is disabled can then queue
        // again when next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->enabledState_ || c->pendingDestroy_) continue;
        c->started_ = true;
        safeCall(*c, "start", [&] { c->start(); });
    }
    startQueue_.clear();
}

void World::onActiveSelfChanged(GameObject& object) { refreshHierarchy(object); }

void World::onComponentEnabledChanged(Component& component) { refreshComponent(component); }

void World::onComponentAdded(Component& component) {
    if (component.gameObject_->activeInHierarchy_) refreshComponent(component);
}

// The hook bit of each list, by HookList.
static constexpr uint8_t kListBits[kHookListCount] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};

void World::addToHookLists(Component& c) {
    for (int k = 0; k < kHookListCount; ++k) {
        // An index of -1 means not in the list; 0 or more is the component's slot, which lets
        // removal go straight to it.
        if (!(c.hooks_ & kListBits[k]) || c.listIndex_[k] >= 0) continue;
        c.listIndex_[k] = static_cast<int32_t>(hookLists_[k].size());
        hookLists_[k].push_back(&c);
    }
}

void World::removeFromHookLists(Component& c) {
    for (int k = 0; k < kHookListCount; ++k) {
        if (c.listIndex_[k] < 0) continue;
        // Blanked rather than erased, so a running runHookList keeps its position and the other
        // components' stored indices stay right until compaction.
        hookLists_[k][c.listIndex_[k]] = nullptr;
        c.listIndex_[k] = -1;
        hookListDirty_[k] = true;
    }
    compactHookLists();
}

void World::compactHookLists() {
    // Slots must not move while a list is being run; the outermost runHookList compacts once its
    // counter is back at 0.
    if (iteratingHooks_ != 0) return;
    for (int k = 0; k < kHookListCount; ++k) {
        if (!hookListDirty_[k]) continue;
        auto& list = hookLists_[k];
        size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            // Order is kept and the stored index follows the move: [A, null, B] becomes [A, B],
            // with B's index going from 2 to 1.
            c->listIndex_[k] = static_cast<int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
        hookListDirty_[k] = false;
    }
}

void World::runHookList(HookList which) {
    ++iteratingHooks_;
    auto& list = hookLists_[static_cast<int>(which)];
    // The length is fixed up front, so components enabled during the pass wait for the next one.
    // Slots are read by index because such additions may reallocate the vector.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || c->pendingDestroy_) continue;
        switch (which) {
            case HookList::Update: safeCall(*c, "update", [c] { c->update(); }); break;
            case HookList::LateUpdate: safeCall(*c, "lateUpdate", [c] { c->lateUpdate(); }); break;
            case HookList::FixedUpdate: safeCall(*c, "fixedUpdate", [c] { c->fixedUpdate(); }); break;
        }
    }
    --iteratingHooks_;
    compactHookLists();
}

// ---------------------------------------------------------------- frame loop

void World::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        log::error("time scale " + std::to_string(scale) + " refused: it must be 0 or more");
        return;
    }
    clock_.timeScale = scale;
}

void World::addSubsystem(FrameSubsystem* subsystem) { subsystems_.push_back(subsystem); }

void World::removeSubsystem(FrameSubsystem* subsystem) {
    if (iteratingSubsystems_ == 0) {
        std::erase(subsystems_, subsystem);
        return;
    }
    std::replace(subsystems_.begin(), subsystems_.end(), subsystem, static_cast<FrameSubsystem*>(nullptr));
}

FrameSubsystem& World::adoptSubsystem(std::unique_ptr<FrameSubsystem> subsystem) {
    FrameSubsystem& s = *subsystem;
    addSubsystem(&s);
    ownedSubsystems_.push_back(std::move(subsystem));
    return s;
}

void World::setApplicationPaused(bool paused) { pauseRequested_ = paused; }

void World::applyApplicationPause() {
    if (pauseRequested_ == pauseApplied_) return;
    pauseApplied_ = pauseRequested_;
    if (pauseApplied_) {
        // heldFrames keeps counting across pauses, so its value at the start is noted: 120 here
        // and 150 at resume logs 30.
        heldSince_ = clock_.heldFrames;
        log::info("application paused: frames are held");
    } else {
        log::info("application resumed after " + std::to_string(clock_.heldFrames - heldSince_) + " held frames");
    }
    const bool paused = pauseApplied_;
    forEachSubsystem([paused](FrameSubsystem& s) { s.applicationPause(paused); });
}

void World::setDrawInterval(int frames) {
    // Values below 1 become 1, which also keeps renderPhase from dividing by 0.
    drawInterval_ = std::max(frames, 1);
    drawTick_ = 0;
}

void World::renderPhase() {
    // With an interval of 3, ticks 0, 3 and 6 draw and the ones between return early.
    if (drawTick_++ % static_cast<uint64_t>(drawInterval_) != 0) return;
    forEachSubsystem([](FrameSubsystem& s) { s.render(); });
}

void World::runHeldFrame(double raw) {
    inFrame_ = true;  // scene changes and the like wait for a frame's end, as in any frame
    clock_.held = true;
    clock_.unscaledDeltaTime = raw;
    clock_.deltaTime = 0;
    clock_.realtime += raw;
    ++clock_.heldFrames;
    forEachSubsystem([](FrameSubsystem& s) { s.pollInput(); });
    renderPhase();
    flushDestroyed();
    inFrame_ = false;
}

void World::runFrame(double realSeconds) {
    // NaN, infinite, zero and negative durations become 0, so the frame still runs but adds no
    // time.
    const double raw = std::isfinite(realSeconds) && realSeconds > 0 ? realSeconds : 0.0;
    applyApplicationPause();
    if (pauseApplied_) {
        runHeldFrame(raw);
        return;
    }
    inFrame_ = true;
    clock_.inFrame = true;
    clock_.held = false;
    clock_.unscaledDeltaTime = raw;
    clock_.realtime += raw;
    clock_.unscaledTime += raw;
    // The cap applies before scaling: were it 0.1, a 2 second hitch at scale 0.5 would give 0.05,
    // while the unscaled clocks take the full 2.
    clock_.deltaTime = std::min(raw, Clock::kMaximumDeltaTime) * clock_.timeScale;
    clock_.frameTime += clock_.deltaTime;

    forEachSubsystem([](FrameSubsystem& s) { s.pollInput(); });
    flushStarts();

    clock_.physicsAccumulator += clock_.deltaTime;
    int steps = 0;
    // The remainder carries over to later frames. The 1e-9 lets a step run when rounding leaves
    // the sum a hair short.
    while (clock_.physicsAccumulator + 1e-9 >= Clock::kPhysicsStep) {
        if (steps == Clock::kMaxPhysicsStepsPerFrame) {
            clock_.physicsAccumulator = 0;  // give up on time we cannot catch up with
            break;
        }
        clock_.inPhysicsStep = true;
        clock_.fixedTime += Clock::kPhysicsStep;
        clock_.time = clock_.fixedTime;
        runHookList(HookList::FixedUpdate);
        forEachSubsystem([](FrameSubsystem& s) { s.physicsStep(static_cast<float>(Clock::kPhysicsStep)); });
        clock_.physicsAccumulator -= Clock::kPhysicsStep;
        clock_.inPhysicsStep = false;
        ++steps;
        // Components enabled during this step get start before the next step or update.
        flushStarts();
    }
    clock_.time = clock_.frameTime;

    runHookList(HookList::Update);
    forEachSubsystem([](FrameSubsystem& s) { s.afterUpdate(); });
    routines_.resumeFrame();
    delayedCalls_.runDue(clock_.time, clock_.deltaTime);
    runHookList(HookList::LateUpdate);
    renderPhase();
    routines_.resumeEndOfFrame();
    flushDestroyed();
    // Cleared before endFrame, since scene changes happen there and clearScene is not for use
    // inside a frame.
    inFrame_ = false;
    clock_.inFrame = false;
    ++clock_.frameCount;
    forEachSubsystem([](FrameSubsystem& s) { s.endFrame(); });
}

}  // namespace platform
