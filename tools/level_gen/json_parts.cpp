#include "tools/level_gen/json_parts.h"

namespace level_gen {

double r2(double v) {
    const double r = std::round(v * 100) / 100;
    return r == 0 ? 0.0 : r;
}

Json vec(double x, double y, double z) {
    return Json::array({r2(x), r2(y), r2(z)});
}

Json object(const std::string& name, double x, double y, double z, double yaw) {
    Json o;
    o["name"] = name;
    o["transform"] = {{"position", vec(x, y, z)}, {"rotation", vec(0, yaw, 0)}};
    return o;
}

Json objectAt(const std::string& name, const Pose& p, double y) {
    return object(name, p.x, y, p.z, p.heading);
}

Json mesh(const char* primitive, Json size, const char* material) {
    return Json::array({{{"type", "MeshFilter"},
                         {"fields", {{"primitive", primitive}, {"size", std::move(size)}}}},
                        {{"type", "MeshRenderer"},
                         {"fields",
                          {{"materials", Json::array({std::string("material:materials/") +
                                                      material + ".json"})}}}}});
}

Json trigger(Json size, Json center) {
    return {{"type", "BoxCollider"},
            {"fields",
             {{"isTrigger", true}, {"size", std::move(size)}, {"center", std::move(center)}}}};
}

}  // namespace level_gen
