/*
 * Turns a route's list of turns and lengths into points on the map and answers questions about
 * them. walkLegs comes first: the other public functions take its result, where leg k runs from
 * ends[k] to ends[k + 1]. The station and flight queries also read the description's events and
 * pass over malformed entries instead of reporting them.
 */
#include "tools/level_gen/route_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/level_gen/route_planner.h"

namespace level_gen {

namespace {

constexpr double kStationBefore = 22;  // the stations' default distance short of the leg's end
constexpr double kPadRadius = 20;
constexpr double kPadRight = 4;  // the stations' tanks, sidings and gantries stand right of the road

// Projects the point onto the line through a and b and clamps the position to 0..1, so beyond an
// end the distance is to that end. A segment of zero length takes t = 0 and measures to a, which
// avoids dividing by zero.
double pointSegment(double px, double pz, const Pose& a, const Pose& b) {
    const double ex = b.x - a.x, ez = b.z - a.z;
    const double len2 = ex * ex + ez * ez;
    double t = len2 > 0 ? ((px - a.x) * ex + (pz - a.z) * ez) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + ex * t), pz - (a.z + ez * t));
}

// The segments cross when each one's ends lie on opposite sides of the other. Overlapping segments
// on one line give zeros and so false, but segmentDistance still gets 0 from their end points.
bool segmentsCross(const Pose& a, const Pose& b, const Pose& c, const Pose& d) {
    auto side = [](const Pose& p, const Pose& q, const Pose& r) {
        return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
    };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

double segmentDistance(const Pose& a, const Pose& b, const Pose& c, const Pose& d) {
    if (segmentsCross(a, b, c, d)) return 0;
    return std::min({pointSegment(a.x, a.z, c, d), pointSegment(b.x, b.z, c, d), pointSegment(c.x, c.z, a, b),
                     pointSegment(d.x, d.z, a, b)});
}

}  // namespace

std::vector<Pose> walkLegs(const Json& start, const Json& legs) {
    Pose p{start[0].get<double>(), start[1].get<double>(), start[2].get<double>()};
    std::vector<Pose> ends{p};
    for (const Json& leg : legs) {
        // Turns are relative and add up: from heading 90, turns of 15 and -25 give legs heading
        // 105 and 80.
        p.heading += leg[0].get<double>();
        const double length = leg[1].get<double>();
        p.x += p.dx() * length;
        p.z += p.dz() * length;
        ends.push_back(p);
    }
    return ends;
}

std::vector<Pad> stationPads(const Json& description, const std::vector<Pose>& ends) {
    std::vector<Pad> pads;
    if (!description.contains("events") || !description["events"].is_array()) return pads;
    for (const Json& e : description["events"]) {
        if (!e.is_object()) continue;
        const std::string kind = e.value("kind", std::string());
        if (kind != "refinery" && kind != "parkRefinery" && kind != "parking" && kind != "hookup") continue;
        // A malformed leg or distance is the event builder's to refuse, with its place.
        const Json leg = e.value("leg", Json(0));
        const Json before = e.value("before", Json(kStationBefore));
        if (!leg.is_number_integer() || !before.is_number()) continue;
        // The negative test must come first: -1 converted to size_t and increased by one wraps to
        // 0 and would pass the second test.
        if (leg.get<int>() < 0 || leg.get<size_t>() + 1 >= ends.size()) continue;
        const Pose site = ends[leg.get<size_t>() + 1].moved(-before.get<double>(), kPadRight);
        pads.push_back({r2(site.x), r2(site.z), kPadRadius});
    }
    return pads;
}

std::vector<int> flightLegs(const Json& description, const std::vector<Pose>& ends) {
    std::vector<int> busy;
    if (description.contains("events") && description["events"].is_array())
        for (const Json& e : description["events"]) {
            if (!e.is_object()) continue;
            if (!e.contains("leg")) busy.push_back(0);
            for (const char* key : {"leg", "dropLeg"})
                if (e.contains(key) && e[key].is_number_integer()) busy.push_back(e[key].get<int>());
        }
    std::vector<int> out;
    for (size_t k = 0; k + 1 < ends.size(); ++k) {
        const double length = std::hypot(ends[k + 1].x - ends[k].x, ends[k + 1].z - ends[k].z);
        // The length is worked out again from floating-point end points, so the tolerance lets a
        // leg of exactly kFlightLength qualify.
        if (length + 1e-6 >= kFlightLength && std::find(busy.begin(), busy.end(), static_cast<int>(k)) == busy.end())
            out.push_back(static_cast<int>(k));
    }
    return out;
}

Closest closestLegs(const std::vector<Pose>& ends) {
    Closest best;
    // Neighbours share an end and would be at distance 0, so j starts at i + 2. With fewer than
    // three legs no pair is compared and the defaults stay.
    for (size_t i = 0; i + 1 < ends.size(); ++i)
        for (size_t j = i + 2; j + 1 < ends.size(); ++j) {
            const double d = segmentDistance(ends[i], ends[i + 1], ends[j], ends[j + 1]);
            if (d < best.distance) best = {d, static_cast<int>(i), static_cast<int>(j)};
        }
    return best;
}

double routeLength(const std::vector<Pose>& ends) {
    double total = 0;
    for (size_t k = 0; k + 1 < ends.size(); ++k) total += std::hypot(ends[k + 1].x - ends[k].x, ends[k + 1].z - ends[k].z);
    return total;
}

}  // namespace level_gen
