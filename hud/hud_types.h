#pragma once
// Registers the hud folder's components.

namespace platform {
class TypeRegistry;
}

void registerHudTypes(platform::TypeRegistry& registry);
