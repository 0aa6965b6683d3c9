/*
 * Expands a JSON list of levels into a tree of game objects with one group per level, or into the
 * routes listing, or into the list of resolved descriptions. The text is parsed first, then
 * resolve() copies the hand-made entries and plans the compact ones, and level() turns each result
 * into a group. On the way level() stores a Layout per level; checkApart() compares these once
 * they are complete, and routes() prints from them. Bad input that these checks catch ends the run
 * with a LevelGenError carrying the source name and a path into the JSON.
 */
#include "tools/level_gen/level_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "tools/level_gen/json_parts.h"
#include "tools/level_gen/level_events.h"
#include "tools/level_gen/route_layout.h"
#include "tools/level_gen/route_planner.h"
#include "tools/level_gen/terrain_ground.h"

namespace {

using namespace level_gen;

// Leaves 52 m of ground beyond the outermost bend. On the widest road, 20 m, a pond's far edge
// lies 10 + 9 + 7 = 26 m from the centre line, so it still fits.
constexpr double kWorldHalf = 460;  // the terrain reaches 512 m from the centre
constexpr double kRoadPiece = 8;    // a leg's road bed is sampled about this often
// Kept below kRoadThickness: a slab's top lies 0.1 m over the straight line between its ends, so
// ground standing 0.04 m over that line still stays about 0.06 m under the surface at the sampled
// points.
constexpr double kRoadFit = 0.04;   // metres a straight road piece may stand off the sampled bed
constexpr double kRoadThickness = 0.1;
constexpr double kTakeOffAt = 15;        // metres into a flight straight: the take-off sensor
constexpr double kLandingBefore = 75;   // metres short of its end: the landing sensor, early enough
                                        // that a descent from there comes down on the straight
constexpr double kLandingHeight = 300;  // tall enough to be flown through

// The game time a clean drive spends beyond driving: each station's hold and cut-scene, the
// events' waits (physics steps of 0.02 s).
double stationSeconds(const std::string& kind) {
    // The refinery comes to 0.5 + 0.1 + 3.0 + 4.0 = 7.6 s. A kind that isn't listed adds nothing
    // to the reference time, so a new station that holds the truck needs its own line here.
    if (kind == "refinery") return 0.5 + 0.1 + 3.0 + 200 * 0.02;      // hose, then the tank fills
    if (kind == "parkRefinery") return 0.5 + 0.1 + 0.5 + 2.5 + 250 * 0.02;
    if (kind == "parking") return 0.1 + 20;                           // the guard's walk round the truck
    if (kind == "hookup") return 21 * 0.02 + 1 + 0.5 + 3;             // the ring, then the cut-scene
    if (kind == "pickup") return 2 * (1 / 0.3);                       // both hold zones fill
    if (kind == "photo") return 0.4;                                  // the slow-motion moment
    return 0;
}

// A truck keeps to about this speed on a road of this width, in metres per second.
double cruisingSpeed(double width) { return 4 + 0.6 * width; }

// Keeps references to the document and the ground, so both must outlive it. keepOut_ and layouts_
// are appended to and not cleared, so build a new Expander for each output instead of calling
// run() or routes() twice.
class Expander {
public:
    Expander(const Json& doc, std::string source, const TerrainGround& ground)
        : doc_(doc), source_(std::move(source)), ground_(ground) {}

    // The levels as full descriptions: the compact lines planned into routes.
    const std::vector<Json>& resolve() {
        // The tests run left to right and stop at the first miss, so "levels" is looked up only in
        // an object that has it.
        if (!doc_.is_object() || !doc_.contains("levels") || !doc_["levels"].is_array())
            fail("", "expected {\"roadWidth\": ..., \"seed\": ..., \"levels\": [...]}");
        roadWidth_ = number(doc_, "roadWidth", 12, "");
        // Checked before value() reads it, because the conversion would otherwise accept a
        // negative or fractional number. With no seed given, 1 is used.
        if (doc_.contains("seed") && !doc_["seed"].is_number_unsigned()) fail("/seed", "expected a whole number");
        const uint64_t seed = doc_.value("seed", uint64_t{1});
        // The world's landmarks: the routes go round them.
        if (doc_.contains("keepOut")) {
            const Json& list = doc_["keepOut"];
            if (!list.is_array()) fail("/keepOut", "expected a list of [x, z, radius]");
            for (size_t k = 0; k < list.size(); ++k) {
                const Json& e = list[k];
                // The order matters: the size is checked before the items are indexed, and the
                // items are known to be numbers before get<double>() reads the radius.
                if (!e.is_array() || e.size() != 3 || !e[0].is_number() || !e[1].is_number() || !e[2].is_number() ||
                    e[2].get<double>() <= 0)
                    fail("/keepOut/" + std::to_string(k), "expected [x, z, radius]");
                keepOut_.push_back({e[0].get<double>(), e[1].get<double>(), e[2].get<double>()});
            }
        }
        const Json& levels = doc_["levels"];
        // Sized up front because the two passes below fill it out of order. Writing by index keeps
        // the levels in document order, whichever pass handles them.
        resolved_.assign(levels.size(), Json());
        std::vector<LevelFootprint> placed;
        // The hand-made levels stand where they are; the planned ones keep clear of them.
        for (size_t k = 0; k < levels.size(); ++k)
            if (!isCompact(levels[k])) {
                // Copied as it stands. A malformed entry yields no footprint here and is reported
                // later by level(), so resolve() alone lets it through.
                resolved_[k] = levels[k];
                if (const auto f = footprint(levels[k], k)) placed.push_back(*f);
            }
        for (size_t k = 0; k < levels.size(); ++k)
            if (isCompact(levels[k])) {
                // The planner is handed the hand-made levels and the compact ones planned so far.
                // Reordering the compact entries, or inserting one, can therefore change the
                // routes of those after it.
                resolved_[k] = planCompactLevel(levels[k], static_cast<int>(k) + 1, seed, placed, keepOut_,
                                                "/levels/" + std::to_string(k),
                                                [this](const std::string& w, const std::string& what) { fail(w, what); });
                if (const auto f = footprint(resolved_[k], k)) placed.push_back(*f);
            }
        return resolved_;
    }

