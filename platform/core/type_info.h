#pragma once
// What the type registry knows of a registered type: its fields, its operations callable by name,
// its base; and of registered enums and records.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/field_type.h"
#include "platform/core/value.h"

namespace platform {

class Component;
class Object;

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
    // Called after any field of this type or a derived one is written by name.
    std::function<void(Object*)> afterFieldWrite;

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

}  // namespace platform
