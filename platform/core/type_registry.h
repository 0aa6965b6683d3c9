#pragma once
// The type registry: every component type registers its exact name, its fields (for scene data
// and the scenario runner) and its operations callable by name (delayed calls, button bindings,
// animation and path events, scenario calls). Static fields and static operations too.
//
// Registration is explicit: one function per source folder, called at start-up, listing its
// types one line each; each type lists its own members in a static `describe` member next to
// its class (see type_builder.h):
//
//     void registerSceneryTypes(platform::TypeRegistry& r) {
//         if (!r.beginModule("scenery")) return;
//         r.component<Rotator>("Rotator");
//         r.component<Derived, Base>("Derived");
//         r.record<TerrainTexture>("TerrainTexture");
//         r.enumType<BannerPosition>("BannerPosition");  // declared with CC_ENUM
//     }
//
// Registration is strict: a type, enum or record registered twice (by name or by C++ type), an
// unregistered base type, a duplicate field or operation throws std::logic_error naming the
// type and member, so a mistake stops the start-up instead of hiding a member.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/type_builder.h"
#include "platform/core/type_info.h"

namespace platform {

class TypeRegistry {
public:
    // Each folder's registration runs once per registry: it begins with
    // `if (!r.beginModule("name")) return;`, which is false when that module is registered.
    bool beginModule(std::string_view module);

    // A component type; Base is its registered base (Component when it has none). Abstract
    // types register without a factory.
    template <class T, class Base = Component>
    void component(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "a component type derives from platform::Component");
        static_assert(std::is_base_of_v<Base, T>, "the base of a component type is one of its base classes");
        constexpr bool root = std::is_same_v<T, Base>;
        TypeInfo& info = add(std::move(name), typeid(T), root ? std::type_index(typeid(void)) : typeid(Base));
        info.isComponent = true;
        info.hooks = hookMaskOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        describe<T>(info);
    }

    // A non-component object type (scene objects, assets).
    template <class T>
    void objectType(std::string name) {
        describe<T>(add(std::move(name), typeid(T), typeid(void)));
    }

    // A class with static members only.
    template <class T>
    void staticType(std::string name) {
        describe<T>(add(std::move(name), typeid(T), typeid(void)));
    }

    // An enum declared with CC_ENUM, its names as declared.
    template <class E>
    void enumType(std::string name) {
        static_assert(std::is_enum_v<E>);
        static_assert(requires { ccEnumEntries(static_cast<E*>(nullptr)); }, "declare the enum with CC_ENUM");
        EnumInfo info{std::move(name), typeid(E), {}};
        for (const EnumEntry& e : ccEnumEntries(static_cast<E*>(nullptr)))
            info.values.emplace_back(std::string(e.name), e.value);
        addEnum(std::move(info));
    }

    // A plain struct deriving from Record, its fields listed by its `describe` member.
    template <class R>
    void record(std::string name) {
        static_assert(RecordType<R>, "records derive from platform::Record");
        static_assert(requires(RecordBuilder<R>& b) { R::describe(b); },
                      "a record lists its fields in static void describe(platform::RecordBuilder<R>&)");
        RecordBuilder<R> builder(addRecord(std::move(name), typeid(R)));
        R::describe(builder);
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const EnumInfo* findEnum(std::type_index type) const;
    const EnumInfo* findEnum(std::string_view name) const;
    const RecordInfo* findRecord(std::type_index type) const;
    // The registered name of a C++ type, or its demangled name when unregistered.
    std::string nameOf(std::type_index type) const;
    std::vector<const TypeInfo*> types() const;

    // Drops every registration and module (tests).
    void clear();

private:
    // A type with its own `describe` lists its members there; one without has none of its own.
    template <class T>
    void describe(TypeInfo& info) {
        if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) {
            TypeBuilder<T> builder(info);
            T::describe(builder);
        }
        finish(info);
    }

    TypeInfo& add(std::string name, std::type_index type, std::type_index base);
    void finish(TypeInfo& info);
    void addEnum(EnumInfo info);
    RecordInfo& addRecord(std::string name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byCpp_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
    std::vector<std::unique_ptr<RecordInfo>> records_;
    std::set<std::string, std::less<>> modules_;
};

// The game-wide registry. Filled at start-up, read-only afterwards (the scene parser reads it
// from a loader thread).
TypeRegistry& registry();

// Registers the core's own types (GameObject, Transform).
void registerCoreTypes(TypeRegistry& registry);

}  // namespace platform
