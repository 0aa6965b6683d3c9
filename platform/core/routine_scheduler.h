#pragma once
// RoutineScheduler: owns the coroutine frames of running routines and resumes them when their
// waits are over. Main thread only.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {

class Component;

struct RoutineRecord {
    uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Ref<Component> owner;
    Component* ownerRaw = nullptr;  // identity for stopAll; never dereferenced once freed
    Routine::Handle handle;
    int waitKind = 0;  // a Routine::kWait* value, kWaitChild, or 0 while running
    double until = 0;
    int64_t readyFrame = 0;
    uint64_t parentId = 0;   // the routine awaiting this one
    uint64_t waitingOn = 0;  // the child this one awaits
    bool running = false;
    bool stopped = false;
};

class RoutineScheduler {
public:
    static constexpr int kWaitChild = 5;

    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    // Starts the routine now: it runs until its first wait.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(Component& owner);
    bool isRunning(RoutineHandle handle) const;
    size_t activeCount() const { return byId_.size(); }

    // Resumes the routines whose scaled, real-time or next-frame waits are over.
    void resumeFrame();
    // Resumes the routines waiting for the end of this frame.
    void resumeEndOfFrame();
    void clear();

    const Clock& clock() const { return clock_; }
    bool inEndOfFrame() const { return inEndOfFrame_; }

    // Used by Routine's awaiters.
    bool startChild(RoutineRecord& parent, Routine::Handle child);

private:
    RoutineRecord* find(uint64_t id) const;
    RoutineRecord* add(Component& owner, Routine::Handle handle, uint64_t parentId);
    void resume(RoutineRecord* record);
    void finish(RoutineRecord* record);
    void stopRecord(RoutineRecord* record);
    void destroyFrame(RoutineRecord* record);
    void compact();

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineRecord>> records_;
    std::unordered_map<uint64_t, RoutineRecord*> byId_;
    uint64_t nextId_ = 1;
    bool inEndOfFrame_ = false;
    int passDepth_ = 0;
};

}  // namespace platform
