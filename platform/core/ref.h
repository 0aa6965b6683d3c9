#pragma once
// Ref<T>: a handle to an object or component that reads as null once the target is freed.
// Trivially copyable; dereferencing a null Ref throws NullReferenceError, which the engine
// catches at the component hook and logs.

#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/object.h"

namespace platform {

class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void throwNullReference(const char* typeName);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(ObjectTable::lookup(id_)); }
    T* operator->() const {
        T* p = get();
        if (!p) throwNullReference(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    ObjectId id_;
};

}  // namespace platform
