/*
 * Runs coroutines as records that tie a frame to its owner, its current wait and, for an awaited
 * child, its parent. start() and startChild() run a routine up to its first wait, the awaiters
 * note on the record what it waits for, and the two per-frame passes resume what is due. A
 * finished child hands its value to the parent and resumes it. passDepth_ counts nested work on
 * the list; dead records stay in place until compact() runs at depth zero.
 */
#include "platform/core/routine_scheduler.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {

RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineRecord* RoutineScheduler::find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

RoutineRecord* RoutineScheduler::add(Component& owner, Routine::Handle handle, uint64_t parentId) {
    auto record = std::make_unique<RoutineRecord>();
    record->id = nextId_++;
    record->scheduler = this;
    record->owner = &owner;
    record->ownerRaw = &owner;
    record->handle = handle;
    record->parentId = parentId;
    // Must be set before the first resume, since the awaiters find the scheduler through it.
    // Records are held by unique_ptr, so the pointer survives growth of the vector.
    handle.promise().record = record.get();
    RoutineRecord* raw = record.get();
    records_.push_back(std::move(record));
    byId_[raw->id] = raw;
    ++owner.routineCount_;
    return raw;
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.isDestroyed()) {
        log::error("cannot start a routine of " + owner.typeName() + " on '" +
                   owner.gameObject().name() + "': the object is inactive");
        return {};
    }
    RoutineRecord* record = add(owner, routine.release(), 0);
    // Copied now because the routine may finish inside resume(); the caller then gets a handle
    // that is no longer running.
    RoutineHandle handle{record->id};
    ++passDepth_;
    resume(record);
    --passDepth_;
    return handle;
}

// The result goes back through await_suspend: true suspends the parent, false lets it carry on at
// once.
bool RoutineScheduler::startChild(RoutineRecord& parent, Routine::Handle child) {
    Component* owner = parent.owner.get();
    if (!owner || !child) {
        if (child) child.destroy();
        return false;  // nothing to wait for: carry on
    }
    RoutineRecord* record = add(*owner, child, parent.id);
    parent.waitKind = kWaitChild;
    parent.waitingOn = record->id;
    uint64_t childId = record->id;
    ++passDepth_;
    resume(record);
    --passDepth_;
    if (parent.stopped) return true;  // suspend, so the scheduler can free the parent
    // A child that finished without waiting is already gone from byId_, and finish() has left its
    // value in the parent's promise.
    if (find(childId)) return true;   // the child waits: so does the parent
    parent.waitKind = 0;
    parent.waitingOn = 0;
    return false;
}

void RoutineScheduler::resume(RoutineRecord* record) {
    // While this is set, stopRecord() only marks the record, because a frame must not be destroyed
    // while it is executing. The stop is carried out below, once control has returned. Callers
    // keep passDepth_ raised so compact() cannot erase the record meanwhile.
    record->running = true;
    record->waitKind = 0;
    record->handle.resume();
    record->running = false;
    if (record->stopped) {
        destroyFrame(record);
        return;
    }
    if (record->handle.done()) finish(record);
}

void RoutineScheduler::finish(RoutineRecord* record) {
    auto& promise = record->handle.promise();
    // An error ends here in the log and is not rethrown into the parent, which goes on with
    // whatever value the child last yielded.
    if (promise.error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Component* owner = record->owner.get();
        log::error("routine of " + (owner ? owner->typeName() + " on '" + owner->gameObject().name() + "'"
                                          : std::string("a destroyed component")) +
                   " failed: " + what);
    }
    // The value and both ids are taken out first, as destroyFrame() destroys the promise.
    Value result = std::move(promise.lastValue);
    uint64_t id = record->id;
    uint64_t parentId = record->parentId;
    destroyFrame(record);

    RoutineRecord* parent = parentId ? find(parentId) : nullptr;
    if (!parent || parent->stopped || parent->waitingOn != id) return;
    parent->handle.promise().childValue = std::move(result);
    parent->waitingOn = 0;
    if (parent->running) {
        parent->waitKind = 0;  // still inside its await: it sees the child gone and goes on
        return;
    }
    // The parent was suspended, so it continues right away in the same pass instead of a frame
    // later.
    ++passDepth_;
    resume(parent);
    --passDepth_;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    ++passDepth_;
    if (RoutineRecord* record = find(handle.id)) stopRecord(record);
    --passDepth_;
    compact();
}

void RoutineScheduler::stopRecord(RoutineRecord* record) {
    if (record->stopped) return;
    // Marked before the child is visited, so a stop that comes back to this record returns at
    // once.
    record->stopped = true;
    // A child exists only to serve its parent.
    if (record->waitingOn)
        if (RoutineRecord* child = find(record->waitingOn)) stopRecord(child);
    if (!record->running) destroyFrame(record);
}

