#pragma once

namespace platform {
class TypeRegistry;
}

// Registers the advertising components and enumerations.
void registerAdsTypes(platform::TypeRegistry& registry);
