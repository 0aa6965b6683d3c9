// The tuning of a fleet vehicle, derived from its four qualities and its body:
//   speed        the gearing and the power-to-drag balance put the top speed at 80 + 80 * q km/h;
//   acceleration the power per tonne and the pull in first gear;
//   handling     the steering lock for a turning circle that shrinks with it, tyre grip, anti-roll;
//   braking      the brake force per tonne.
// Every force scales with the mass, so heavy and light vehicles with the same bar behave alike.
#include <algorithm>
#include <cmath>

#include "tools/expander/json_parts.h"
#include "tools/vehicle_gen/vehicle_gen.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr double kPi = 3.14159265358979323846;
constexpr double kGravity = 9.81;
constexpr double kAirDensity = 1.2;
constexpr double kEfficiency = 0.9;
constexpr double kRolling = 0.009;
// The torque curve's shape over the rev range (fraction of maxRpm, fraction of peak torque);
// peak power is at 85 % of maxRpm, where it is 0.765 of peak torque times the top angular speed.
constexpr double kCurve[][2] = {{0.2, 0.72}, {0.38, 0.92}, {0.54, 1.0}, {0.69, 0.98},
                                {0.85, 0.9},  {0.94, 0.7},  {1.0, 0.0}};
constexpr double kPeakPowerShare = 0.765;
constexpr double kPeakPowerRpm = 0.85;

// To a multiple of `step`; a fraction step divides, so 0.01 steps give the nearest double.
double round(double v, double step) {
    const double r = step < 1 ? std::round(v / step) / std::round(1 / step) : std::round(v / step) * step;
    return r == 0 ? 0.0 : r;
}
using content_json::r2;
using content_json::vec;

}  // namespace

Json vehicleTuning(const FleetVehicle& v) {
    const double m = v.mass, r = v.wheelRadius;
    const double topKmh = 80 + 80 * v.speed;
    const double top = topKmh / 3.6;
    const double power = m * (16 + 24 * v.acceleration + 6 * v.speed);  // W
    const double maxRpm = m >= 5000 ? 2600 : 3300;
    const double omegaMax = maxRpm * 2 * kPi / 60;
    const double peakTorque = power / (kPeakPowerShare * omegaMax);
    // Drag that the engine's peak power (less a margin) just overcomes at the top speed.
    const double dragArea =
        std::clamp((0.85 * power / top - kRolling * m * kGravity) / (0.5 * kAirDensity * top * top), 1.0, 9.0);
    // Top gear 1.0 reaches the top speed at the peak-power revs.
    const double finalDrive = kPeakPowerRpm * omegaMax * r / top;
    const double pull = 3.3 + 4.5 * v.acceleration;  // m/s² in first gear
    const double first = std::clamp(pull * m * r / (peakTorque * finalDrive * kEfficiency), 2.0, 12.0);
    const int gears = std::clamp(static_cast<int>(std::lround(std::log(first) / std::log(1.5))) + 1, 4, 8);

    Json ratios = Json::array();
    for (int g = 0; g < gears; ++g)
        ratios.push_back(r2(std::pow(first, static_cast<double>(gears - 1 - g) / (gears - 1))));
    Json curve = Json::array();
    for (const auto& p : kCurve) curve.push_back({round(p[0] * maxRpm, 10), round(p[1] * peakTorque, 5)});

    // From the rearmost axle: a tandem's scrub turns it wider than its middle would.
    const double wheelbase = v.wheelbase();
    const double circle = 10 - 7 * v.handling;  // turning radius at walking pace, m
    const double lock = std::clamp(std::atan(wheelbase / circle) * 180 / kPi, 20.0, 55.0);

    const double cornerMass = m / (2.0 * static_cast<double>(v.axles.size()));
    const double critical = 2 * std::sqrt(v.suspensionStiffness * cornerMass);

    Json t;
    t["name"] = v.title;
    t["mass"] = round(m, 10);
    t["centerOfMass"] = vec(0, v.mountY - 0.2, (v.axles.front() + v.axles.back()) / 2);
    t["suspension"] = {{"restLength", r2(v.restLength)},
                       {"maxTravel", r2(0.55 * v.restLength)},
                       {"stiffness", round(v.suspensionStiffness, 100)},
                       {"compressionDamping", round(0.25 * critical, 100)},
                       {"reboundDamping", round(0.38 * critical, 100)},
                       {"frictionSlip", r2(1.0 + 0.4 * v.handling)},
                       {"rollInfluence", r2(0.16 - 0.1 * v.handling)}};
    Json wheels = Json::array();
    for (size_t a = 0; a < v.axles.size(); ++a)
        for (const double side : {-1.0, 1.0}) {
            Json w = {{"position", vec(side * v.wheelTrack, v.mountY, v.axles[a])}, {"radius", r2(r)}};
            if (a == 0) w["steer"] = true;
            if (a > 0 || v.allWheelDrive) w["drive"] = true;
            if (a > 0) w["handbrake"] = true;
            wheels.push_back(std::move(w));
        }
    t["wheels"] = std::move(wheels);
    t["engine"] = {{"idleRpm", m >= 5000 ? 700 : 750},
                   {"maxRpm", maxRpm},
                   {"launchRpm", round(0.5 * maxRpm, 10)},
                   {"torqueCurve", std::move(curve)},
                   {"engineBrakeTorque", round(0.2 * peakTorque, 5)},
                   {"efficiency", kEfficiency}};
    t["gearbox"] = {{"ratios", std::move(ratios)},
                    {"reverseRatio", r2(0.95 * first)},
                    {"finalDrive", r2(finalDrive)},
                    {"upShiftRpm", round(kPeakPowerRpm * maxRpm, 10)},
                    {"downShiftRpm", round(0.45 * maxRpm, 10)},
                    {"shiftTime", r2(0.3 - 0.15 * v.acceleration)}};
    t["steering"] = {{"maxAngle", r2(lock)},
                     {"highSpeedAngle", r2(lock * (0.2 + 0.15 * v.handling))},
                     {"fadeSpeedKmh", 90},
                     {"rate", round(55 + 50 * v.handling, 1)}};
    t["brakes"] = {{"force", round(m * (3.0 + 4.5 * v.braking), 100)},
                   {"handbrakeForce", round(0.7 * m * (3.0 + 4.5 * v.braking), 100)}};
    t["resistance"] = {{"rolling", kRolling}, {"dragArea", r2(dragArea)}};
    t["antiRoll"] = round(m * (12 + 10 * v.handling), 1000);
    t["nitrous"] = {{"force", round(2.0 * m, 100)}, {"drainPerSecond", 20}};
    t["sound"] = {{"minPitch", m >= 5000 ? 0.6 : 0.7},
                  {"maxPitch", r2(1.7 + 0.3 * v.speed)},
                  {"idleVolume", 0.35},
                  {"fullVolume", 1.0}};
    t["hitch"] = vec(0, v.hitchY, v.hitchZ);
    return t;
}
