#pragma once
// The guidance arrow of the level's vehicle (the LookAtTargetController on its TriggerObject's
// `arrow`), shared by the route zones that point it at themselves.

#include "platform/core/ref.h"

class LookAtTargetController;
namespace platform {
class Transform;
}

namespace vehicle_arrow {

// Null (with one log line naming `who`) when the level, vehicle or arrow is missing.
LookAtTargetController* find(const platform::Object* who);
// Points the arrow at `target` and shows it; does nothing without an arrow.
void pointAt(const platform::Object* who, platform::Transform* target);

}  // namespace vehicle_arrow
