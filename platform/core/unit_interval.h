#pragma once
// UnitInterval: a float held within 0..1 (volumes, fill amounts, normalized positions).
// Assignments clamp, from C++ and from scene data and scripts alike; not-a-number becomes 0.

#include <string>

#include "platform/core/field_traits.h"

namespace platform {

class UnitInterval {
public:
    constexpr UnitInterval(float value = 0) : value_(clamp(value)) {}
    constexpr UnitInterval& operator=(float value) {
        value_ = clamp(value);
        return *this;
    }
    constexpr operator float() const { return value_; }

private:
    // Written so that NaN fails both comparisons.
    static constexpr float clamp(float v) { return v >= 1.0f ? 1.0f : v > 0.0f ? v : 0.0f; }
    float value_;
};

template <>
struct FieldTraits<UnitInterval> {
    static FieldType type() { return {FieldKind::Float}; }
    static Value toValue(UnitInterval v) { return Value(static_cast<float>(v)); }
    static bool fromValue(const Value& v, UnitInterval& out, std::string& err) {
        if (!v.isNumber()) return err = mismatch("number", v), false;
        out = v.asFloat();
        return true;
    }
};

}  // namespace platform
