#include "platform/core/type_registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view opName, size_t arity) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const OpInfo& o : t->ops)
            if (o.name == opName && o.params.size() == arity) return &o;
    return nullptr;
}

bool TypeInfo::hasOp(std::string_view opName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const OpInfo& o : t->ops)
            if (o.name == opName) return true;
    return false;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
    return out;
}

TypeInfo& TypeRegistry::add(std::string name, std::type_index type, std::type_index base) {
    if (byName_.count(name)) throw std::logic_error("type '" + name + "' is registered twice");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cpp = type;
    if (base != typeid(void)) {
        auto it = byCpp_.find(base);
        if (it != byCpp_.end()) info->base = it->second;
    }
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_[raw->name] = raw;
    byCpp_[type] = raw;
    return *raw;
}

void TypeRegistry::addEnum(EnumInfo info) { enums_.push_back(std::make_unique<EnumInfo>(std::move(info))); }

RecordInfo& TypeRegistry::addRecord(std::string name, std::type_index type) {
    auto info = std::make_unique<RecordInfo>();
    info->name = std::move(name);
    info->cpp = type;
    records_.push_back(std::move(info));
    return *records_.back();
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byCpp_.find(type);
    return it == byCpp_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
    for (const auto& e : enums_)
        if (e->cpp == type) return e.get();
    return nullptr;
}

const EnumInfo* TypeRegistry::findEnum(std::string_view name) const {
    for (const auto& e : enums_)
        if (e->name == name) return e.get();
    return nullptr;
}

const RecordInfo* TypeRegistry::findRecord(std::type_index type) const {
    for (const auto& r : records_)
        if (r->cpp == type) return r.get();
    return nullptr;
}

std::string TypeRegistry::nameOf(std::type_index type) const {
    if (const TypeInfo* t = find(type)) return t->name;
    if (const EnumInfo* e = findEnum(type)) return e->name;
    if (const RecordInfo* r = findRecord(type)) return r->name;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (name.rfind("platform::", 0) == 0) name = name.substr(10);
    return name;
}

std::vector<const TypeInfo*> TypeRegistry::types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

void TypeRegistry::clear() {
    types_.clear();
    byName_.clear();
    byCpp_.clear();
    enums_.clear();
    records_.clear();
}

TypeRegistry& registry() {
    static TypeRegistry r;
    return r;
}

namespace detail {
void checkArity(std::span<const Value> args, size_t expected) {
    if (args.size() != expected)
        throw ArgumentError("expected " + std::to_string(expected) + " argument" +
                            (expected == 1 ? "" : "s") + ", got " + std::to_string(args.size()));
}
}  // namespace detail

}  // namespace platform
