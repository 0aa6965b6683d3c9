#pragma once
// Base of everything a Ref<T> can point at (scene objects, components, assets).
// Each object owns a slot in a global table; the slot's generation changes when the object is
// freed, so a stale handle is detected instead of dereferenced.

#include <cstdint>

namespace platform {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 means "no object"

    bool valid() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

// The slot table behind ObjectId. Main thread only.
class ObjectTable {
public:
    static Object* lookup(ObjectId id) {
        if (id.index >= slotCount_) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static ObjectId allocate(Object* object);
    static void release(ObjectId id);
    static uint32_t liveCount() { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    static Slot* slots_;
    static uint32_t slotCount_;
    static uint32_t capacity_;
    static uint32_t freeHead_;  // index + 1 of the first free slot, 0 when none
    static uint32_t live_;
};

}  // namespace platform
