#pragma once
// The type registry: every component type registers its exact name, its fields (for scene data
// and the scenario runner) and its operations callable by name (delayed calls, button bindings,
// animation and path events, scenario calls). Static fields and static operations too.
// Registration is explicit: one function per source folder, called at start-up.

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/field_traits.h"

namespace platform {

// Thrown by an operation call whose arguments do not fit; the message says which and why.
class ArgumentError : public std::runtime_error {
public:
    explicit ArgumentError(const std::string& what) : std::runtime_error(what) {}
};

struct FieldInfo {
    std::string name;
    FieldType type;
    bool isStatic = false;
    bool serialized = true;  // settable from scene data and copied by instantiation
    bool readOnly = false;
    std::function<Value(const Object*)> get;
    std::function<bool(Object*, const Value&, std::string& error)> set;
};

struct OpInfo {
    std::string name;
    std::vector<FieldType> params;
    bool isStatic = false;
    // Converts the arguments and calls; throws ArgumentError when they do not fit.
    std::function<Value(Object* self, std::span<const Value> args)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cpp = typeid(void);
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    uint8_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract and static types
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    // Own members first, then the base chain.
    const FieldInfo* findField(std::string_view fieldName) const;
    const OpInfo* findOp(std::string_view opName, size_t arity) const;
    bool hasOp(std::string_view opName) const;
    bool isA(const TypeInfo& other) const;
    // Every field, base type fields first.
    std::vector<const FieldInfo*> allFields() const;
};

struct EnumInfo {
    std::string name;
    std::type_index cpp = typeid(void);
    std::vector<std::pair<std::string, int>> values;
};

struct RecordFieldInfo {
    std::string name;
    FieldType type;
    std::function<Value(const void*)> get;
    std::function<bool(void*, const Value&, std::string& error)> set;
};

struct RecordInfo {
    std::string name;
    std::type_index cpp = typeid(void);
    std::vector<RecordFieldInfo> fields;
};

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

}  // namespace detail

class TypeRegistry;

// Fluent registration of one type's members.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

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
        info_.fields.push_back(std::move(f));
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
        info_.fields.push_back(std::move(f));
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
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class... Args>
    TypeBuilder& op(std::string name, R (T::*method)(Args...)) {
        return addOp(std::move(name), detail::paramTypes<Args...>(),
                     [method](Object* self, std::span<const Value> args) {
                         T* t = static_cast<T*>(self);
                         auto bound = [t, method](Args... a) -> R {
                             return (t->*method)(std::forward<Args>(a)...);
                         };
                         return detail::callWith<decltype(bound), Args...>(
                             bound, args, std::index_sequence_for<Args...>{});
                     });
    }

    template <class R, class... Args>
    TypeBuilder& op(std::string name, R (T::*method)(Args...) const) {
        return addOp(std::move(name), detail::paramTypes<Args...>(),
                     [method](Object* self, std::span<const Value> args) {
                         const T* t = static_cast<const T*>(self);
                         auto bound = [t, method](Args... a) -> R {
                             return (t->*method)(std::forward<Args>(a)...);
                         };
                         return detail::callWith<decltype(bound), Args...>(
                             bound, args, std::index_sequence_for<Args...>{});
                     });
    }

    // An operation written as a function of the instance (for engine types whose API is not a
    // plain member with Value-friendly arguments).
    template <class... Args, class Fn>
    TypeBuilder& opFn(std::string name, Fn fn) {
        return addOp(std::move(name), detail::paramTypes<Args...>(),
                     [fn](Object* self, std::span<const Value> args) {
                         T* t = static_cast<T*>(self);
                         auto bound = [t, fn](Args... a) { return fn(*t, std::forward<Args>(a)...); };
                         return detail::callWith<decltype(bound), Args...>(
                             bound, args, std::index_sequence_for<Args...>{});
                     });
    }

    template <class R, class... Args>
    TypeBuilder& staticOp(std::string name, R (*fn)(Args...)) {
        OpInfo o;
        o.name = std::move(name);
        o.params = detail::paramTypes<Args...>();
        o.isStatic = true;
        o.call = [fn](Object*, std::span<const Value> args) {
            return detail::callWith<R (*)(Args...), Args...>(fn, args,
                                                             std::index_sequence_for<Args...>{});
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    const TypeInfo& info() const { return info_; }

private:
    TypeBuilder& addOp(std::string name, std::vector<FieldType> params,
                       std::function<Value(Object*, std::span<const Value>)> call) {
        OpInfo o;
        o.name = std::move(name);
        o.params = std::move(params);
        o.call = std::move(call);
        info_.ops.push_back(std::move(o));
        return *this;
    }

    TypeRegistry& registry_;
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
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    RecordInfo& info_;
};

class TypeRegistry {
public:
    // A component type; Base is its registered base (Component when it has none). Abstract
    // types register without a factory.
    template <class T, class Base = Component>
    TypeBuilder<T> component(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = add(std::move(name), typeid(T), typeid(Base));
        info.isComponent = true;
        info.hooks = hookMaskOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        return TypeBuilder<T>(*this, info);
    }

    // A non-component object type (scene objects, assets).
    template <class T>
    TypeBuilder<T> objectType(std::string name) {
        TypeInfo& info = add(std::move(name), typeid(T), typeid(void));
        return TypeBuilder<T>(*this, info);
    }

    // A class with static members only.
    template <class T>
    TypeBuilder<T> staticType(std::string name) {
        TypeInfo& info = add(std::move(name), typeid(T), typeid(void));
        return TypeBuilder<T>(*this, info);
    }

    template <class E>
    void enumType(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
        EnumInfo info{std::move(name), typeid(E), {}};
        for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int>(v));
        addEnum(std::move(info));
    }

    template <class R>
    RecordBuilder<R> record(std::string name) {
        static_assert(RecordType<R>, "records derive from platform::Record");
        return RecordBuilder<R>(addRecord(std::move(name), typeid(R)));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const EnumInfo* findEnum(std::type_index type) const;
    const EnumInfo* findEnum(std::string_view name) const;
    const RecordInfo* findRecord(std::type_index type) const;
    // The registered name of a C++ type, or its mangled name when unregistered.
    std::string nameOf(std::type_index type) const;
    std::vector<const TypeInfo*> types() const;

    // Drops every registration (tests).
    void clear();

private:
    TypeInfo& add(std::string name, std::type_index type, std::type_index base);
    void addEnum(EnumInfo info);
    RecordInfo& addRecord(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*, std::hash<std::string>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byCpp_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
    std::vector<std::unique_ptr<RecordInfo>> records_;
};

// The game-wide registry. Filled at start-up, read-only afterwards (the scene parser reads it
// from a loader thread).
TypeRegistry& registry();

// Registers the core's own types (GameObject, Transform).
void registerCoreTypes(TypeRegistry& registry);

}  // namespace platform
