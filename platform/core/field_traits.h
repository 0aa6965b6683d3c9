/*
 * Each specialisation pairs a FieldType descriptor, made by type(), with toValue and fromValue,
 * and is chosen at compile time from the field's C++ type. Lists, bounded lists and references
 * build on the traits or conversion of what they contain, so nested types resolve by recursion.
 * fromValue reports a value that does not fit by filling err and returning false. The conversions
 * written out here assign out as their last step, so a failed one leaves the field as it was;
 * records pass out straight to recordFromValue.
 */
#pragma once
// FieldTraits<T>: how a C++ field type converts to and from Value. The type registry builds
// every field accessor and operation argument from these.

#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/bounded_list.h"
#include "platform/core/callback_list.h"
#include "platform/core/field_type.h"
#include "platform/core/game_object.h"
#include "platform/core/value.h"

namespace platform {

// Converts an object reference to the kind a field wants: a scene object stands for its
// transform or its component of that type, and a component for its object.
template <class T>
T* convertRef(Object* o) {
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
        return o;
    } else if constexpr (std::is_same_v<T, GameObject>) {
        // The object itself is tried before the owner of a component; an object that is neither,
        // such as an asset, gives null.
        if (auto* g = dynamic_cast<GameObject*>(o)) return g;
        if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
        return nullptr;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        // An exact match wins over a lookup. A reference to the second of two components of type T
        // therefore keeps pointing at the second, where getComponent would return the first.
        if (auto* t = dynamic_cast<T*>(o)) return t;
        if (auto* g = dynamic_cast<GameObject*>(o)) return g->getComponent<T>();
        // A component of another type leads to its sibling: the first live T on the same scene
        // object, or null if there is none.
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().getComponent<T>();
        return nullptr;
    } else {
        // Other types get a plain downcast, with no lookup through scene objects or components.
        return dynamic_cast<T*>(o);
    }
}

std::string mismatch(const char* expected, const Value& got);
// "[index]: what": an error inside a list element.
std::string atIndex(size_t index, std::string_view what);

// Enable stays void in normal use. It exists so that the enum and record specialisations below can
// switch themselves on with enable_if.
template <class T, class Enable = void>
struct FieldTraits;  // unsupported field types fail to compile here

template <>
struct FieldTraits<bool> {
    static FieldType type() { return {FieldKind::Bool}; }
    static Value toValue(bool v) { return Value(v); }
    static bool fromValue(const Value& v, bool& out, std::string& err) {
        // The comma expression sets err first and then returns false; the other conversions use
        // the same form. The kind must match exactly, so a number is not taken as a bool.
        if (v.kind() != Value::Kind::Bool) return err = mismatch("bool", v), false;
        out = v.asBool();
        return true;
    }
};

template <>
struct FieldTraits<int> {
    static FieldType type() { return {FieldKind::Int}; }
    static Value toValue(int v) { return Value(v); }
    static bool fromValue(const Value& v, int& out, std::string& err);
};

template <>
struct FieldTraits<float> {
    static FieldType type() { return {FieldKind::Float}; }
    static Value toValue(float v) { return Value(v); }
    static bool fromValue(const Value& v, float& out, std::string& err) {
        // Tests isNumber rather than one exact kind, unlike the bool and string conversions.
        if (!v.isNumber()) return err = mismatch("number", v), false;
        out = v.asFloat();
        return true;
    }
};

template <>
struct FieldTraits<std::string> {
    static FieldType type() { return {FieldKind::String}; }
    static Value toValue(const std::string& v) { return Value(v); }
    static bool fromValue(const Value& v, std::string& out, std::string& err) {
        if (v.kind() != Value::Kind::String) return err = mismatch("string", v), false;
        out = v.asString();
        return true;
    }
};

// Vectors, rotations and colours: the value of that kind, or a list of numbers.
bool numbersFromValue(const Value& v, float* out, int count, const char* expected, std::string& err);

