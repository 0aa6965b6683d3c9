/*
 * Places a named object at a route pose, with its heading as yaw and its height given separately.
 */
#include "tools/level_gen/json_parts.h"

namespace level_gen {

Json objectAt(const std::string& name, const Pose& p, double y) { return object(name, p.x, y, p.z, p.heading); }

}  // namespace level_gen
