#pragma once
// The building blocks of the mission expansion: rounded vectors, named objects with a pose,
// meshes, trigger boxes. Shared by the route layout and the event builders.

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace level_gen {

using Json = nlohmann::ordered_json;

constexpr double kPi = 3.14159265358979323846;
constexpr double kGroundY = 0.0;
constexpr double kStartY = 1.6;  // the truck's origin rides about 1.4 m above the ground

// A place on the route: heading in degrees, 0 = +Z, 90 = +X.
struct Pose {
    double x = 0, z = 0, heading = 0;
    double dx() const { return std::sin(heading * kPi / 180); }
    double dz() const { return std::cos(heading * kPi / 180); }
    // `ahead` metres along the heading and `right` metres to its right.
    Pose moved(double ahead, double right) const {
        return {x + dx() * ahead + dz() * right, z + dz() * ahead - dx() * right, heading};
    }
};

// Rounded to centimetres, with no "-0.0" in the output.
double r2(double v);
Json vec(double x, double y, double z);
Json object(const std::string& name, double x, double y, double z, double yaw);
Json objectAt(const std::string& name, const Pose& p, double y);
Json mesh(const char* primitive, Json size, const char* material);
Json trigger(Json size, Json center);

}  // namespace level_gen
