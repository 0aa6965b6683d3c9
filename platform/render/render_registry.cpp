#include "platform/render/render_registry.h"

#include <memory>
#include <unordered_map>

namespace platform {

RenderRegistry& RenderRegistry::of(const World& world) {
    // Entries are handles, so a world that is gone leaves only dead ones behind, and a new
    // world at the same address finds nothing of the old one's.
    static std::unordered_map<const World*, std::unique_ptr<RenderRegistry>> registries;
    std::unique_ptr<RenderRegistry>& r = registries[&world];
    if (!r) r = std::make_unique<RenderRegistry>();
    return *r;
}

}  // namespace platform
