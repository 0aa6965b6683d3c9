/*
 * Stores the descriptions of types, enums and records and answers lookups in them by name or by
 * C++ type. A type is entered by add, receives its members through addField and addOp, and is
 * closed by finish, which ties its setters to the after-write hook. Bases have to be entered
 * before the types derived from them, because add resolves the base to a pointer that the member
 * lookups then follow upwards. Descriptions live on the heap behind owning vectors, so the
 * pointers in the two maps, in derived types and with callers hold until clear.
 */
#include "platform/core/type_registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

// The result points into the type's field vector, so adding another field to that type can
// invalidate it. Null means no type in the chain has the name.
const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

// Operations are told apart by name and argument count together, so a one-parameter and a
// two-parameter operation may share a name and each is found by its own arity.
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

// The base links run from derived to root, so the chain is collected first and then walked
// backwards. For C deriving from B deriving from A, the chain is C, B, A and the output lists the
// fields of A, B, then C.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
    return out;
}

namespace {

std::string demangled(std::type_index type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it has to be released with free and not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    // When demangling fails, the raw mangled name is used, so messages still identify the type.
    std::string out = status == 0 && name ? name.get() : type.name();
    // The prefix is 10 characters long, so "platform::Transform" becomes "Transform". Only a
    // leading prefix is cut, and one inside template arguments stays.
    if (out.rfind("platform::", 0) == 0) out = out.substr(10);
    return out;
}

std::string parameters(size_t n) { return std::to_string(n) + " parameter" + (n == 1 ? "" : "s"); }

// "is registered twice", or whose member it shadows.
std::string clash(const TypeInfo& type, const TypeInfo& owner, const char* kind) {
    if (&owner == &type) return "is registered twice";
    return std::string("shadows the ") + kind + " of base type '" + owner.name + "'";
}

}  // namespace

namespace detail {

// The walk starts at the type itself and goes up through its bases, so one loop catches both
// duplicates and shadowing. It throws before the push, which leaves the type unchanged.
void addField(TypeInfo& type, FieldInfo field) {
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field.name)
                throw std::logic_error("type '" + type.name + "': field '" + field.name + "' " +
                                       clash(type, *t, "field"));
    type.fields.push_back(std::move(field));
}

// Only the name and parameter count are compared, as findOp cannot choose by parameter type. Two
// one-parameter operations of the same name therefore clash even if one takes an int and the other
// a string.
void addOp(TypeInfo& type, OpInfo op) {
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const OpInfo& o : t->ops)
            if (o.name == op.name && o.params.size() == op.params.size())
                throw std::logic_error("type '" + type.name + "': operation '" + op.name + "' with " +
                                       parameters(op.params.size()) + " " + clash(type, *t, "operation"));
    type.ops.push_back(std::move(op));
}

void addRecordField(RecordInfo& record, RecordFieldInfo field) {
    for (const RecordFieldInfo& f : record.fields)
        if (f.name == field.name)
            throw std::logic_error("record '" + record.name + "': field '" + field.name + "' is registered twice");
    record.fields.push_back(std::move(field));
}

void checkArity(std::span<const Value> args, size_t expected) {
    if (args.size() != expected)
        throw ArgumentError("expected " + std::to_string(expected) + " argument" + (expected == 1 ? "" : "s") +
                            ", got " + std::to_string(args.size()));
}

}  // namespace detail

// True only for the first insertion of a name; a repeated one leaves the set as it was.
bool TypeRegistry::beginModule(std::string_view module) { return modules_.emplace(module).second; }

