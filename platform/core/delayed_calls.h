#pragma once
// Delayed calls: a registered operation of a component run by name after N seconds of scaled
// time, and destructions scheduled for later. Never cancelled except on request; a call whose
// component was destroyed is dropped.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/ref.h"

namespace platform {

class Component;
struct OpInfo;

class DelayedCalls {
public:
    void schedule(Component& target, const OpInfo& op, double due);
    void scheduleDestroy(Object& target, double due);
    void cancel(const Component& target);
    void cancel(const Component& target, std::string_view op);
    bool isPending(const Component& target, std::string_view op) const;
    size_t size() const { return entries_.size(); }

    // Runs everything due at `now` (Clock::reached, the clock having moved `step` this frame)
    // that was scheduled before this call began; calls scheduled while it runs wait for the next
    // frame even when due.
    void runDue(double now, double step);
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Ref<Object> target;
        const OpInfo* op = nullptr;  // null: destroy the target
    };
    using Key = std::pair<double, uint64_t>;  // due time, then scheduling order
    std::map<Key, Entry> entries_;
    uint64_t nextSeq_ = 0;
};

}  // namespace platform
