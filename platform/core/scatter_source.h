#pragma once
// ScatterSource: a component that holds scattered instances (ScatterRenderer), so a sibling
// that needs the same placements (ScatterCollider) reads them without knowing the render
// module. revision() changes whenever the instances may have changed.

#include <cstdint>
#include <vector>

#include "platform/core/scatter_instance.h"

namespace platform {

class ScatterSource {
public:
    virtual ~ScatterSource() = default;
    virtual const std::vector<ScatterInstance>& scatterInstances() const = 0;
    virtual uint64_t scatterRevision() const = 0;
};

}  // namespace platform
