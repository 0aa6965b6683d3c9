#pragma once
// EventChannel: a game-wide list of (subscriber, operation). Raising it calls a snapshot of the
// list in subscription order, so subscribers may join or leave during the call; subscribers
// destroyed meanwhile are skipped. Raising an empty channel does nothing.

#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/safe_call.h"

namespace platform {

template <class... Args>
class EventChannel {
public:
    template <class T>
    void subscribe(T* subscriber, void (T::*op)(Args...)) {
        if (!subscriber) return;
        Entry e;
        e.owner = static_cast<Component*>(subscriber);
        e.key = keyOf(op);
        e.call = [subscriber, op](Args... args) { (subscriber->*op)(args...); };
        entries_.push_back(std::move(e));
    }

    // Removes the newest matching subscription.
    template <class T>
    void unsubscribe(T* subscriber, void (T::*op)(Args...)) {
        const Key key = keyOf(op);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->owner.get() == static_cast<Component*>(subscriber) && it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    void raise(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            Component* owner = e.owner.get();
            if (!owner || owner->isDestroyed()) continue;
            safeCall(*owner, "event subscriber", [&] { e.call(args...); });
        }
    }

    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Key {
        unsigned char bytes[2 * sizeof(void*)] = {};
        friend bool operator==(const Key& a, const Key& b) {
            return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
        }
    };
    template <class M>
    static Key keyOf(M op) {
        static_assert(sizeof(M) <= sizeof(Key::bytes));
        Key k;
        std::memcpy(k.bytes, &op, sizeof(M));
        return k;
    }
    struct Entry {
        Ref<Component> owner;
        Key key;
        std::function<void(Args...)> call;
    };
    std::vector<Entry> entries_;
};

}  // namespace platform