void RoutineScheduler::stopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    ++passDepth_;  // no compaction while walking the list
    for (size_t i = 0; i < records_.size(); ++i) {
        RoutineRecord* r = records_[i].get();
        // The address still matches when the Ref no longer resolves. Checking the handle first
        // skips dead records, whose stored address may be stale.
        if (r->handle && r->ownerRaw == &owner) stopRecord(r);
    }
    --passDepth_;
    compact();
}

void RoutineScheduler::destroyFrame(RoutineRecord* record) {
    if (!record->handle) return;
    Routine::Handle handle = record->handle;
    // Unregistered before destroy(), because destructors of the coroutine's locals may call back
    // into the scheduler and must not find this record. The empty handle also marks it for
    // compact() and makes a second call harmless.
    record->handle = {};
    byId_.erase(record->id);
    if (Component* owner = record->owner.get()) --owner->routineCount_;
    handle.destroy();
    if (passDepth_ == 0) compact();
}

// A routine that stops itself still counts as running until it next suspends or ends.
bool RoutineScheduler::isRunning(RoutineHandle handle) const { return find(handle.id) != nullptr; }

void RoutineScheduler::resumeFrame() {
    ++passDepth_;
    const int64_t frame = clock_.frameCount;
    // Routines started during the pass are appended beyond n and not visited; they have already
    // run to their first wait.
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord* r = records_[i].get();
        // A zero-second wait begun earlier in this frame is already due by time; readyFrame is
        // what holds it back.
        if (!r->handle || r->running || r->stopped || r->readyFrame > frame) continue;
        Component* owner = r->owner.get();
        if (!owner || owner->isDestroyed()) continue;
        bool due = false;
        switch (r->waitKind) {
            case Routine::kWaitScaled: due = clock_.scaledReached(r->until); break;
            case Routine::kWaitReal: due = clock_.realReached(r->until); break;
            case Routine::kWaitNextFrame: due = true; break;
            // End-of-frame waits belong to the other pass, and a parent waiting on a child is
            // resumed by finish().
            default: break;
        }
        if (due) resume(r);
    }
    --passDepth_;
    compact();
}

void RoutineScheduler::resumeEndOfFrame() {
    ++passDepth_;
    // Makes an end-of-frame wait begun during this pass count for the next frame.
    inEndOfFrame_ = true;
    const int64_t frame = clock_.frameCount;
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord* r = records_[i].get();
        if (!r->handle || r->running || r->stopped || r->waitKind != Routine::kWaitEndOfFrame ||
            r->readyFrame > frame)
            continue;
        Component* owner = r->owner.get();
        if (!owner || owner->isDestroyed()) continue;
        resume(r);
    }
    inEndOfFrame_ = false;
    --passDepth_;
    compact();
}

void RoutineScheduler::compact() {
    if (passDepth_ != 0) return;
    std::erase_if(records_, [](const std::unique_ptr<RoutineRecord>& r) { return !r->handle; });
}

void RoutineScheduler::clear() {
    // Keeps destroyFrame() from compacting the vector this loop is walking.
    ++passDepth_;
    for (auto& r : records_) {
        r->stopped = true;
        destroyFrame(r.get());
    }
    --passDepth_;
    records_.clear();
    byId_.clear();
}

// Awaiters live here because they need the scheduler.

void Routine::WaitAwaiter::await_suspend(Handle h) const {
    RoutineRecord* record = h.promise().record;
    const RoutineScheduler& scheduler = *record->scheduler;
    const Clock& clock = scheduler.clock();
    record->waitKind = kind;
    switch (kind) {
        case kWaitScaled:
            record->until = clock.time + seconds;
            record->readyFrame = clock.nextFrame();
            break;
        case kWaitReal:
            record->until = clock.unscaledTime + seconds;
            record->readyFrame = clock.nextFrame();
            break;
        case kWaitNextFrame: record->readyFrame = clock.nextFrame(); break;
        case kWaitEndOfFrame:
            // A wait begun during frame 10, before the end-of-frame pass, gets readyFrame 10 and
            // resumes in that frame's pass.
            record->readyFrame = scheduler.inEndOfFrame() ? clock.nextFrame() : clock.frameCount;
            break;
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle parentHandle) {
    parent = parentHandle;
    RoutineRecord* record = parent.promise().record;
    // Emptying child leaves the scheduler as the frame's one owner; startChild() destroys it if it
    // cannot be started.
    return record->scheduler->startChild(*record, std::exchange(child, {}));
}

Value Routine::ChildAwaiter::await_resume() {
    // The child has finished and left its last value with the parent.
    return std::move(parent.promise().childValue);
}

}  // namespace platform