    // resolve() must come first, since level() reads resolved_, keepOut_ and roadWidth_. The
    // levels are built in order and each adds one Layout, so layouts_[k] belongs to resolved_[k],
    // and checkApart() has to wait until the last one is in.
    Json run() {
        resolve();
        Json children = Json::array();
        for (size_t k = 0; k < resolved_.size(); ++k) children.push_back(level(resolved_[k], static_cast<int>(k)));
        checkApart();
        Json root;
        root["name"] = "AllLevelContent";
        root["children"] = std::move(children);
        return root;
    }

    // The routes file the world generator carves the roads and pads from: one level a line.
    std::string routes() {
        // Called for what it leaves in layouts_ and for its checks; the object tree it returns is
        // dropped.
        run();
        // The outer brackets are written by hand because dump() would put the whole list on one
        // line or spread each level over many. An empty list still gives valid JSON.
        std::string out = "{\"levels\": [\n";
        for (size_t k = 0; k < layouts_.size(); ++k) {
            const Layout& l = layouts_[k];
            Json points = Json::array(), pads = Json::array(), flight = Json::array();
            for (const Pose& p : l.ends) points.push_back(Json::array({r2(p.x), r2(p.z)}));
            for (const Pad& pad : l.pads) pads.push_back(Json::array({pad[0], pad[1], pad[2]}));
            for (int leg : l.flight) flight.push_back(leg);
            Json line;
            line["level"] = static_cast<int>(k) + 1;
            line["width"] = l.width;
            line["points"] = std::move(points);
            line["pads"] = std::move(pads);
            line["flight"] = std::move(flight);
            // A comma follows each level but the last; dump() without an indent keeps the level on
            // one line.
            out += " " + line.dump() + (k + 1 < layouts_.size() ? ",\n" : "\n");
        }
        return out + "]}\n";
    }

private:
    // What outlives level() for the checks between levels and for the routes file. Leg i runs from
    // ends[i] to ends[i + 1], so ends holds one more pose than there are legs; front() is the
    // start and back() the finish.
    struct Layout {
        std::vector<Pose> ends;
        double width = 12;
        std::vector<Pad> pads;
        std::vector<int> flight;
    };

    // Where a hand-made level stands, when its start and legs are well formed (level() names
    // what is wrong otherwise).
    std::optional<LevelFootprint> footprint(const Json& d, size_t) const {
        // Answers nullopt instead of failing, so a broken entry just doesn't take part in the
        // spacing. The shape is tested before the values, and both before walkLegs() does
        // arithmetic on them.
        if (!d.is_object() || !d.contains("start") || !d["start"].is_array() || d["start"].size() != 3 ||
            !d.contains("legs") || !d["legs"].is_array() || d["legs"].empty())
            return std::nullopt;
        for (const Json& v : d["start"])
            if (!v.is_number()) return std::nullopt;
        for (const Json& leg : d["legs"])
            if (!leg.is_array() || leg.size() != 2 || !leg[0].is_number() || !leg[1].is_number()) return std::nullopt;
        const std::vector<Pose> ends = walkLegs(d["start"], d["legs"]);
        LevelFootprint f{ends.front().x, ends.front().z, ends.back().x, ends.back().z, {}};
        for (const Pad& pad : stationPads(d, ends)) f.pads.push_back(pad);
        return f;
    }

    // Every level's start and finish keep clear of the other levels' starts, finishes and pads.
    void checkApart() const {
        // Runs over ordered pairs, so two levels meet twice. Both turns are needed: one compares
        // a's start and finish with b's stations, the other b's with a's. Stations aren't compared
        // with stations.
        for (size_t a = 0; a < layouts_.size(); ++a)
            for (size_t b = 0; b < layouts_.size(); ++b) {
                if (a == b) continue;
                const Layout& la = layouts_[a];
                const Layout& lb = layouts_[b];
                std::vector<std::array<double, 2>> theirs = {{lb.ends.front().x, lb.ends.front().z},
                                                             {lb.ends.back().x, lb.ends.back().z}};
                for (const Pad& pad : lb.pads) theirs.push_back({pad[0], pad[1]});
                // The 1e-6 lets a pair exactly kLevelClearance apart pass despite rounding. The
                // path counts levels from 0 and the message from 1: a = 2 and b = 4 report
                // "/levels/2" and "level 5".
                for (const Pose* p : {&la.ends.front(), &la.ends.back()})
                    for (const auto& o : theirs)
                        if (std::hypot(p->x - o[0], p->z - o[1]) < kLevelClearance - 1e-6)
                            fail("/levels/" + std::to_string(a) + (p == &la.ends.front() ? "/start" : "/legs"),
                                 std::string(p == &la.ends.front() ? "the start" : "the finish") + " at (" +
                                     std::to_string(r2(p->x)) + ", " + std::to_string(r2(p->z)) + ") is within " +
                                     std::to_string(static_cast<int>(kLevelClearance)) + " m of level " +
                                     std::to_string(b + 1) + "'s start, finish or a station");
            }
    }

