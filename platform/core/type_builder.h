#pragma once
// TypeBuilder<T> and RecordBuilder<R>: what a type's `describe` member fills in, field by field
// and operation by operation. Included by the .cpp files that define `describe`; a header only
// needs type_builder_fwd.h.
//
//     void Rotator::describe(platform::TypeBuilder<Rotator>& t) {
//         t.field("curve", &Rotator::curve).field("speed", &Rotator::speed);
//         t.op<void(int)>("SetActive", &Rotator::SetActive);  // an overload, picked by signature
//     }
//
// A duplicate field (also one shadowing a base type's) or a duplicate operation (same name and
// number of parameters: lookup is by both) throws std::logic_error naming the type and member.

#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/type_info.h"

namespace platform {

namespace detail {

template <class P>
struct ArgTraits {
    using Stored = std::remove_cvref_t<P>;
    static FieldType type() { return FieldTraits<Stored>::type(); }
    static Stored convert(const Value& v, size_t index) {
        Stored out{};
        std::string err;
        if (!FieldTraits<Stored>::fromValue(v, out, err))
            throw ArgumentError("argument " + std::to_string(index + 1) + ": " + err);
        return out;
    }
};

// Object pointers travel as references: a component, object or transform argument.
template <class T>
struct ArgTraits<T*> {
    static FieldType type() { return FieldTraits<Ref<T>>::type(); }
    static T* convert(const Value& v, size_t index) {
        Ref<T> r;
        std::string err;
        if (!FieldTraits<Ref<T>>::fromValue(v, r, err))
            throw ArgumentError("argument " + std::to_string(index + 1) + ": " + err);
        return r.get();
    }
};

template <class R>
Value returnValue(R&& r) {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_pointer_v<D>)
        return Value(static_cast<Object*>(r));
    else
        return FieldTraits<D>::toValue(r);
}

void checkArity(std::span<const Value> args, size_t expected);

template <class Fn, class... Args, size_t... I>
Value callWith(const Fn& fn, std::span<const Value> args, std::index_sequence<I...>) {
    checkArity(args, sizeof...(Args));
    using R = std::invoke_result_t<Fn, Args...>;
    if constexpr (std::is_void_v<R>) {
        fn(ArgTraits<Args>::convert(args[I], I)...);
        return Value();
    } else {
        return returnValue(fn(ArgTraits<Args>::convert(args[I], I)...));
    }
}

template <class... Args>
std::vector<FieldType> paramTypes() {
    return {ArgTraits<Args>::type()...};
}

// Add a member after checking it is new to the type and its bases; these throw otherwise.
void addField(TypeInfo& type, FieldInfo field);
void addOp(TypeInfo& type, OpInfo op);
void addRecordField(RecordInfo& record, RecordFieldInfo field);

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldTraits<F>::type();
        f.get = [member](const Object* o) {
            return FieldTraits<F>::toValue(static_cast<const T*>(o)->*member);
        };
        f.set = [member](Object* o, const Value& v, std::string& err) {
            return FieldTraits<F>::fromValue(v, static_cast<T*>(o)->*member, err);
        };
        detail::addField(info_, std::move(f));
        return *this;
    }

    template <class F>
    TypeBuilder& staticField(std::string name, F* variable) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldTraits<F>::type();
        f.isStatic = true;
        f.serialized = false;
        f.get = [variable](const Object*) { return FieldTraits<F>::toValue(*variable); };
        f.set = [variable](Object*, const Value& v, std::string& err) {
            return FieldTraits<F>::fromValue(v, *variable, err);
        };
        detail::addField(info_, std::move(f));
        return *this;
    }

    // A computed property (not stored in scene data or copied by instantiation). A null
    // setter makes it read-only.
    template <class F>
    TypeBuilder& property(std::string name, std::function<F(const T&)> getter,
                          std::function<void(T&, const F&)> setter = nullptr) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldTraits<F>::type();
        f.serialized = false;
        f.readOnly = !setter;
        f.get = [getter](const Object* o) {
            return FieldTraits<F>::toValue(getter(*static_cast<const T*>(o)));
        };
        if (setter) {
            f.set = [setter](Object* o, const Value& v, std::string& err) {
                F value{};
                if (!FieldTraits<F>::fromValue(v, value, err)) return false;
                setter(*static_cast<T*>(o), value);
                return true;
            };
        }
        detail::addField(info_, std::move(f));
        return *this;
    }

    // A member function. An overloaded one is picked by its signature:
    // op<void(int)>("SetActive", &T::SetActive), op<int() const>("Count", &T::Count).
    template <class Sig>
        requires std::is_function_v<Sig>
    TypeBuilder& op(std::string name, Sig T::*method) {
        return member(std::move(name), method);
    }

    // An operation written as a function of the instance (for engine types whose API is not a
    // plain member with Value-friendly arguments).
    template <class... Args, class Fn>
    TypeBuilder& opFn(std::string name, Fn fn) {
        return add(std::move(name), detail::paramTypes<Args...>(), false,
                   [fn](Object* self, std::span<const Value> args) {
                       T* t = static_cast<T*>(self);
                       auto bound = [t, fn](Args... a) { return fn(*t, std::forward<Args>(a)...); };
                       return detail::callWith<decltype(bound), Args...>(bound, args,
                                                                         std::index_sequence_for<Args...>{});
                   });
    }

    // A static member function or a free function; overloads picked by signature as for op.
    template <class Sig>
        requires std::is_function_v<Sig>
    TypeBuilder& staticOp(std::string name, Sig* fn) {
        return staticMember(std::move(name), fn);
    }

    // Every field written by name (scene data, scripts, animation) is reported to the instance
    // afterwards, on this type and the types derived from it.
    TypeBuilder& afterFieldWrite(void (T::*notify)()) {
        info_.afterFieldWrite = [notify](Object* o) { (static_cast<T*>(o)->*notify)(); };
        return *this;
    }

    // The type as registered so far: its base chain is complete.
    const TypeInfo& info() const { return info_; }

