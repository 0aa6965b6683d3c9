#pragma once

namespace platform {
class TypeRegistry;
}

// Registers the scenery behaviours with the engine.
void registerSceneryTypes(platform::TypeRegistry& registry);
