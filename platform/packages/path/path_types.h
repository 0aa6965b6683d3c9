#pragma once
// Registration of the path package: SplinePath, PathFollower and PathEvent.

namespace platform {
class TypeRegistry;
void registerPathTypes(TypeRegistry& registry);
}  // namespace platform
