/*
 * Holds pending calls and destructions in one map sorted by due time, with a running sequence
 * number to break ties. Cancelling and the pending query look only at calls, never at
 * destructions. runDue works from the front and removes an entry before acting on it, so the
 * called operation may itself schedule or cancel.
 */
#include "platform/core/delayed_calls.h"

#include <exception>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace platform {

void DelayedCalls::schedule(Component& target, const OpInfo& op, double due) {
    entries_.emplace(Key{due, nextSeq_++}, Entry{Ref<Object>(&target), &op});
}

void DelayedCalls::scheduleDestroy(Object& target, double due) {
    entries_.emplace(Key{due, nextSeq_++}, Entry{Ref<Object>(&target), nullptr});
}

void DelayedCalls::cancel(const Component& target) {
    std::erase_if(entries_, [&](const auto& kv) {
        return kv.second.op && kv.second.target.get() == &target;
    });
}

void DelayedCalls::cancel(const Component& target, std::string_view op) {
    std::erase_if(entries_, [&](const auto& kv) {
        // op is tested first because it is null for a destruction.
        return kv.second.op && kv.second.target.get() == &target && kv.second.op->name == op;
    });
}

bool DelayedCalls::isPending(const Component& target, std::string_view op) const {
    for (const auto& [key, e] : entries_)
        if (e.op && e.target.get() == &target && e.op->name == op) return true;
    return false;
}

void DelayedCalls::runDue(double now, double step) {
    // Entries numbered from here on were added during this run; without the limit, an operation
    // that reschedules itself with no delay would keep the loop going.
    const uint64_t limit = nextSeq_;
    auto it = entries_.begin();
    while (it != entries_.end() && Clock::reached(now, it->first.first, step)) {
        if (it->first.second >= limit) {
            // Skipped rather than ending the loop, as an older due entry may sort behind it.
            ++it;
            continue;
        }
        // Copied because the erase below frees the map's own entry before the call is made.
        Entry entry = it->second;
        entries_.erase(it);
        Object* target = entry.target.get();
        if (target) {
            if (!entry.op) {
                World::current().destroy(target);
            } else {
                auto* component = static_cast<Component*>(target);
                if (!component->isDestroyed()) {
                    try {
                        entry.op->call(component, {});
                    } catch (const std::exception& e) {
                        log::error("delayed call " + component->typeName() + "." + entry.op->name +
                                   " on '" + component->gameObject().name() + "' failed: " + e.what());
                    }
                }
            }
        }
        // The call may have added or removed entries; start over from the earliest.
        it = entries_.begin();
    }
}

}  // namespace platform
