#pragma once
// Registers the level folder's components.

namespace platform {
class TypeRegistry;
}

void registerLevelTypes(platform::TypeRegistry& registry);
