#pragma once
// UnitFloat: a level from 0 to 1. Assignments clamp (not-a-number becomes 0), from C++ and
// from scene data and scripts alike.

#include <string>

#include "platform/core/field_traits.h"

namespace platform {

class UnitFloat {
public:
    constexpr UnitFloat(float value = 0) : value_(clamp(value)) {}
    constexpr UnitFloat& operator=(float value) {
        value_ = clamp(value);
        return *this;
    }
    constexpr operator float() const { return value_; }

private:
    // Written so that NaN fails both tests.
    static constexpr float clamp(float v) { return v >= 1.0f ? 1.0f : v > 0.0f ? v : 0.0f; }
    float value_;
};

template <>
struct FieldTraits<UnitFloat> {
    static FieldType type() { return {FieldKind::Float}; }
    static Value toValue(UnitFloat v) { return Value(static_cast<float>(v)); }
    static bool fromValue(const Value& v, UnitFloat& out, std::string& err) {
        if (!v.isNumber()) return err = mismatch("number", v), false;
        out = v.asFloat();
        return true;
    }
};

}  // namespace platform
