/*
 * Hands out slots that map an ObjectId to its object, growing the array when no freed slot is
 * left. An Object takes its slot on construction and gives it back on destruction, and the changed
 * generation makes old ids fail lookup.
 */
#include "platform/core/object.h"

#include <cstdlib>
#include <new>

namespace platform {

ObjectTable::Slot* ObjectTable::slots_ = nullptr;
uint32_t ObjectTable::slotCount_ = 0;
uint32_t ObjectTable::capacity_ = 0;
uint32_t ObjectTable::freeHead_ = 0;
uint32_t ObjectTable::live_ = 0;

ObjectId ObjectTable::allocate(Object* object) {
    uint32_t index;
    if (freeHead_ != 0) {
        index = freeHead_ - 1;
        freeHead_ = slots_[index].nextFree;
    } else {
        if (slotCount_ == capacity_) {
            // Growth may move the array, so no Slot pointer or reference may be kept across
            // allocate().
            uint32_t newCapacity = capacity_ == 0 ? 1024 : capacity_ * 2;
            // Slots are trivially copyable; realloc keeps lookups a plain array read.
            void* grown = std::realloc(slots_, sizeof(Slot) * newCapacity);
            if (!grown) throw std::bad_alloc();
            slots_ = static_cast<Slot*>(grown);
            for (uint32_t i = capacity_; i < newCapacity; ++i) new (&slots_[i]) Slot();
            capacity_ = newCapacity;
        }
        index = slotCount_++;
    }
    slots_[index].object = object;
    ++live_;
    return ObjectId{index, slots_[index].generation};
}

void ObjectTable::release(ObjectId id) {
    if (id.index >= slotCount_) return;
    Slot& s = slots_[id.index];
    // A second release of the same id stops here, since the first changed the generation.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // Wrapping skips 0, which is reserved for "no object".
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.nextFree = freeHead_;
    // Freeing slot 5 stores 6, and the next allocate() takes index 5 again.
    freeHead_ = id.index + 1;
    --live_;
}

Object::Object() : id_(ObjectTable::allocate(this)) {}

// Runs after derived destructors, so the id still resolves while they execute.
Object::~Object() { ObjectTable::release(id_); }

}  // namespace platform
