/*
 * Builds list and record values, looks up record fields, and turns values into text or compares
 * them. A value keeps separate storage for its different kinds, and the kind tag decides which
 * part the printing and comparing code reads. Both recurse through lists and records, so nested
 * values follow the same rules as outer ones.
 */
#include "platform/core/value.h"

#include <cstdio>

#include "platform/core/game_object.h"

namespace platform {

Value Value::list(std::vector<Value> items) {
    Value v;
    v.kind_ = Kind::List;
    v.list_ = std::move(items);
    return v;
}

// Fields keep the given order and names are not checked for duplicates; field() returns the first
// match.
Value Value::record(std::vector<NamedValue> fields) {
    Value v;
    v.kind_ = Kind::Record;
    v.record_ = std::move(fields);
    return v;
}

// Any value that is not a record has no fields, so the lookup gives null without checking the
// kind. The pointer goes stale when the field vector reallocates.
const Value* Value::field(std::string_view name) const {
    for (const NamedValue& f : record_)
        if (f.name == name) return &f.value;
    return nullptr;
}

Value* Value::field(std::string_view name) {
    for (NamedValue& f : record_)
        if (f.name == name) return &f.value;
    return nullptr;
}

const char* Value::kindName(Kind kind) {
    switch (kind) {
        case Kind::None: return "none";
        case Kind::Bool: return "bool";
        case Kind::Int: return "int";
        case Kind::Float: return "float";
        case Kind::String: return "string";
        case Kind::Vec2: return "vector2";
        case Kind::Vec3: return "vector3";
        case Kind::Vec4: return "vector4";
        case Kind::Quat: return "rotation";
        case Kind::Color: return "colour";
        case Kind::Object: return "object";
        case Kind::List: return "list";
        case Kind::Record: return "record";
    }
    // Reached only by a number outside the enumerators.
    return "?";
}

namespace {

// Nine significant digits are enough to read the same float back, at the price of 0.1f printing as
// 0.100000001. A whole number such as 3 comes out as "3" and becomes "3.0", while "1e+10", "inf"
// and "nan" each contain one of the searched letters and stay as they are.
std::string formatFloat(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    std::string s = buf;
    // Keep floats recognisable as floats in messages.
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

std::string formatComponents(const float* c, int n) {
    std::string s = "(";
    for (int k = 0; k < n; ++k) {
        if (k) s += ", ";
        s += formatFloat(c[k]);
    }
    return s + ")";
}

}  // namespace

std::string Value::toString() const {
    // Copied out as an array so that two, three or four components can go through one formatter;
    // Vec2 {1, 2} prints as (1.0, 2.0).
    const float comps[4] = {v_.x, v_.y, v_.z, v_.w};
    switch (kind_) {
        case Kind::None: return "none";
        case Kind::Bool: return i_ ? "true" : "false";
        case Kind::Int: return std::to_string(i_);
        case Kind::Float: return formatFloat(f_);
        case Kind::String: {
            std::string quoted = "\"";
            for (char c : s_) {
                // Quotes and backslashes get a backslash in front, so the closing quote can be
                // told from one in the text. A newline becomes the two characters \n, which keeps
                // the message on one line.
                if (c == '"' || c == '\\') quoted += '\\';
                quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
            }
            return quoted + "\"";
        }
        case Kind::Vec2: return formatComponents(comps, 2);
        case Kind::Vec3: return formatComponents(comps, 3);
        case Kind::Vec4:
        case Kind::Quat:
        case Kind::Color: return formatComponents(comps, 4);
        case Kind::Object: {
            Object* o = object_.get();
            if (!o) return "null";
            return describeObject(o);
        }
        case Kind::List: {
            std::string s = "[";
            for (size_t k = 0; k < list_.size(); ++k) {
                if (k) s += ", ";
                s += list_[k].toString();
            }
            return s + "]";
        }
        case Kind::Record: {
            std::string s = "{";
            for (size_t k = 0; k < record_.size(); ++k) {
                if (k) s += ", ";
                s += record_[k].name + ": " + record_[k].value.toString();
            }
            return s + "}";
        }
    }
    return "?";
}

bool operator==(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) {
        // Two ints are compared as ints because a float cannot hold them all: 16777217 and
        // 16777216 differ here, but the int 16777217 equals the float 16777216.0 in the mixed
        // comparison below.
        if (a.kind_ == Value::Kind::Int && b.kind_ == Value::Kind::Int) return a.i_ == b.i_;
        return a.asFloat() == b.asFloat();
    }
    // A null object equals "none" so scripts can compare with null.
    bool aNull = a.isNone() || a.isNullObject();
    bool bNull = b.isNone() || b.isNullObject();
    // If just one side is null the values differ, whatever the other holds, so an empty list or
    // empty string does not equal none.
    if (aNull || bNull) return aNull && bNull;
    // Numbers were handled above, so this does not separate 1 from 1.0, but it does make true
    // differ from 1.
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case Value::Kind::Bool: return a.i_ == b.i_;
        case Value::Kind::String: return a.s_ == b.s_;
        case Value::Kind::Vec2:
        case Value::Kind::Vec3:
        case Value::Kind::Vec4:
        case Value::Kind::Quat:
        case Value::Kind::Color:
            // Comparing all four components works for the shorter vectors too, because their
            // constructors fill the rest with zero. There is no tolerance.
            return a.v_.x == b.v_.x && a.v_.y == b.v_.y && a.v_.z == b.v_.z && a.v_.w == b.v_.w;
        case Value::Kind::Object: return a.object_.get() == b.object_.get();
        case Value::Kind::List: return a.list_ == b.list_;
        // Field order counts: {a: 1, b: 2} differs from {b: 2, a: 1}. The values use this same
        // operator, so a field holding 1 matches one holding 1.0.
        case Value::Kind::Record: {
            if (a.record_.size() != b.record_.size()) return false;
            for (size_t k = 0; k < a.record_.size(); ++k)
                if (a.record_[k].name != b.record_[k].name || !(a.record_[k].value == b.record_[k].value))
                    return false;
            return true;
        }
        // None, Int and Float pairs have already returned above.
        default: return false;
    }
}

}  // namespace platform