private:
    template <class R, class... Args>
    TypeBuilder& member(std::string name, R (T::*method)(Args...)) {
        return add(std::move(name), detail::paramTypes<Args...>(), false,
                   [method](Object* self, std::span<const Value> args) {
                       T* t = static_cast<T*>(self);
                       auto bound = [t, method](Args... a) -> R { return (t->*method)(std::forward<Args>(a)...); };
                       return detail::callWith<decltype(bound), Args...>(bound, args,
                                                                         std::index_sequence_for<Args...>{});
                   });
    }

    template <class R, class... Args>
    TypeBuilder& member(std::string name, R (T::*method)(Args...) const) {
        return add(std::move(name), detail::paramTypes<Args...>(), false,
                   [method](Object* self, std::span<const Value> args) {
                       const T* t = static_cast<const T*>(self);
                       auto bound = [t, method](Args... a) -> R { return (t->*method)(std::forward<Args>(a)...); };
                       return detail::callWith<decltype(bound), Args...>(bound, args,
                                                                         std::index_sequence_for<Args...>{});
                   });
    }

    template <class R, class... Args>
    TypeBuilder& staticMember(std::string name, R (*fn)(Args...)) {
        return add(std::move(name), detail::paramTypes<Args...>(), true, [fn](Object*, std::span<const Value> args) {
            return detail::callWith<R (*)(Args...), Args...>(fn, args, std::index_sequence_for<Args...>{});
        });
    }

    TypeBuilder& add(std::string name, std::vector<FieldType> params, bool isStatic,
                     std::function<Value(Object*, std::span<const Value>)> call) {
        OpInfo o;
        o.name = std::move(name);
        o.params = std::move(params);
        o.isStatic = isStatic;
        o.call = std::move(call);
        detail::addOp(info_, std::move(o));
        return *this;
    }

    TypeInfo& info_;
};

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}

    template <class F>
    RecordBuilder& field(std::string name, F R::*member) {
        RecordFieldInfo f;
        f.name = std::move(name);
        f.type = FieldTraits<F>::type();
        f.get = [member](const void* p) {
            return FieldTraits<F>::toValue(static_cast<const R*>(p)->*member);
        };
        f.set = [member](void* p, const Value& v, std::string& err) {
            return FieldTraits<F>::fromValue(v, static_cast<R*>(p)->*member, err);
        };
        detail::addRecordField(info_, std::move(f));
        return *this;
    }

private:
    RecordInfo& info_;
};

}  // namespace platform
