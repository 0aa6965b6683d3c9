#include "app/autopilot/flight_pilot.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/steering.h"

namespace autopilot {

using platform::Vec3;

namespace {

constexpr float kRadToDeg = 57.2957795f;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// Metres of `at` along the straight, from its take-off sensor towards its landing one.
float along(const FlightLeg& leg, Vec3 at) {
    const Vec3 dir = flat(leg.landing - leg.takeOff).normalized();
    return Vec3::dot(flat(at - leg.takeOff), dir);
}

}  // namespace

const FlightLeg* FlightPilot::takeOffLeg(const Sight& s, const std::vector<std::string>& flown) {
    if (!s.flight.flyButton) return nullptr;
    for (const FlightLeg& l : s.flight.legs) {
        if (!l.takeOffEntered || std::find(flown.begin(), flown.end(), l.name) != flown.end()) continue;
        if (Steering::groundDistance(s.pose.position, l.takeOff) > kTakeOffReach) continue;
        // Headed down the straight with room to climb before the landing sensor.
        if (std::fabs(Steering::bearing(s.pose, l.landing)) > 45) continue;
        if (Steering::groundDistance(s.pose.position, l.landing) < kRunwayNeeded) continue;
        return &l;
    }
    return nullptr;
}

const FlightLeg* FlightPilot::runwayAhead(const Sight& s, Vec3 target, const std::vector<std::string>& flown) {
    for (const FlightLeg& l : s.flight.legs) {
        if (l.takeOffEntered || std::find(flown.begin(), flown.end(), l.name) != flown.end()) continue;
        const float d = Steering::groundDistance(s.pose.position, l.takeOff);
        if (d > kRunwayLookAhead || d > Steering::groundDistance(s.pose.position, target) + 5) continue;
        // Ahead, and entered from the straight's start: the landing sensor lies beyond it.
        if (std::fabs(Steering::bearing(s.pose, l.takeOff)) > 60) continue;
        if (Steering::groundDistance(s.pose.position, l.landing) < d) continue;
        if (Vec3::dot(flat(s.pose.forward), flat(l.landing - l.takeOff)) <= 0) continue;
        return &l;
    }
    return nullptr;
}

const FlightLeg* FlightPilot::leg(const FlightView& f, const std::string& name) {
    for (const FlightLeg& l : f.legs)
        if (l.name == name) return &l;
    return nullptr;
}

float FlightPilot::groundHeight(const FlightLeg& leg, Vec3 at) {
    const float length = Steering::groundDistance(leg.takeOff, leg.landing);
    const float t = length > 0 ? std::clamp(along(leg, at) / length, 0.0f, 1.0f) : 0.0f;
    return leg.takeOff.y + (leg.landing.y - leg.takeOff.y) * t;
}

float FlightPilot::pitch(const Pose& flyer) {
    return std::asin(std::clamp(flyer.forward.normalized().y, -1.0f, 1.0f)) * kRadToDeg;
}

FlightCommand FlightPilot::steer(const Pose& flyer, const FlightLeg& leg) {
    FlightCommand c;
    // Nose on the landing sensor; the yaw rate is 50 degrees a second at full stick.
    c.horizontal = std::clamp(Steering::bearing(flyer, leg.landing) / 20.0f, -1.0f, 1.0f);
    // Climb or sink towards the cruise height, never steeper than 20 degrees.
    const float height = flyer.position.y - groundHeight(leg, flyer.position);
    const float wantedPitch = std::clamp((kCruiseHeight - height) * 1.5f, -20.0f, 20.0f);
    c.vertical = std::clamp((pitch(flyer) - wantedPitch) / 10.0f, -1.0f, 1.0f);
    return c;
}

bool FlightPilot::landNow(const FlightView& f, const FlightLeg& leg) {
    if (!f.landButton) return false;
    return leg.landingEntered || along(leg, f.flyer.position) > along(leg, leg.landing) + kOvershoot;
}

}  // namespace autopilot