// All checks come before the first change, so a throw here leaves the registry untouched. A base
// of typeid(void) means the type has none.
TypeInfo& TypeRegistry::add(std::string name, std::type_index type, std::type_index base) {
    if (byName_.count(name)) throw std::logic_error("type '" + name + "' is registered twice");
    if (auto it = byCpp_.find(type); it != byCpp_.end())
        throw std::logic_error("type '" + name + "': " + demangled(type) + " is already registered as '" +
                               it->second->name + "'");
    const TypeInfo* baseInfo = nullptr;
    if (base != typeid(void)) {
        auto it = byCpp_.find(base);
        if (it == byCpp_.end())
            throw std::logic_error("type '" + name + "': its base type " + demangled(base) + " is not registered");
        baseInfo = it->second;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cpp = type;
    info->base = baseInfo;
    // The hook is copied at this moment, so one given to the base later does not reach this type.
    if (baseInfo) info->afterFieldWrite = baseInfo->afterFieldWrite;
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    // The parameter was moved into the description above, so the key has to be read from there.
    byName_[raw->name] = raw;
    byCpp_[type] = raw;
    return *raw;
}

// Wraps the setters of the type's own fields so that a successful write is followed by the hook.
// It must run once per type, after its members are listed: a second run would wrap the wrappers
// and notify twice. Inherited fields are not touched, as they sit in the base's own description.
void TypeRegistry::finish(TypeInfo& info) {
    if (!info.afterFieldWrite) return;
    for (FieldInfo& f : info.fields) {
        // Fields without a setter have nothing to wrap, and a static field has no object to hand
        // to the hook.
        if (!f.set || f.isStatic) continue;
        // The old setter is moved into the closure before the new one takes its place. The hook is
        // captured by value, so the setter does not depend on the description afterwards.
        f.set = [set = std::move(f.set), notify = info.afterFieldWrite](Object* o, const Value& v, std::string& error) {
            // A rejected write returns early with the error set by the inner setter, and the hook
            // does not run.
            if (!set(o, v, error)) return false;
            notify(o);
            return true;
        };
    }
}

void TypeRegistry::addEnum(EnumInfo info) {
    for (const auto& e : enums_) {
        if (e->name == info.name) throw std::logic_error("enum '" + info.name + "' is registered twice");
        if (e->cpp == info.cpp)
            throw std::logic_error("enum '" + info.name + "': " + demangled(info.cpp) + " is already registered as '" +
                                   e->name + "'");
    }
    // Each name is compared with those before it. Only names must differ, so two names may stand
    // for the same number.
    for (size_t k = 0; k < info.values.size(); ++k)
        for (size_t j = 0; j < k; ++j)
            if (info.values[j].first == info.values[k].first)
                throw std::logic_error("enum '" + info.name + "': value '" + info.values[k].first + "' is named twice");
    enums_.push_back(std::make_unique<EnumInfo>(std::move(info)));
}

RecordInfo& TypeRegistry::addRecord(std::string name, std::type_index type) {
    for (const auto& r : records_) {
        if (r->name == name) throw std::logic_error("record '" + name + "' is registered twice");
        if (r->cpp == type)
            throw std::logic_error("record '" + name + "': " + demangled(type) + " is already registered as '" +
                                   r->name + "'");
    }
    auto info = std::make_unique<RecordInfo>();
    info->name = std::move(name);
    info->cpp = type;
    records_.push_back(std::move(info));
    // The reference stays good while more records are added, since the vector moves only the
    // owning pointers.
    return *records_.back();
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    // The map is keyed by std::string without a transparent hash, so the view has to be copied for
    // the lookup.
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
    return demangled(type);
}

// Types come in registration order, which puts each base ahead of its derived types.
std::vector<const TypeInfo*> TypeRegistry::types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

// Every description pointer obtained earlier dangles after this. The module names must go too, or
// beginModule would keep returning false and the types could not be registered again.
void TypeRegistry::clear() {
    types_.clear();
    byName_.clear();
    byCpp_.clear();
    enums_.clear();
    records_.clear();
    modules_.clear();
}

TypeRegistry& registry() {
    // Built on the first call, so it is ready even when used from another static's initialiser.
    static TypeRegistry r;
    return r;
}

}  // namespace platform
