#pragma once
// Value: a dynamically typed field or argument value. The type registry reads and writes
// component fields through it; the scene loader and the scenario runner speak it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/quat.h"
#include "platform/core/ref.h"
#include "platform/core/vec2.h"
#include "platform/core/vec3.h"
#include "platform/core/vec4.h"

namespace platform {

struct NamedValue;

class Value {
public:
    enum class Kind { None, Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Color, Object, List, Record };

    // Defined below, once NamedValue is complete: a constructor destroys the members it made
    // when it throws, and clang instantiates vector<NamedValue>'s destructor right there.
    Value();
    Value(bool b);
    Value(int i);
    Value(float f);
    Value(double f);
    Value(const char* s);
    Value(std::string s);
    Value(std::string_view s);
    Value(Vec2 v);
    Value(Vec3 v);
    Value(Vec4 v);
    Value(Quat q);
    Value(Color c);
    Value(Object* o);
    Value(Ref<Object> o);

    static Value list(std::vector<Value> items);
    // A reference the scene loader has resolved on paper but not built yet.
    static Value pendingRef(int index);
    int pendingRefIndex() const { return kind_ == Kind::Object ? i_ - 1 : -1; }
    static Value record(std::vector<NamedValue> fields);

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }
    bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }

    bool asBool() const { return i_ != 0; }
    int asInt() const { return kind_ == Kind::Float ? static_cast<int>(f_) : i_; }
    float asFloat() const { return kind_ == Kind::Int ? static_cast<float>(i_) : f_; }
    const std::string& asString() const { return s_; }
    Vec2 asVec2() const { return {v_.x, v_.y}; }
    Vec3 asVec3() const { return {v_.x, v_.y, v_.z}; }
    Vec4 asVec4() const { return v_; }
    Quat asQuat() const { return {v_.x, v_.y, v_.z, v_.w}; }
    Color asColor() const { return {v_.x, v_.y, v_.z, v_.w}; }
    Object* asObject() const { return object_.get(); }
    // Null objects read as None for comparisons; the raw kind stays Object.
    bool isNullObject() const { return kind_ == Kind::Object && !object_; }

    const std::vector<Value>& items() const { return list_; }
    std::vector<Value>& items() { return list_; }
    const std::vector<NamedValue>& fields() const { return record_; }
    std::vector<NamedValue>& fields() { return record_; }
    const Value* field(std::string_view name) const;
    Value* field(std::string_view name);

    static const char* kindName(Kind kind);
    // Human-readable form for messages: 3, 1.5, true, "text", (1, 2, 3), /Root/Child, [a, b].
    std::string toString() const;

    // Equality by value; Int and Float compare numerically; objects by identity.
    friend bool operator==(const Value& a, const Value& b);

private:
    Kind kind_ = Kind::None;
    int i_ = 0;
    float f_ = 0;
    Vec4 v_{};
    std::string s_;
    Ref<Object> object_;
    std::vector<Value> list_;
    std::vector<NamedValue> record_;
};

struct NamedValue {
    std::string name;
    Value value;
};

inline Value::Value() = default;
inline Value::Value(bool b) : kind_(Kind::Bool), i_(b ? 1 : 0) {}
inline Value::Value(int i) : kind_(Kind::Int), i_(i) {}
inline Value::Value(float f) : kind_(Kind::Float), f_(f) {}
inline Value::Value(double f) : kind_(Kind::Float), f_(static_cast<float>(f)) {}
inline Value::Value(const char* s) : kind_(Kind::String), s_(s) {}
inline Value::Value(std::string s) : kind_(Kind::String), s_(std::move(s)) {}
inline Value::Value(std::string_view s) : kind_(Kind::String), s_(s) {}
inline Value::Value(Vec2 v) : kind_(Kind::Vec2), v_{v.x, v.y, 0, 0} {}
inline Value::Value(Vec3 v) : kind_(Kind::Vec3), v_{v.x, v.y, v.z, 0} {}
inline Value::Value(Vec4 v) : kind_(Kind::Vec4), v_{v.x, v.y, v.z, v.w} {}
inline Value::Value(Quat q) : kind_(Kind::Quat), v_{q.x, q.y, q.z, q.w} {}
inline Value::Value(Color c) : kind_(Kind::Color), v_{c.r, c.g, c.b, c.a} {}
inline Value::Value(Object* o) : kind_(Kind::Object), object_(o) {}
inline Value::Value(Ref<Object> o) : kind_(Kind::Object), object_(o) {}

inline Value Value::pendingRef(int index) {
    Value v;
    v.kind_ = Kind::Object;
    v.i_ = index + 1;
    return v;
}

}  // namespace platform