template <>
struct FieldTraits<Vec2> {
    static FieldType type() { return {FieldKind::Vec2}; }
    static Value toValue(Vec2 v) { return Value(v); }
    static bool fromValue(const Value& v, Vec2& out, std::string& err) {
        if (v.kind() == Value::Kind::Vec2) return out = v.asVec2(), true;
        // c has no initial value and may be read only once numbersFromValue has returned true.
        float c[2];
        if (!numbersFromValue(v, c, 2, "vector2", err)) return false;
        out = {c[0], c[1]};
        return true;
    }
};

template <>
struct FieldTraits<Vec3> {
    static FieldType type() { return {FieldKind::Vec3}; }
    static Value toValue(Vec3 v) { return Value(v); }
    static bool fromValue(const Value& v, Vec3& out, std::string& err) {
        if (v.kind() == Value::Kind::Vec3) return out = v.asVec3(), true;
        float c[3];
        if (!numbersFromValue(v, c, 3, "vector3", err)) return false;
        out = {c[0], c[1], c[2]};
        return true;
    }
};

template <>
struct FieldTraits<Vec4> {
    static FieldType type() { return {FieldKind::Vec4}; }
    static Value toValue(Vec4 v) { return Value(v); }
    static bool fromValue(const Value& v, Vec4& out, std::string& err) {
        if (v.kind() == Value::Kind::Vec4) return out = v.asVec4(), true;
        float c[4];
        if (!numbersFromValue(v, c, 4, "vector4", err)) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
};

// Rotations may also be given as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
    static FieldType type() { return {FieldKind::Quat}; }
    static Value toValue(Quat q) { return Value(q); }
    static bool fromValue(const Value& v, Quat& out, std::string& err);
};

// Colours: a colour, three or four numbers, or "#RRGGBB[AA]".
template <>
struct FieldTraits<Color> {
    static FieldType type() { return {FieldKind::Color}; }
    static Value toValue(Color c) { return Value(c); }
    static bool fromValue(const Value& v, Color& out, std::string& err);
};

// Enums: an integer, or the name of a value as registered.
bool enumFromValue(const Value& v, std::type_index type, int& out, std::string& err);

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldType type() { return {FieldKind::Enum, typeid(E)}; }
    // Writes the number and not the registered name; enumFromValue accepts integers, so the result
    // can be read back.
    static Value toValue(E v) { return Value(static_cast<int>(v)); }
    static bool fromValue(const Value& v, E& out, std::string& err) {
        // enumFromValue knows the enum only by its type_index and fills a plain int, so the cast
        // back to E has to happen here.
        int i = 0;
        if (!enumFromValue(v, typeid(E), i, err)) return false;
        out = static_cast<E>(i);
        return true;
    }
};

std::string refMismatch(std::type_index type, const Value& v);