    // Puts every placed object of a level on the ground where it stands: a group left at the
    // origin only frames its children, which are placed in turn.
    void groundObjects(Json& o) const {
        // A group at the origin but with a rotation counts as placed, because its children's x and
        // z are then no longer world coordinates and can't be used to look up the ground.
        const bool placed = o.contains("transform") && o["transform"].contains("position");
        const bool frame = !placed || (o["transform"]["position"] == vec(0, 0, 0) &&
                                       o["transform"].value("rotation", vec(0, 0, 0)) == vec(0, 0, 0));
        if (frame) {
            // A frame without children has nothing to raise. The children are changed in place
            // through the reference.
            if (o.contains("children"))
                for (Json& c : o["children"]) groundObjects(c);
            return;
        }
        // There is no descent from here: children of a placed object are relative to it and rise
        // with it, so visiting them would add the ground height twice.
        Json& pos = o["transform"]["position"];
        // The height is added to the object's own y, which keeps its clearance: a coin at 1.5 over
        // ground 3 m high passes 4.5 to r2.
        pos[1] = r2(pos[1].get<double>() + ground_.height(pos[0].get<double>(), pos[2].get<double>()));
    }

    // The road of one leg, pitched along the ground: sampled every ~kRoadPiece metres, and each
    // run of samples that a straight slab follows within kRoadFit laid as one piece (the beds are
    // smooth, so most legs need only a few).
    void layRoad(Json& road, const Pose& from, const Pose& to, double length, double w, const std::string& n) const {
        // Rounds to a whole number of steps so the last sample falls on the leg's end: 20 m / 8 =
        // 2.5 gives 3 steps of 6.67 m. The lower limit of 1 keeps the division below from meeting
        // zero.
        const int samples = std::max(1, static_cast<int>(std::lround(length / kRoadPiece)));
        const double step = length / samples;
        std::vector<double> h(static_cast<size_t>(samples) + 1);
        for (int i = 0; i <= samples; ++i) {
            // Walks along from's own heading, so the caller must pass a pose that already faces
            // down the leg.
            const Pose at = from.moved(step * i, 0);
            h[static_cast<size_t>(i)] = ground_.height(at.x, at.z);
        }
        // Tests the samples strictly between i and j against the straight line joining them.
        // Heights 0, 0.03, 0.10 fit, as the middle is 0.02 off the line at 0.05; heights 0, 0.10,
        // 0.10 don't, being 0.05 off.
        auto fits = [&](int i, int j) {
            for (int k = i + 1; k < j; ++k) {
                const double line = h[i] + (h[j] - h[i]) * (k - i) / (j - i);
                if (std::abs(line - h[k]) > kRoadFit) return false;
            }
            return true;
        };
        int count = 0;
        for (int i = 0; i < samples;) {
            // Stretches the piece until the next sample would break the fit. Two neighbours have
            // nothing between them and need no test, so j is at least i + 1 and the outer loop
            // moves on. The next piece starts at sample j, so the two share that point.
            int j = i + 1;
            while (j < samples && fits(i, j + 1)) ++j;
            const Pose a = from.moved(step * i, 0), b = from.moved(step * j, 0);
            const double run = step * (j - i), ha = h[i], hb = h[j];
            const double pitch = -std::atan2(hb - ha, run) * 180 / kPi;  // positive pitch tips the nose down
            // How much longer the sloped slab is than its level run. For a run of 8 m and a rise
            // of 1 m it is 8.06 / 8, about 1.008. The 0.4 added to the slab's length puts 0.2 m
            // past either end, closing the cracks where pitches change.
            const double slope = std::hypot(run, hb - ha) / run;
            // The centre is raised by half the thickness, so the underside rests on the line
            // between the two end samples.
            Json seg = object("Segment" + n + "_" + std::to_string(++count), (a.x + b.x) / 2,
                              (ha + hb) / 2 + kRoadThickness / 2, (a.z + b.z) / 2, to.heading);
            // Replaces the rotation that object() set from the heading alone, because the piece
            // needs its pitch too.
            seg["transform"]["rotation"] = vec(pitch, to.heading, 0);
            seg["components"] = mesh("box", vec(w, kRoadThickness, run * slope + 0.4), "road");
            road["children"].push_back(std::move(seg));
            i = j;
        }
    }

