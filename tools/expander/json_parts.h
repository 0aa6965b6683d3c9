#pragma once
// The building blocks every content generator writes scene data with: rounded vectors, named
// objects with a pose, meshes and trigger boxes. Rounding keeps the output the same on every
// build and free of "-0.0".

#include <nlohmann/json.hpp>
#include <string>

namespace content_json {

using Json = nlohmann::ordered_json;

// Rounded to centimetres (and hundredths of a degree).
double r2(double v);
Json vec(double x, double y, double z);
Json object(const std::string& name, double x, double y, double z, double yaw);
// A primitive mesh and its renderer with one material of content/materials/.
Json mesh(const char* primitive, Json size, const std::string& material, bool castShadows = true);
Json trigger(Json size, Json center);

}  // namespace content_json
