#pragma once
// The building blocks of the mission expansion: the generators' shared parts, and places on the
// route. Shared by the route layout and the event builders.

#include <cmath>
#include <string>

#include "tools/expander/json_parts.h"

namespace level_gen {

using content_json::Json;
using content_json::mesh;
using content_json::object;
using content_json::r2;
using content_json::trigger;
using content_json::vec;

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

Json objectAt(const std::string& name, const Pose& p, double y);

}  // namespace level_gen
