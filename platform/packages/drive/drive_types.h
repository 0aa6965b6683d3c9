#pragma once
// Registers the drive package's types (fields and operations under their exact names) and the
// "vehicle" asset kind of its tuning files.

namespace platform {
class TypeRegistry;
void registerDriveTypes(TypeRegistry& registry);
}  // namespace platform
