#pragma once

namespace platform {
class TypeRegistry;
}

// Registers the progress store's types with the engine.
void registerProgressTypes(platform::TypeRegistry& registry);
