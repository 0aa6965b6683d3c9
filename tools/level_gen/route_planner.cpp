/*
 * Expands a short level line into a full description by drawing routes at random until one fits.
 * planCompactLevel first checks the line and fixes what does not depend on the map: which leg
 * carries which event, the flight straight, the hazards, the road width and the reward. It then
 * draws start, turns and lengths again and again, passes them through walkLegs and tests the
 * result against the map, the keep-outs and the other levels. The choices come from one Rng in a
 * fixed order, so an added or moved draw changes what follows it. The checks rely on fail
 * throwing.
 */
#include "tools/level_gen/route_planner.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/level_gen/route_layout.h"

namespace level_gen {

namespace {

// splitmix64: the same numbers on every compiler and library (std's distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so
    // the result is at least 0 and less than 1.
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t s_;
};

constexpr int kFirstCompact = 11, kLastLevel = 46;
constexpr int kAttempts = 40000;
// The route's mean distance from the map's centre, by ground band.
constexpr double kBandLo[] = {0, 120, 200, 290};
constexpr double kBandHi[] = {160, 260, 360, 440};

// The keys double as the list of accepted event kinds: planCompactLevel refuses a kind missing
// here, which also keeps its later at() from throwing.
const std::map<std::string, const char*>& objectives() {
    static const std::map<std::string, const char*> texts = {
        {"refinery", "Fill the tank at the refinery on the way."},
        {"parkRefinery", "Fill the tank at the fuel station, then reach the depot."},
        {"parking", "Stop in the parking bay for the security scan, then deliver the oil."},
        {"hookup", "Drive to the depot, hook up the tanker trailer and reach the finish."},
        {"race", "Race the blue tanker to the finish and beat it there."},
        {"pickup", "Pick up the passenger on the road and drop him at his destination."},
        {"landslide", "Drive carefully through the landslide area and reach the finish."},
        {"photo", "Smile for the photographer on the way and deliver the oil to the depot."},
        {"gate", "Drive up to the gate: it opens for the tanker. Then reach the finish."},
        {"chase", "Follow the thief to his hideout: the police will block the road there."},
        {"arrows", "Follow the arrows round the bends and deliver the fuel."},
        {"proof", "The arrow points to the dropped evidence: look out for it, then reach the finish."},
    };
    return texts;
}

double roundTo(double v, double step) { return std::round(v / step) * step; }

}  // namespace

// The returned pointer points into keepOut and is good only as long as that vector is unchanged.
// First means first in the list, not first along the road.
const KeepOut* blockedBy(const std::vector<Pose>& ends, double width, const std::vector<KeepOut>& keepOut) {
    for (const KeepOut& k : keepOut)
        for (size_t i = 0; i + 1 < ends.size(); ++i) {
            const Pose& a = ends[i];
            const Pose& b = ends[i + 1];
            const double ex = b.x - a.x, ez = b.z - a.z, len2 = ex * ex + ez * ez;
            const double t = len2 > 0 ? std::clamp(((k[0] - a.x) * ex + (k[1] - a.z) * ez) / len2, 0.0, 1.0) : 0;
            // Half the road width is added to the radius, so the road's edge counts and not just
            // its centre line; exactly touching is not blocked.
            if (std::hypot(k[0] - a.x - ex * t, k[1] - a.z - ez * t) < k[2] + width / 2) return &k;
        }
    return nullptr;
}

bool isCompact(const Json& line) { return line.is_object() && line.contains("legs") && line["legs"].is_number(); }

