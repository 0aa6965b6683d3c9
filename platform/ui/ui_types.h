#pragma once
// Registration of the UI module's types with their fields and operations, and the "sprite"
// asset kind.

namespace platform {
class TypeRegistry;
void registerUiTypes(TypeRegistry& registry);
}  // namespace platform