template <class T>
struct FieldTraits<Ref<T>> {
    static FieldType type() { return {FieldKind::ObjectRef, typeid(T)}; }
    // An empty reference becomes an Object value holding a null pointer, not a none value, which
    // is why fromValue has to handle both.
    static Value toValue(const Ref<T>& r) { return Value(static_cast<Object*>(r.get())); }
    static bool fromValue(const Value& v, Ref<T>& out, std::string& err) {
        if (v.isNone()) return out = nullptr, true;
        if (v.kind() != Value::Kind::Object) return err = mismatch("object reference", v), false;
        Object* o = v.asObject();
        // A null pointer means unset, just like none, and clears the reference without an error.
        if (!o) return out = nullptr, true;
        T* t = convertRef<T>(o);
        // A real object that cannot stand for a T is an error and not an unset reference: a scene
        // object without a T component fails here.
        if (!t) return err = refMismatch(typeid(T), v), false;
        out = t;
        return true;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static FieldType type() {
        FieldType t{FieldKind::List};
        // The element type nests to any depth: std::vector<std::vector<int>> gives a List whose
        // element is a List whose element is Int.
        t.element = std::make_shared<FieldType>(FieldTraits<T>::type());
        return t;
    }
    static Value toValue(const std::vector<T>& v) {
        std::vector<Value> items;
        items.reserve(v.size());
        for (const T& e : v) items.push_back(FieldTraits<T>::toValue(e));
        return Value::list(std::move(items));
    }
    static bool fromValue(const Value& v, std::vector<T>& out, std::string& err) {
        if (v.kind() != Value::Kind::List) return err = mismatch("list", v), false;
        // Sized up front, so T must be default constructible. An empty list skips the loop and
        // succeeds, leaving out empty.
        std::vector<T> result(v.items().size());
        for (size_t k = 0; k < result.size(); ++k) {
            // Converts into a local because std::vector<bool> hands out proxies, and result[k]
            // could not bind to the bool& that fromValue takes.
            T element{};
            if (!FieldTraits<T>::fromValue(v.items()[k], element, err)) {
                // Each level of nesting adds its own index in front: a bad item 1 inside item 2
                // reads "[2]: [1]: " and then the cause.
                err = atIndex(k, err);
                return false;
            }
            result[k] = std::move(element);
        }
        // Replaces the old contents only after every element has converted, so one bad item does
        // not leave a half-filled list.
        out = std::move(result);
        return true;
    }
};

template <class T, size_t N>
struct FieldTraits<BoundedList<T, N>> {
    static FieldType type() {
        FieldType t = FieldTraits<std::vector<T>>::type();
        // Same descriptor as an unbounded list, plus the limit. An N of 0 would read as "any
        // number" in FieldType.
        t.maxItems = N;
        return t;
    }
    static Value toValue(const BoundedList<T, N>& v) { return FieldTraits<std::vector<T>>::toValue(v); }
    static bool fromValue(const Value& v, BoundedList<T, N>& out, std::string& err) {
        // Only the length is judged here. With N = 4, four items pass and five give "expected at
        // most 4 items, got 5"; a value that is not a list falls through to the vector conversion,
        // which reports the mismatch.
        if (v.kind() == Value::Kind::List && v.items().size() > N)
            return err = "expected at most " + std::to_string(N) + " items, got " + std::to_string(v.items().size()), false;
        // The vector conversion knows nothing of N, so the length check has to come first.
        return FieldTraits<std::vector<T>>::fromValue(v, out, err);
    }
};

template <>
struct FieldTraits<CallbackList> {
    static FieldType type() { return {FieldKind::Callbacks}; }
    static Value toValue(const CallbackList& list);
    static bool fromValue(const Value& v, CallbackList& out, std::string& err);
};

template <>
struct FieldTraits<Value> {
    static FieldType type() { return {FieldKind::Any}; }
    static Value toValue(const Value& v) { return v; }
    // Any value is accepted as it is, so this conversion cannot fail and leaves the error
    // parameter unnamed.
    static bool fromValue(const Value& v, Value& out, std::string&) { return out = v, true; }
};

// Plain structs registered with TypeRegistry::record<T>() (converted field by field).
Value recordToValue(std::type_index type, const void* record);
// record is untyped, so it must point at an object of exactly the type given. FieldTraits<R> below
// keeps the two in step by passing typeid(R) along with an R.
bool recordFromValue(std::type_index type, const Value& v, void* record, std::string& err);

// Plain structs opt in by deriving from Record.
struct Record {};

template <class T>
concept RecordType = std::is_base_of_v<Record, T>;

// Matches Record and whatever derives from it, and describes them by static type.
template <class R>
struct FieldTraits<R, std::enable_if_t<RecordType<R>>> {
    static FieldType type() { return {FieldKind::Record, typeid(R)}; }
    static Value toValue(const R& r) { return recordToValue(typeid(R), &r); }
    static bool fromValue(const Value& v, R& out, std::string& err) {
        return recordFromValue(typeid(R), v, &out, err);
    }
};

}  // namespace platform
