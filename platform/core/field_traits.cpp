/*
 * Converts Values to typed fields and back for integers, rotations, colours, enums, callback lists
 * and registered records. A reader returns false on input it cannot take and leaves a message in
 * err; outer levels put the list index or field name in front, so the text leads to the bad item.
 * Enum names and record fields are found in the type registry by type_index, so those types must
 * be registered before their names can be read.
 */
#include "platform/core/field_traits.h"

#include <cmath>

#include "platform/core/type_registry.h"

namespace platform {

std::string mismatch(const char* expected, const Value& got) {
    return std::string("expected ") + expected + ", got " + Value::kindName(got.kind()) + " " +
           got.toString();
}

// Prefixes a message with its list position: index 2 and "bad" give "[2]: bad".
std::string atIndex(size_t index, std::string_view what) {
    // Appended piece by piece: GCC 12 takes `"[" + std::string&&` (an insert at the front) for
    // an overlapping copy and warns (-Wrestrict).
    std::string s = "[";
    s += std::to_string(index);
    s += "]: ";
    s += what;
    return s;
}

std::string refMismatch(std::type_index type, const Value& v) {
    return v.toString() + " is not or has no " + registry().nameOf(type);
}

bool FieldTraits<int>::fromValue(const Value& v, int& out, std::string& err) {
    if (v.kind() == Value::Kind::Int) return out = v.asInt(), true;
    // A float passes only if it is whole, so 3.0 gives 3 and 3.5 is refused. The bound keeps the
    // cast inside the range of a 32-bit int; NaN fails the floor test and infinity fails the
    // bound.
    if (v.kind() == Value::Kind::Float && std::floor(v.asFloat()) == v.asFloat() &&
        std::fabs(v.asFloat()) < 2.1e9f)
        return out = static_cast<int>(v.asFloat()), true;
    err = mismatch("int", v);
    return false;
}

// Reads a list of exactly `count` numbers into `out`, which must have room for them. Numbers ahead
// of a bad item are already written when it returns false, so the callers here read into a local
// array and copy it only on success.
bool numbersFromValue(const Value& v, float* out, int count, const char* expected, std::string& err) {
    if (v.kind() != Value::Kind::List || static_cast<int>(v.items().size()) != count) {
        err = mismatch(expected, v);
        return false;
    }
    for (int k = 0; k < count; ++k) {
        const Value& item = v.items()[k];
        if (!item.isNumber()) {
            err = mismatch(expected, v);
            return false;
        }
        out[k] = item.asFloat();
    }
    return true;
}

bool FieldTraits<Quat>::fromValue(const Value& v, Quat& out, std::string& err) {
    switch (v.kind()) {
        case Value::Kind::Quat: out = v.asQuat(); return true;
        case Value::Kind::Vec3: out = Quat::euler(v.asVec3()); return true;
        case Value::Kind::Vec4: {
            const Vec4 c = v.asVec4();
            // Normalized so that components of any non-zero scale give a unit rotation: (0, 0, 0,
            // 2) becomes (0, 0, 0, 1).
            out = Quat{c.x, c.y, c.z, c.w}.normalized();
            return true;
        }
        case Value::Kind::List: {
            float c[4];
            // The size is tested first, so three items mean Euler angles and four a quaternion. If
            // an item is not a number, the other branch fails on size and the general message at
            // the end replaces err.
            if (v.items().size() == 3 && numbersFromValue(v, c, 3, "rotation", err)) {
                out = Quat::euler(Vec3{c[0], c[1], c[2]});
                return true;
            }
            if (v.items().size() == 4 && numbersFromValue(v, c, 4, "rotation", err)) {
                out = Quat{c[0], c[1], c[2], c[3]}.normalized();
                return true;
            }
            break;
        }
        default: break;
    }
    err = mismatch("rotation (Euler angles in degrees, or a quaternion x, y, z, w)", v);
    return false;
}

bool FieldTraits<Color>::fromValue(const Value& v, Color& out, std::string& err) {
    switch (v.kind()) {
        case Value::Kind::Color: out = v.asColor(); return true;
        case Value::Kind::Vec4: {
            Vec4 c = v.asVec4();
            out = {c.x, c.y, c.z, c.w};
            return true;
        }
        case Value::Kind::String:
            // "#FF0000" gives (1, 0, 0, 1); text that fromHex rejects falls through to the
            // mismatch message.
            if (auto c = Color::fromHex(v.asString())) {
                out = *c;
                return true;
            }
            break;
        case Value::Kind::List: {
            // Alpha starts at 1 and a list of three leaves it alone, so [1, 0, 0] is opaque red.
            float c[4] = {0, 0, 0, 1};
            const size_t n = v.items().size();
            if ((n == 3 || n == 4) && numbersFromValue(v, c, static_cast<int>(n), "colour", err)) {
                out = {c[0], c[1], c[2], c[3]};
                return true;
            }
            break;
        }
        default: break;
    }
    err = mismatch("colour ([r, g, b, a] or \"#RRGGBB\")", v);
    return false;
}

bool enumFromValue(const Value& v, std::type_index type, int& out, std::string& err) {
    const EnumInfo* info = registry().findEnum(type);
    // An integer is taken as it is, without a look at the registered names, so this also works for
    // an enum that is not registered.
    if (v.kind() == Value::Kind::Int) {
        out = v.asInt();
        return true;
    }
    if (v.kind() == Value::Kind::String && info) {
        for (const auto& [name, value] : info->values)
            if (name == v.asString()) {
                out = value;
                return true;
            }
        std::string names;
        for (const auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
        err = "unknown " + info->name + " value " + v.toString() + " (one of " + names + ")";
        return false;
    }
    // info is null here when the enum is not registered, hence the generic wording.
    err = mismatch(info ? info->name.c_str() : "enum value", v);
    return false;
}

Value FieldTraits<CallbackList>::toValue(const CallbackList& list) {
    std::vector<Value> items;
    for (const CallbackList::Binding& b : list.bindings) {
        std::vector<NamedValue> fields;
        fields.push_back({"target", Value(b.target)});
        fields.push_back({"op", Value(b.op)});
        // Optional fields are written only when they differ from a new Binding's defaults;
        // fromValue leaves those defaults in place when the fields are absent, so a binding
        // survives the round trip.
        if (!b.arg.isNone()) fields.push_back({"arg", b.arg});
        if (b.dynamicArg) fields.push_back({"dynamic", Value(true)});
        items.push_back(Value::record(std::move(fields)));
    }
    return Value::list(std::move(items));
}

bool FieldTraits<CallbackList>::fromValue(const Value& v, CallbackList& out, std::string& err) {
    if (v.kind() != Value::Kind::List) return err = mismatch("list of bindings", v), false;
    // Collected in a local list so that a bad item leaves the bindings in `out` as they were.
    std::vector<CallbackList::Binding> bindings;
    for (size_t k = 0; k < v.items().size(); ++k) {
        const Value& item = v.items()[k];
        const Value* target = item.kind() == Value::Kind::Record ? item.field("target") : nullptr;
        const Value* op = item.kind() == Value::Kind::Record ? item.field("op") : nullptr;
        // The target field must be present but may be None, which becomes a null target; a missing
        // field is an error.
        if (!target || !op || op->kind() != Value::Kind::String ||
            (target->kind() != Value::Kind::Object && !target->isNone())) {
            err = atIndex(k, "a binding needs a target object and an op name");
            return false;
        }
        CallbackList::Binding b;
        b.target = target->isNone() ? nullptr : target->asObject();
        b.op = op->asString();
        if (const Value* arg = item.field("arg")) b.arg = *arg;
        if (const Value* dyn = item.field("dynamic")) b.dynamicArg = dyn->asBool();
        bindings.push_back(std::move(b));
    }
    // Replaces the bindings only; listeners added at run time stay.
    out.bindings = std::move(bindings);
    return true;
}

Value recordToValue(std::type_index type, const void* record) {
    const RecordInfo* info = registry().findRecord(type);
    std::vector<NamedValue> fields;
    // An unregistered type yields a record without fields, whereas recordFromValue reports it as
    // an error.
    if (info)
        for (const RecordFieldInfo& f : info->fields) fields.push_back({f.name, f.get(record)});
    return Value::record(std::move(fields));
}

bool recordFromValue(std::type_index type, const Value& v, void* record, std::string& err) {
    const RecordInfo* info = registry().findRecord(type);
    if (!info) return err = "record type " + registry().nameOf(type) + " is not registered", false;
    if (v.kind() != Value::Kind::Record) return err = mismatch(info->name.c_str(), v), false;
    // Walks the fields given, not those declared, so a field absent from the value keeps what the
    // record already holds. Fields are set one at a time, and those before a failing one stay
    // changed.
    for (const NamedValue& nv : v.fields()) {
        const RecordFieldInfo* field = nullptr;
        for (const RecordFieldInfo& f : info->fields)
            if (f.name == nv.name) field = &f;
        if (!field) return err = info->name + " has no field '" + nv.name + "'", false;
        if (!field->set(record, nv.value, err)) {
            // Nested records build up a path: a bad `x` inside `pos` reads "pos: x: " followed by
            // the reason.
            err = nv.name + ": " + err;
            return false;
        }
    }
    return true;
}

}  // namespace platform
