#pragma once
// FlightPilot: the flight decisions. When to take off (the fly button is up, the truck has just
// entered a straight's take-off sensor, the landing sensor lies ahead), how to work the stick in
// the air (nose on the landing sensor, a steady height over the straight), which throttle to
// hold, and when to land (the landing sensor was flown into and the land button is up). No
// state: the autopilot calls it every frame.

#include <string>
#include <vector>

#include "app/autopilot/sight.h"

namespace autopilot {

struct FlightCommand {
    float horizontal = 0;  // "Horizontal": yaw, the bank follows by itself
    float vertical = 0;    // "Vertical": positive puts the nose down, exactly 0 levels it
};

class FlightPilot {
public:
    // Metres above the straight: high enough to clear what stands beside it, low enough that
    // the fall after landing is short.
    static constexpr float kCruiseHeight = 14;
    // Held under the throttle above which a bump counts as a crash.
    static constexpr float kThrottle = 0.45f;
    static constexpr float kThrottleSlack = 0.03f;
    // The truck takes off only this close to the take-off sensor and this far from the landing one.
    static constexpr float kTakeOffReach = 35;
    static constexpr float kRunwayNeeded = 40;
    static constexpr float kRunwayLookAhead = 60;
    // Past the landing sensor by this much (it was missed) it lands where it is.
    static constexpr float kOvershoot = 25;

    // The leg to take off along now, or null. `flown` holds the legs already flown.
    static const FlightLeg* takeOffLeg(const Sight& s, const std::vector<std::string>& flown);
    static const FlightLeg* leg(const FlightView& f, const std::string& name);
    // A straight not yet flown whose take-off sensor lies ahead on the way to `target`: the
    // truck drives through the sensor (leaving a station beside the road it might pass it by).
    static const FlightLeg* runwayAhead(const Sight& s, platform::Vec3 target, const std::vector<std::string>& flown);

    // The ground under `at`, from the sensors' feet at both ends of the straight.
    static float groundHeight(const FlightLeg& leg, platform::Vec3 at);
    // Degrees of the nose above the horizon.
    static float pitch(const Pose& flyer);
    static FlightCommand steer(const Pose& flyer, const FlightLeg& leg);
    // The land button is up and the landing sensor was flown into, or left behind.
    static bool landNow(const FlightView& f, const FlightLeg& leg);
};

}  // namespace autopilot
