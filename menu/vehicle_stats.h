#pragma once
// Specification: the record of one garage vehicle's stat bars: their lengths, in percent (0 to 100).

#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/type_builder_fwd.h"

struct Specification : platform::Record {
    static void describe(platform::RecordBuilder<Specification>& t);

    std::vector<int> Values;
};
