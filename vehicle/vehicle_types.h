#pragma once
// Registers the vehicle folder's components.

namespace platform {
class TypeRegistry;
}

void registerVehicleTypes(platform::TypeRegistry& registry);
