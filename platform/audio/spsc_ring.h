#pragma once
// A fixed-size single-producer, single-consumer queue: the main thread and the audio thread
// hand each other plain values through it without locks or allocation.

#include <atomic>
#include <bit>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace platform {

template <class T>
class SpscRing {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit SpscRing(size_t capacity) : capacity_(std::bit_ceil(capacity)), items_(new T[capacity_]) {}

    size_t capacity() const { return capacity_; }

    // Producer side; false when full.
    bool push(const T& item) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == capacity_) return false;
        items_[tail & (capacity_ - 1)] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side; false when empty.
    bool pop(T& item) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        item = items_[head & (capacity_ - 1)];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    const size_t capacity_;
    std::unique_ptr<T[]> items_;
    // Apart, so the two threads do not fight over one cache line.
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace platform