Json planCompactLevel(const Json& line, int level, uint64_t seed, const std::vector<LevelFootprint>& others,
                      const std::vector<KeepOut>& keepOut, const std::string& where, const Fail& fail) {
    static const char* known[] = {"legs",   "events", "ground",  "hazards",  "trailer", "env",
                                  "reward", "statment", "coins", "cones", "finishTag"};
    for (auto it = line.begin(); it != line.end(); ++it)
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
            std::end(known))
            fail(where + "/" + it.key(), "not a key of a compact level line");
    if (!line["legs"].is_number_integer() || line["legs"].get<int>() < 2 || line["legs"].get<int>() > 12)
        fail(where + "/legs", "a number of legs from 2 to 12");
    const int legCount = line["legs"].get<int>();
    // 0 for the first compact level, 1 for the last.
    const double t = std::clamp((level - kFirstCompact) / double(kLastLevel - kFirstCompact), 0.0, 1.0);
    // A value that is not an integer becomes -1 and is refused by the range check below. The
    // default band grows with t: level 20 has t = 9/35, times 4 is 1.03, so band 1; min keeps
    // level 46, where t is 1, in band 3.
    const int ground = line.contains("ground") ? line["ground"].is_number_integer() ? line["ground"].get<int>() : -1
                                               : std::min(3, static_cast<int>(t * 4));
    if (ground < 0 || ground > 3) fail(where + "/ground", "a ground band from 0 (centre) to 3 (rim)");
    const int hazardCount = line.contains("hazards")
                                ? line["hazards"].is_number_integer() ? line["hazards"].get<int>() : -1
                                : static_cast<int>(t * 3);
    if (hazardCount < 0 || hazardCount > legCount) fail(where + "/hazards", "a number of hazards from 0 to the legs");

    Rng rng(seed ^ (0xA24BAED4963EE407ULL * static_cast<uint64_t>(level)));

    // The events first: every one gets a leg of its own, pinned or chosen.
    Json events = Json::array();
    std::vector<int> busy;
    std::vector<int> hazardFree;  // legs no hazard may go beside
    bool hookup = false, pickup = false;
    const Json list = line.value("events", Json::array());
    if (!list.is_array()) fail(where + "/events", "expected a list of event kinds or {\"kind\": ..., \"leg\": ...}");
    for (size_t e = 0; e < list.size(); ++e) {
        const std::string ew = where + "/events/" + std::to_string(e);
        Json ev = list[e].is_string() ? Json{{"kind", list[e]}} : list[e];
        if (!ev.is_object() || !ev.contains("kind") || !ev["kind"].is_string())
            fail(ew, "expected an event kind or {\"kind\": ..., \"leg\": ...}");
        const std::string kind = ev["kind"].get<std::string>();
        if (!objectives().count(kind)) fail(ew + "/kind", "no event kind '" + kind + "'");
        if (kind == "pickup") pickup = true;
        if (!ev.contains("leg")) {
            std::vector<int> free;
            // The last leg this kind may take. A pickup stops two legs short of the final one,
            // where its passenger is dropped by default: with 5 legs it may take 0 to 2 and the
            // drop is on 4. A hookup, arrows or chase keeps at least one leg after it. With 2 legs
            // the pickup's limit is -1, so the list stays empty and the event is refused.
            const int last = kind == "race" ? 0 : kind == "pickup" ? legCount - 3 :
                             kind == "hookup" || kind == "arrows" || kind == "chase" ? legCount - 2 : legCount - 1;
            for (int k = 0; k <= last; ++k)
                if (std::find(busy.begin(), busy.end(), k) == busy.end() && !(kind == "hookup" && hookup && k == 0))
                    free.push_back(k);
            if (free.empty()) fail(ew, "no leg left for a " + kind + " in " + std::to_string(legCount) + " legs");
            ev["leg"] = free[static_cast<size_t>(rng.below(static_cast<int>(free.size())))];
        } else if (!ev["leg"].is_number_integer() || ev["leg"].get<int>() < 0 || ev["leg"].get<int>() >= legCount) {
            fail(ew + "/leg", "a leg number from 0 to " + std::to_string(legCount - 1));
        }
        const int leg = ev["leg"].get<int>();
        busy.push_back(leg);
        if (kind == "pickup" && !ev.contains("dropLeg")) ev["dropLeg"] = legCount - 1;
        // The drop-off leg is taken as well, so that no event chosen later, flight straight or
        // hazard lands on it.
        if (kind == "pickup") busy.push_back(ev["dropLeg"].get<int>());
        // The leg after a hookup starts where the cut-scene leaves the truck, beside the road:
        // no pond or pit on it.
        if (kind == "hookup" && leg + 1 < legCount) hazardFree.push_back(leg + 1);
        if (kind == "hookup") {
            if (hookup && !ev.contains("second")) ev["second"] = true;
            hookup = true;
        }
        // By default only a refinery on the last leg completes the level; a parkRefinery gets
        // false wherever it stands.
        if ((kind == "refinery" || kind == "parkRefinery") && !ev.contains("completeLevel"))
            ev["completeLevel"] = kind == "refinery" && leg == legCount - 1;
        events.push_back(std::move(ev));
    }

    // One long straight on a leg of its own, for take-off and landing.
    int flight = -1;
    {
        std::vector<int> free;
        // The first and last legs are left out, so a route of two legs has no candidate and flight
        // stays -1, which matches no leg below.
        for (int k = 1; k + 1 < legCount; ++k)
            if (std::find(busy.begin(), busy.end(), k) == busy.end()) free.push_back(k);
        if (!free.empty()) flight = free[static_cast<size_t>(rng.below(static_cast<int>(free.size())))];
    }
    // Hazards beside the legs no event uses: ponds on the left, then pits on the right.
    Json water = Json::array(), pits = Json::array();
    {
        std::vector<int> free;
        for (int k = 0; k < legCount; ++k)
            if (std::find(busy.begin(), busy.end(), k) == busy.end() && k != flight &&
                std::find(hazardFree.begin(), hazardFree.end(), k) == hazardFree.end())
                free.push_back(k);
        // Ponds and pits alternate, pond first: three hazards give two ponds and one pit. Erasing
        // the picked leg keeps it from being used twice, and when the free legs run out fewer
        // hazards are placed than asked for.
        for (int h = 0; h < hazardCount && !free.empty(); ++h) {
            const size_t pick = static_cast<size_t>(rng.below(static_cast<int>(free.size())));
            (h % 2 ? pits : water).push_back(free[pick]);
            free.erase(free.begin() + static_cast<long>(pick));
        }
        std::sort(water.begin(), water.end());
        std::sort(pits.begin(), pits.end());
    }

    // From 12 down to 8 in steps of a half: level 20 gives 12 - 1.03 = 10.97, rounded to 11.
    const double width = roundTo(12 - 4 * t, 0.5);
    const double lengthLo = 55 + 25 * t, lengthHi = 75 + 30 * t;
    Json out;
    // Counts levels after the first compact one: env moves on every 9 levels and wraps after 4
    // values, the reward rises by 100 every 4. Level 20 has step 9, so env 1 and reward 1400.
    const int step = std::max(0, level - kFirstCompact);
    out["env"] = line.value("env", (step / 9) % 4);
    out["trailer"] = line.value("trailer", !hookup);
    out["reward"] = line.value("reward", 1200 + 100 * (step / 4));
    std::string objective = "Follow the checkpoints and deliver the oil to the depot.";
    if (!events.empty()) objective = objectives().at(events[0]["kind"].get<std::string>());
    out["statment"] = line.value("statment", objective);
    out["width"] = width;
    out["coins"] = line.value("coins", 1 + level % 3);
    if (line.contains("cones")) out["cones"] = line["cones"];
    if (!water.empty()) out["water"] = water;
    if (!pits.empty()) out["fail"] = pits;
    if (line.contains("finishTag")) out["finishTag"] = line["finishTag"];
    else if (pickup) out["finishTag"] = "Finish1";
    if (!events.empty()) out["events"] = events;

    const double bandLo = kBandLo[ground], bandHi = kBandHi[ground];
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const double angle = rng.uniform(0, 2 * kPi), radius = rng.uniform(bandLo, bandHi);
        Json start = Json::array({r2(roundTo(std::cos(angle) * radius, 1)), r2(roundTo(std::sin(angle) * radius, 1)),
                                  roundTo(rng.uniform(-180, 180), 5)});
        Json legs = Json::array();
        for (int k = 0; k < legCount; ++k) {
            const int magnitude = 15 + 10 * rng.below(3);
            // Leg 0 gets no turn, so the start heading is also the heading of the first leg.
            const int turn = k == 0 ? 0 : (rng.below(2) ? magnitude : -magnitude);
            // The flight straight is drawn from 150 to 190, so it clears kFlightLength with room;
            // the other legs stay at 105 or less and never qualify by chance.
            const double length = k == flight ? roundTo(rng.uniform(kFlightLength + 10, kFlightLength + 50), 5)
                                              : roundTo(rng.uniform(lengthLo, lengthHi), 5);
            legs.push_back(Json::array({turn, length}));
        }
        const std::vector<Pose> ends = walkLegs(start, legs);
        bool ok = true;
        double mean = 0;
        for (const Pose& p : ends) {
            // Testing the leg ends is enough: a straight leg between two points inside the square
            // stays inside it.
            if (std::abs(p.x) > kRouteHalf || std::abs(p.z) > kRouteHalf) ok = false;
            mean += std::hypot(p.x, p.z) / static_cast<double>(ends.size());
        }
        if (!ok || mean < bandLo || mean > bandHi) continue;
        // This is between centre lines, so the gap between road edges is at least width + 12: 24
        // at width 12, and 20 at width 8.
        if (closestLegs(ends).distance < 2 * width + 12) continue;
        if (blockedBy(ends, width, keepOut)) continue;
        Json candidate = out;
        candidate["start"] = start;
        candidate["legs"] = legs;
        const std::vector<Pad> pads = stationPads(candidate, ends);
        const Pose& s = ends.front();
        const Pose& f = ends.back();
        auto far = [](double x, double z, double ox, double oz, double d) { return std::hypot(x - ox, z - oz) >= d; };
        // Starts and finishes are kept from the others' starts, finishes and pads, and this
        // level's pads from their starts and finishes. Pads are not compared with pads, nor roads
        // with roads.
        for (const LevelFootprint& o : others) {
            for (const Pose* p : {&s, &f}) {
                ok = ok && far(p->x, p->z, o.startX, o.startZ, kLevelClearance) &&
                     far(p->x, p->z, o.finishX, o.finishZ, kLevelClearance);
                for (const auto& pad : o.pads) ok = ok && far(p->x, p->z, pad[0], pad[1], kLevelClearance);
            }
            for (const Pad& pad : pads)
                ok = ok && far(pad[0], pad[1], o.startX, o.startZ, kLevelClearance) &&
                     far(pad[0], pad[1], o.finishX, o.finishZ, kLevelClearance);
            if (!ok) break;
        }
        if (ok) return candidate;
    }
    // Reached when all kAttempts draws were rejected. As fail throws, the return after it only
    // satisfies the function's type.
    fail(where, "no room on the map for a route of " + std::to_string(legCount) + " legs on ground " +
                    std::to_string(ground) + " clear of the other levels");
    return {};
}

}  // namespace level_gen
