#pragma once
// UnitFraction: a float field held within 0..1 (fill amounts, normalized positions).
// Assignments clamp, from C++ as from scene data and scripts; not-a-number becomes 0.

#include <string>

#include "platform/core/field_traits.h"

namespace platform {

class UnitFraction {
public:
    constexpr UnitFraction(float value = 0) : value_(clamp(value)) {}
    constexpr UnitFraction& operator=(float value) {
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
struct FieldTraits<UnitFraction> {
    static FieldType type() { return {FieldKind::Float}; }
    static Value toValue(UnitFraction v) { return Value(static_cast<float>(v)); }
    static bool fromValue(const Value& v, UnitFraction& out, std::string& err) {
        if (!v.isNumber()) return err = mismatch("number", v), false;
        out = v.asFloat();
        return true;
    }
};

}  // namespace platform
