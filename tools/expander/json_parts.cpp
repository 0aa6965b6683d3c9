/*
 * Builds the JSON pieces that generators put together into scenes: rounded vectors, named objects
 * with a transform, and mesh and trigger components.
 */
#include "tools/expander/json_parts.h"

#include <cmath>

namespace content_json {

double r2(double v) {
    const double r = std::round(v * 100) / 100;
    // Negative zero compares equal to 0, so -0.004, which rounds to -0, is written as plain 0.
    return r == 0 ? 0.0 : r;
}

Json vec(double x, double y, double z) { return Json::array({r2(x), r2(y), r2(z)}); }

Json object(const std::string& name, double x, double y, double z, double yaw) {
    Json o;
    o["name"] = name;
    o["transform"] = {{"position", vec(x, y, z)}, {"rotation", vec(0, yaw, 0)}};
    return o;
}

Json mesh(const char* primitive, Json size, const std::string& material, bool castShadows) {
    Json renderer = {{"materials", Json::array({"material:materials/" + material + ".json"})}};
    // Written only when shadows are off; otherwise the field is left out.
    if (!castShadows) renderer["castShadows"] = false;
    return Json::array({{{"type", "MeshFilter"}, {"fields", {{"primitive", primitive}, {"size", std::move(size)}}}},
                        {{"type", "MeshRenderer"}, {"fields", std::move(renderer)}}});
}

Json trigger(Json size, Json center) {
    // Size and center go in as given; rounding them is up to the caller.
    return {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", std::move(size)}, {"center", std::move(center)}}}};
}

}  // namespace content_json
