#pragma once

namespace platform {
class TypeRegistry;
}

// Registers the start-up, loading and sound components.
void registerMenuTypes(platform::TypeRegistry& registry);