    // Does not return, so callers need no else branch and the code after a failed check can rely
    // on what was checked. An empty path is written as "/".
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw LevelGenError(source_ + ": " + (where.empty() ? "/" : where) + ": " + what);
    }
    // Only a missing key takes the fallback; one that is present with another type, null included,
    // fails. Callers that cast to int drop the fraction, so 2.7 coins become 2.
    double number(const Json& j, const char* key, double fallback, const std::string& where) const {
        if (!j.contains(key)) return fallback;
        if (!j[key].is_number()) fail(where + "/" + key, "expected a number");
        return j[key].get<double>();
    }
    // The numbers count legs from 0, while object names count from 1: leg 0 has "Bend1". A missing
    // key means no legs. Callers check that there is at least one leg first, so legs - 1 in the
    // message can't wrap round.
    std::vector<int> indexes(const Json& j, const char* key, size_t legs,
                             const std::string& where) const {
        std::vector<int> out;
        if (!j.contains(key)) return out;
        if (!j[key].is_array()) fail(where + "/" + key, "expected a list of leg numbers");
        for (const Json& v : j[key]) {
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<size_t>() >= legs)
                fail(where + "/" + key, "a leg number from 0 to " + std::to_string(legs - 1));
            out.push_back(v.get<int>());
        }
        return out;
    }
    // Testing the start and the leg ends is enough for the centre line: a straight leg between two
    // points inside the square can't leave it.
    void inside(double x, double z, const std::string& where) const {
        if (std::abs(x) > kWorldHalf || std::abs(z) > kWorldHalf)
            fail(where, "the route leaves the ground at (" + std::to_string(r2(x)) + ", " +
                            std::to_string(r2(z)) + ")");
    }

    // Validates one full description, then walks pose p from the start to the finish, adding each
    // leg's objects on the way. After the leg loop p is the finish pose, which the cones and the
    // finish are set out from.
    Json level(const Json& d, int index) {
        const std::string where = "/levels/" + std::to_string(index);
        // Level numbers are padded to two digits, so index 0 gives "Level01" and the prefix "l01".
        // The prefix keeps ids of different levels apart, because every level has a start and a
        // finish of its own.
        char tag[8];
        std::snprintf(tag, sizeof tag, "%02d", index + 1);
        const std::string id = std::string("l") + tag;
        if (!d.is_object()) fail(where, "a level is an object");
        if (!d.contains("start") || !d["start"].is_array() || d["start"].size() != 3)
            fail(where + "/start", "expected [x, z, heading]");
        if (!d.contains("legs") || !d["legs"].is_array() || d["legs"].empty())
            fail(where + "/legs", "expected a list of [turn, length] legs");
        if (!d.contains("statment") || !d["statment"].is_string())
            fail(where + "/statment", "expected the objective text");
        const Json& legs = d["legs"];
        std::vector<Pose> legEnds;
        const int env = static_cast<int>(number(d, "env", 0, where));
        // envName() uses this number as an array index without a check of its own.
        if (env < 0 || env > 3) fail(where + "/env", "an environment from 0 to 3");
        const bool trailer = d.value("trailer", true);
        const int coinsPerLeg = static_cast<int>(number(d, "coins", 0, where));
        const std::vector<int> water = indexes(d, "water", legs.size(), where);
        const std::vector<int> pits = indexes(d, "fail", legs.size(), where);
        const int cones = static_cast<int>(number(d, "cones", 0, where));
        const std::string finishTag = d.value("finishTag", std::string("Finish"));
        if (finishTag != "Finish" && finishTag != "Finish1")
            fail(where + "/finishTag", "\"Finish\" or \"Finish1\"");

        // Checked item by item so the error names the bad one, before get<double>() reads them.
        for (size_t k = 0; k < 3; ++k)
            if (!d["start"][k].is_number()) fail(where + "/start/" + std::to_string(k), "expected a number");
        Pose p{d["start"][0].get<double>(), d["start"][1].get<double>(),
               d["start"][2].get<double>()};
        inside(p.x, p.z, where + "/start");

        // The start goes in first, so after the loop legEnds holds legs + 1 poses; addEvents()
        // works out the number of legs from that.
        legEnds.push_back(p);
        Json start = object("Start", p.x, kStartY, p.z, p.heading);
        start["id"] = id + "_start";
        // These groups stay at the origin without rotation, so their children can be given world
        // coordinates and groundObjects() passes through to them.
        Json road = object("Road", 0, 0, 0, 0);
        Json checkpoints = object("Checkpoints", 0, 0, 0, 0);
        Json coins = object("Coins", 0, 0, 0, 0);
        Json hazards = object("Hazards", 0, 0, 0, 0);
        Json obstacles = object("Obstacles", 0, 0, 0, 0);
        // Made an array even if nothing is added: a route of one leg has no checkpoints, and its
        // list must be empty, not null.
        Json chain = Json::array();
        // A level's own width wins over the document's. The range test comes after the fallback,
        // so it covers roadWidth_ too.
        const double w = number(d, "width", roadWidth_, where);
        if (w < 6 || w > 20) fail(where + "/width", "a road width from 6 to 20 m");
        // All legs are checked before walkLegs() reads them, so a bad one is reported by its
        // index.
        for (size_t k = 0; k < legs.size(); ++k) {
            const Json& leg = legs[k];
            if (!leg.is_array() || leg.size() != 2 || !leg[0].is_number() || !leg[1].is_number() ||
                leg[1].get<double>() < 20)
                fail(where + "/legs/" + std::to_string(k), "expected [turn degrees, length of 20 m or more]");
        }
        // Legs must stay two road widths apart. At w = 12 that is 24 m between centre lines, which
        // leaves 12 m between the road edges.
        const std::vector<Pose> routeEnds = walkLegs(d["start"], legs);
        const Closest closest = closestLegs(routeEnds);
        if (closest.distance < w * 2)
            fail(where + "/legs/" + std::to_string(closest.b),
                 "the route comes back onto itself: leg " + std::to_string(closest.b) + " passes " +
                     std::to_string(r2(closest.distance)) + " m from leg " + std::to_string(closest.a));
        if (const KeepOut* k = blockedBy(routeEnds, w, keepOut_))
            fail(where + "/legs", "the route runs through the landmark kept clear at (" + std::to_string(r2((*k)[0])) +
                                      ", " + std::to_string(r2((*k)[1])) + ")");
        // A pad under the start so the road begins where the truck stands.
        road["children"].push_back(padAt(p, "StartPad", 14));

        for (size_t k = 0; k < legs.size(); ++k) {
            const std::string lw = where + "/legs/" + std::to_string(k);
            const Json& leg = legs[k];
            // The turn comes before the move, so each angle is relative to the previous leg, and
            // the first to the start's heading: heading 30 and leg [45, 100] go 100 m at heading
            // 75.
            p.heading += leg[0].get<double>();
            const double length = leg[1].get<double>();
            // Taken after the turn and before the move: it stands at the leg's start but already
            // faces along it, as layRoad() needs.
            const Pose from = p;
            p.x += p.dx() * length;
            p.z += p.dz() * length;
            inside(p.x, p.z, lw);
            legEnds.push_back(p);
            const double mx = (from.x + p.x) / 2, mz = (from.z + p.z) / 2;
            const std::string n = std::to_string(k + 1);

            layRoad(road, from, p, length, w, n);
            // A square as wide as the road fills the wedge left open where two straight beds meet
            // at an angle.
            road["children"].push_back(padAt(p, "Bend" + n, w));

            for (int c = 0; c < coinsPerLeg; ++c) {
                // Spaces the coins evenly with none on the bends: three coins stand at 0.25, 0.5
                // and 0.75 of the leg.
                const double t = (c + 1.0) / (coinsPerLeg + 1.0);
                coins["children"].push_back(coin(from.x + (p.x - from.x) * t,
                                                 from.z + (p.z - from.z) * t,
                                                 "Coin" + n + "_" + std::to_string(c + 1)));
            }
            // The forward direction turned a quarter: forward (0, 1) gives (1, 0). Positive
            // offsets below go right, negative ones left.
            const double rx = p.dz(), rz = -p.dx();  // to the right of the leg
            if (std::find(water.begin(), water.end(), static_cast<int>(k)) != water.end()) {
                // On the left. At w = 12 the centre is 15 m out and the pond 14 m wide, so it
                // covers 8 to 22 m and leaves 2 m beside the road edge at 6 m.
                const double off = -(w / 2 + 9);
                Json pond = object("Water" + n, mx + rx * off, kGroundY, mz + rz * off, p.heading);
                pond["tag"] = "Water";
                Json parts = mesh("box", vec(14, 0.1, length * 0.6), "water");
                // The volume is 3 m high and centred 1.5 m up, so it stands on the pond's level
                // instead of being half buried.
                parts.push_back(trigger(vec(14, 3, length * 0.6), vec(0, 1.5, 0)));
                pond["components"] = std::move(parts);
                hazards["children"].push_back(std::move(pond));
            }
            if (std::find(pits.begin(), pits.end(), static_cast<int>(k)) != pits.end()) {
                // On the right, with the same 2 m gap: at w = 12 the centre is 14 m out and the 12
                // m wide zone covers 8 to 20 m.
                const double off = w / 2 + 8;
                Json pit = object("Fail" + n, mx + rx * off, kGroundY, mz + rz * off, p.heading);
                pit["tag"] = "Fail";
                Json parts = mesh("box", vec(12, 0.1, length * 0.5), "fail_zone");
                parts.push_back(trigger(vec(12, 3, length * 0.5), vec(0, 1.5, 0)));
                pit["components"] = std::move(parts);
                hazards["children"].push_back(std::move(pit));
            }
            // The last leg ends at the finish, so n legs give n - 1 checkpoints.
            if (k + 1 == legs.size()) break;
            // Its forward looks back along the road: a respawn turns the truck round, onto the
            // route. A respawn puts the truck's origin on it, so it stands at the start markers'
            // ride height (on the ground the truck would be put into it); its volumes and ring stay
            // on the road.
            Json cp = object("Checkpoint" + n, p.x, kStartY, p.z, p.heading + 180);
            cp["id"] = id + "_cp" + n;
            cp["active"] = false;
            // Subtracting kStartY cancels the height the checkpoint stands at, so the volume
            // covers 0 to 6 m above the road.
            cp["components"] = Json::array(
                {trigger(vec(w, 6, 3), vec(0, 3 - kStartY, 0)), {{"type", "Checkpoint"}}});
            // The bonus volume tagged "CheckPoint" lies just before the chain's own: the vehicle
            // hides what it enters there, and the chain must still see the truck arrive.
            Json bonus = object("Bonus", 0, kGroundY - kStartY, 3, 0);
            // The checkpoint faces back along the route, so its local z of 3 lies before the bend.
            // This volume covers 2 to 4 m and the chain's own reaches 1.5 m, so the truck enters
            // this one first, with 0.5 m between them.
            bonus["tag"] = "CheckPoint";
            bonus["components"] = Json::array({trigger(vec(w, 6, 2), vec(0, 3, 0))});
            Json ring = object("Ring", 0, kGroundY - kStartY, 0, 0);
            ring["components"] = Json::array(
                {{{"type", "ModelRenderer"},
                  {"fields",
                   {{"model", "model:models/checkpoint_ring.json"}, {"castShadows", false}}}}});
            cp["children"].push_back(std::move(bonus));
            cp["children"].push_back(std::move(ring));
            checkpoints["children"].push_back(std::move(cp));
            // Added in driving order. The text joins the object's id and the component's type, as
            // in "#l01_cp2:Checkpoint", so it must change together with the id set above.
            chain.push_back("#" + id + "_cp" + n + ":Checkpoint");
        }

        // Parking cones along the last stretch: a lane of 8 m to thread the truck through.
        for (int c = 0; c < cones; ++c) {
            // Whole-number division pairs the cones: 0 and 1 stand 8 m before the finish, 2 and 3
            // stand 14 m before it.
            const double back = 8 + 6.0 * (c / 2);
            // Even numbers go left and odd ones right, so an odd count leaves the farthest cone
            // without a partner. The centres are 8.4 m apart, less 0.6 m of cone width, leaving
            // 7.8 m.
            const double side = (c % 2 ? 1 : -1) * 4.2;
            const double x = p.x - p.dx() * back + p.dz() * side,
                         z = p.z - p.dz() * back - p.dx() * side;
            Json cone = object("Cone" + std::to_string(c + 1), x, kGroundY + 0.5, z, 0);
            cone["tag"] = "parkenemy";
            Json parts = mesh("cone", vec(0.6, 1.0, 0.6), "cone");
            parts.push_back({{"type", "BoxCollider"}, {"fields", {{"size", vec(0.6, 1.0, 0.6)}}}});
            cone["components"] = std::move(parts);
            obstacles["children"].push_back(std::move(cone));
        }

        Json finish = object("Finish", p.x, kGroundY, p.z, p.heading);
        finish["id"] = id + "_finish";
        finish["tag"] = finishTag;
        finish["active"] = false;  // the chain shows it once every checkpoint is passed
        finish["components"] = Json::array(
            {trigger(vec(w, 6, 6), vec(0, 3, 0)),
             {{"type", "EnableEffect"}, {"fields", {{"Effect", "#" + id + "_finishEffect"}}}}});
        Json pad = object("Pad", 0, 0.03, 0, 0);
        pad["components"] = mesh("box", vec(w, 0.05, 8), "finish");
        Json marker = object("Marker", 0, 6, 0, 0);
        marker["components"] = mesh("cone", vec(2, 2.5, 2), "finish");
        Json effect = object("Effect", 0, 0.5, 0, 0);
        // The EnableEffect component above refers to this id, so the two must be kept equal.
        effect["id"] = id + "_finishEffect";
        effect["active"] = false;
        effect["components"] = Json::array({{{"type", "ParticleSystem"},
                                             {"fields",
                                              {{"emissionRate", 60},
                                               {"startSpeed", 8},
                                               {"startSize", 0.5},
                                               {"startLifetime", 1.5},
                                               {"coneAngle", 25},
                                               {"startColor", "#FFD54A"},
                                               {"randomSeed", index + 1}}}},
                                            {{"type", "ParticleRenderer"}}});
        // Pitch has the same sign as in layRoad(), where positive tips the nose down, so -90
        // points the effect's forward axis straight up.
        effect["transform"]["rotation"] = vec(-90, 0, 0);
        finish["children"] = Json::array({std::move(pad), std::move(marker), std::move(effect)});

        Json group;
        Json events = object("Events", 0, 0, 0, 0);
        // Made an array at once, so that addEvents() has a list to append to and the empty() test
        // further down works when there are no events.
        events["children"] = Json::array();
        group["name"] = std::string("Level") + tag;
        group["active"] = false;
        Json own = Json::array(
            {{{"type", "LevelProperties"},
              {"fields",
               {{"playerposition", "#" + id + "_start"},
                {"isTrailor", trailer},
                {"CurrentLevelEnv", envName(env)},
                {"Reward", static_cast<int>(number(d, "reward", 1000, where))},
                {"statment", d["statment"]}}}},
             {{"type", "CheckpointController"},
              {"fields",
               {{"CheckpointsList", std::move(chain)}, {"FinalPoint", "#" + id + "_finish"}}}}});
        // Must run before own and events are moved into the group, since it is given both by
        // reference. It also checks the events list, which the time estimate below reads without
        // further tests.
        addEvents(d, where, id, legEnds, w, events["children"], own);
        // How long a clean drive takes: the route at the road's cruising speed, a little time
        // for every bend, and every station's and event's hold.
        const double routeMetres = routeLength(routeEnds);
        // At w = 12 the speed is 4 + 7.2 = 11.2 m/s, so 1120 m take 100 s.
        double seconds = routeMetres / cruisingSpeed(w);
        // Starts at 1 because the first leg's turn only sets off from the start and isn't a bend
        // in the road. A bend of 70 degrees adds 70 / 35 * 1.5 = 3 s, to either side alike.
        for (size_t k = 1; k < legs.size(); ++k) seconds += std::abs(legs[k][0].get<double>()) / 35 * 1.5;
        if (d.contains("events"))
            for (const Json& e : d["events"]) seconds += stationSeconds(e.value("kind", std::string()));
        own.push_back({{"type", "LevelReference"},
                       {"fields", {{"referenceTime", r2(seconds)}, {"routeLength", r2(routeMetres)}}}});
        group["components"] = std::move(own);

        Layout layout{routeEnds, w, stationPads(d, routeEnds), flightLegs(d, routeEnds)};
        // Hidden markers of the straights fit for flight: each at its leg's start, headed along
        // it, its child "End" at the leg's end.
        Json flight = object("Flight", 0, 0, 0, 0);
        flight["children"] = Json::array();
        // The take-off and landing zones on those straights, only in the winged series.
        Json zones = object("FlightZones", 0, 0, 0, 0);
        zones["components"] = Json::array({{{"type", "SeriesOnly"}, {"fields", {{"series", 1}}}}});
        zones["children"] = Json::array();
        for (int leg : layout.flight) {
            const Pose& a = routeEnds[static_cast<size_t>(leg)];
            const Pose& b = routeEnds[static_cast<size_t>(leg) + 1];
            const double length = std::hypot(b.x - a.x, b.z - a.z);
            // Uses b's heading because a pose carries the heading of the leg that ends there; a
            // still faces along the leg before.
            Json m = object("Leg" + std::to_string(leg), a.x, 0, a.z, b.heading);
            m["id"] = id + "_flight" + std::to_string(leg);
            m["active"] = false;
            // The marker itself is raised to the ground at a later on, so its child holds just the
            // difference: ground 2 at a and 5 at b gives 3, and the child ends up at 5.
            m["children"] = Json::array(
                {object("End", 0, ground_.height(b.x, b.z) - ground_.height(a.x, a.z), length, 0)});
            flight["children"].push_back(std::move(m));
            addFlightZones(zones["children"], id, leg, a, b, length, w);
        }
        // Moved only now, because the loop above still reads layout.flight.
        layouts_.push_back(std::move(layout));
        Json children = Json::array(
            {std::move(start), std::move(road), std::move(checkpoints), std::move(coins)});
        // The key appears with the first hazard pushed, so a level without any gets no empty
        // group. Coins and checkpoints are included even when empty.
        if (hazards.contains("children")) children.push_back(std::move(hazards));
        if (obstacles.contains("children")) children.push_back(std::move(obstacles));
        children.push_back(std::move(finish));
        if (!events["children"].empty()) children.push_back(std::move(events));
        if (!flight["children"].empty()) children.push_back(std::move(flight));
        if (!zones["children"].empty()) children.push_back(std::move(zones));
        // The road is left out because layRoad() and padAt() have already put the ground height
        // into their pieces; raising them again would lift the road off the ground.
        for (Json& c : children)
            if (c["name"] != "Road") groundObjects(c);
        group["children"] = std::move(children);
        return group;
    }

    // A take-off sensor just past the leg's start (the fly button shows once the truck drives
    // in) and a tall landing sensor short of its end (entered from the air, it shows the land
    // button); each switches on its inactive child "Zone" that does the showing.
    static void addFlightZones(Json& out, const std::string& id, int leg, const Pose& a, const Pose& b,
                               double length, double width) {
        // The leg's start point with the leg's own heading, so moved() goes down the straight.
        const Pose along{a.x, a.z, b.heading};
        auto zone = [&](const std::string& name, const Pose& p, Json size, const char* shows) {
            Json z = objectAt(name + std::to_string(leg), p, 0);
            z["id"] = id + "_" + (name == "TakeOff" ? "takeoff" : "landing") + std::to_string(leg);
            Json inner = object("Zone", 0, 0, 0, 0);
            // Built from the outer id, for instance "l01_takeoff2" and "l01_takeoff2_zone" for leg
            // 2. The target below reads it, so inner may be moved into the children only after
            // that.
            inner["id"] = z["id"].get<std::string>() + "_zone";
            inner["active"] = false;
            inner["components"] = Json::array({{{"type", shows}}});
            // Half the height up, so the volume stands on the ground: 3 m for the take-off sensor,
            // 150 m for the landing one.
            const Json centre = vec(0, size[1].get<double>() / 2, 0);
            z["components"] = Json::array({content_json::trigger(size, centre), {{"type", "ActivateOnEnter"},
                                                           {"fields", {{"target", "#" + inner["id"].get<std::string>()}}}}});
            z["children"] = Json::array({std::move(inner)});
            out.push_back(std::move(z));
        };
        zone("TakeOff", along.moved(kTakeOffAt, 0), vec(r2(width + 4), 6, 10), "StartFlying");
        // On a 200 m straight the centre is at 125 m and the 40 m deep volume covers 105 to 145 m.
        // The extra 40 m of width catches a truck that flies in beside the road.
        zone("Landing", along.moved(length - kLandingBefore, 0), vec(r2(width + 40), kLandingHeight, 40), "EnableFlyEnd");
    }

    void addEvents(const Json& d, const std::string& where, const std::string& id,
                   const std::vector<Pose>& legEnds, double width, Json& objects, Json& components) const {
        if (!d.contains("events")) return;
        if (!d["events"].is_array())
            fail(where + "/events", "expected a list of {\"kind\": ..., \"leg\": ...}");
        const Json& list = d["events"];
        for (size_t e = 0; e < list.size(); ++e) {
            const Json& spec = list[e];
            const std::string ew = where + "/events/" + std::to_string(e);
            // Checked here so the builders and the time estimate can read the kind as a string.
            if (!spec.is_object() || !spec.contains("kind") || !spec["kind"].is_string())
                fail(ew, "expected {\"kind\": ..., \"leg\": ...}");
            const auto kind = eventKinds().find(spec["kind"].get<std::string>());
            if (kind == eventKinds().end())
                fail(ew + "/kind", "no event kind '" + spec["kind"].get<std::string>() + "'");
            // One less than the poses, because the first is the start: four poses mean legs 0 to
            // 2.
            const size_t legs = legEnds.size() - 1;
            // An event that names no leg belongs to the first one.
            const Json leg = spec.value("leg", Json(0));
            if (!leg.is_number_integer() || leg.get<int>() < 0 || leg.get<size_t>() >= legs)
                fail(ew + "/leg", "a leg number from 0 to " + std::to_string(legs - 1));
            // Gives the builder its place on the route, an id prefix of its own such as "l01_e1",
            // and the two lists it adds to. The callback lets it report errors with the same
            // source and path as the checks here.
            EventSite site{
                spec,
                ew,
                id,
                id + "_e" + std::to_string(e + 1),
                leg.get<int>(),
                legEnds,
                width,
                objects,
                components,
                [this](const std::string& w, const std::string& what) { fail(w, what); }};
            kind->second(site);
        }
    }

    // Expects 0 to 3, which level() has made sure of.
    static const char* envName(int env) {
        static const char* names[] = {"Env1", "Env2", "Env3", "Env4"};
        return names[env];
    }
    // Reads the ground itself, because groundObjects() isn't run on the road. The top comes out at
    // 0.095 m above the ground, against 0.1 m for the road pieces.
    Json padAt(const Pose& p, const std::string& name, double size) const {
        // Just below the road pieces' top, so the two never fight over the same depth.
        Json pad = object(name, p.x, ground_.height(p.x, p.z) + kRoadThickness / 2 - 0.005, p.z, p.heading);
        pad["components"] = mesh("box", vec(size, kRoadThickness, size), "road");
        return pad;
    }
    // The y of 1.5 is the clearance that groundObjects() later adds the ground height to. With a
    // radius of 1.4 the trigger reaches down to 0.1 m above the ground, and since 0 and 360
    // degrees look alike the loop has no visible jump.
    static Json coin(double x, double z, const std::string& name) {
        Json c = object(name, x, 1.5, z, 0);
        c["tag"] = "coin";
        c["components"] = Json::array(
            {{{"type", "ModelRenderer"}, {"fields", {{"model", "model:models/coin.json"}}}},
             {{"type", "SphereCollider"}, {"fields", {{"isTrigger", true}, {"radius", 1.4}}}},
             {{"type", "RotationTween"},
              {"fields",
               {{"from", vec(0, 0, 0)},
                {"to", vec(0, 360, 0)},
                {"duration", 2},
                {"style", "Loop"}}}}});
        return c;
    }

    const Json& doc_;
    std::string source_;
    const TerrainGround& ground_;
    // Set by resolve() from the document and used for levels that give no width of their own.
    double roadWidth_ = 12;
    std::vector<Json> resolved_;
    std::vector<KeepOut> keepOut_;
    std::vector<Layout> layouts_;
};

}  // namespace

