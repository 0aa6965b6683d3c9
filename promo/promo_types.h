#pragma once

namespace platform {
class TypeRegistry;
}

// Registers the cross-promotion components.
void registerPromoTypes(platform::TypeRegistry& r);