namespace {

// Turns the JSON library's syntax error into a LevelGenError, so callers meet the same error type
// as for a bad description, with the source named in front.
Json parse(const std::string& text, const std::string& source) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw LevelGenError(source + ": " + e.what());
    }
}

}  // namespace

// The parsed document is a local here because the Expander only refers to it. The output is
// indented by one space and ends with a newline.
std::string expandMissions(const std::string& descriptionText, const std::string& source,
                           const level_gen::TerrainGround& ground) {
    const Json doc = parse(descriptionText, source);
    return Expander(doc, source, ground).run().dump(1) + "\n";
}

// The temporary ground lasts until the full expression is finished, so the reference taken inside
// stays valid for the whole run.
std::string expandMissions(const std::string& descriptionText, const std::string& source) {
    return expandMissions(descriptionText, source, level_gen::TerrainGround());
}

// Takes no terrain because heights don't enter this output: it holds only plan positions, widths
// and leg numbers. The full run is still made, so a faulty description fails here as well.
std::string missionRoutes(const std::string& descriptionText, const std::string& source) {
    const Json doc = parse(descriptionText, source);
    const level_gen::TerrainGround flat;
    return Expander(doc, source, flat).routes();
}

// Stops after resolve(), so hand-made levels come back as given, without the checks of level() and
// checkApart().
std::string resolvedMissions(const std::string& descriptionText, const std::string& source) {
    const Json doc = parse(descriptionText, source);
    const level_gen::TerrainGround flat;
    // Needs a name: resolve() returns a reference into the Expander, and in the loop below a
    // temporary would be gone before the first pass.
    Expander expander(doc, source, flat);
    Json out = Json::array();
    for (const Json& d : expander.resolve()) out.push_back(d);
    return out.dump(1) + "\n";
}
