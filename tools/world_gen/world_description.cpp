/*
 * Turns the text of the routes file and the world file into checked Routes and World structures,
 * and measures how far a point lies from a line or from the roads. Reader does the checking: its
 * helpers take a JSON value with its path in the document, and the first value they refuse throws
 * WorldGenError naming the source and that path. The routes must be read first, because readWorld
 * measures each landmark against them. Within readWorld the models come before the scatter zones,
 * whose model names are looked up among them.
 */
#include "tools/world_gen/world_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace world_gen {

namespace {

using Json = nlohmann::ordered_json;

// Checks one document. The where argument is the path of the value in hand, such as "/hills/2",
// and each helper extends it on the way down, so a message points at the exact entry.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // Throws and never returns, which lets the callers use a value straight after the check. An
    // empty path stands for the whole document and prints as "/".
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw WorldGenError(source_ + ": " + (where.empty() ? "/" : where) + ": " + what);
    }
    Json parse(const std::string& text) const {
        try {
            return Json::parse(text);
        } catch (const Json::parse_error& e) {
            fail("", std::string("not JSON: ") + e.what());
        }
    }
    // Returns a reference into j, so the parsed document has to outlive it. The key is tested
    // first because operator[] on a const object has no defined result for a missing key.
    const Json& need(const Json& j, const char* key, const std::string& where) const {
        if (!j.is_object()) fail(where, "expected an object");
        if (!j.contains(key)) fail(where + "/" + key, "missing");
        return j[key];
    }
    double number(const Json& v, const std::string& where) const {
        if (!v.is_number() || !std::isfinite(v.get<double>())) fail(where, "expected a number");
        return v.get<double>();
    }
    double number(const Json& j, const char* key, const std::string& where) const {
        return number(need(j, key, where), where + "/" + key);
    }
    // The fallback covers only an absent key: a key that is present with a null or a string is
    // still refused.
    double number(const Json& j, const char* key, double fallback, const std::string& where) const {
        if (!j.contains(key)) return fallback;
        return number(j[key], where + "/" + key);
    }
    double positive(const Json& j, const char* key, const std::string& where) const {
        const double v = number(j, key, where);
        if (!(v > 0)) fail(where + "/" + key, "expected a number above 0");
        return v;
    }
    std::string string(const Json& j, const char* key, const std::string& where) const {
        const Json& v = need(j, key, where);
        if (!v.is_string()) fail(where + "/" + key, "expected a string");
        return v.get<std::string>();
    }
    const Json& array(const Json& j, const char* key, const std::string& where) const {
        const Json& v = need(j, key, where);
        if (!v.is_array()) fail(where + "/" + key, "expected a list");
        return v;
    }
    // Demands the exact count, so callers may index the result up to count - 1 without a test of
    // their own.
    std::vector<double> numbers(const Json& v, size_t count, const std::string& where) const {
        if (!v.is_array() || v.size() != count) fail(where, "expected a list of " + std::to_string(count) + " numbers");
        std::vector<double> out;
        for (size_t k = 0; k < count; ++k) out.push_back(number(v[k], where + "/" + std::to_string(k)));
        return out;
    }
    P2 point(const Json& v, const std::string& where) const {
        const std::vector<double> n = numbers(v, 2, where);
        return {n[0], n[1]};
    }
    // Uses %g so that messages read "64" or "12.5", where std::to_string would print six decimals.
    static std::string metres(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    // The map is a square around the origin, so x and z are tested separately. The margin keeps a
    // whole footprint inside: with a margin of 45 the centre must stay 45 m from each border, and
    // exactly 45 m still passes.
    void onMap(P2 p, double margin, const std::string& where) const {
        if (std::abs(p.x) > kMapHalf - margin || std::abs(p.z) > kMapHalf - margin)
            fail(where, "(" + metres(p.x) + ", " + metres(p.z) + ") is off the map (x and z within " +
                            metres(kMapHalf - margin) + " of the centre)");
    }
    // Reads only the width and the points and lets other keys pass, since a level of the routes
    // file also carries its pads in the same object. The minimum of two points is what smooth()
    // relies on.
    Polyline polyline(const Json& j, const std::string& where) const {
        Polyline line;
        line.width = positive(j, "width", where);
        const Json& pts = array(j, "points", where);
        if (pts.size() < 2) fail(where + "/points", "a line needs at least two points");
        for (size_t k = 0; k < pts.size(); ++k) {
            const std::string w = where + "/points/" + std::to_string(k);
            line.points.push_back(point(pts[k], w));
            onMap(line.points.back(), 0, w);
        }
        return line;
    }
    // Refuses keys outside the list. Without this a misspelt optional key would go unnoticed and
    // its fallback would be used. It also establishes that j is an object before the optional keys
    // are looked up.
    void keys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where) const {
        if (!j.is_object()) fail(where, "expected an object");
        for (const auto& item : j.items()) {
            bool known = false;
            for (const char* k : allowed) known = known || item.key() == k;
            if (!known) fail(where + "/" + item.key(), "unknown key");
        }
    }

private:
    std::string source_;
};

// A new kind has to be added here, in landmarkRadius and in the list spelled out in readWorld's
// error message.
const char* const kLandmarkKinds[] = {"refinery", "trailerYard", "parkingLot", "farm", "town"};
// The flat ground each landmark stands on.
double landmarkRadius(const std::string& kind) {
    if (kind == "refinery") return 64;
    if (kind == "town") return 60;
    if (kind == "farm") return 45;
    // Covers trailerYard and parkingLot, and would also be the silent result for a kind added to
    // the list above but not here.
    return 32;
}

// A Catmull-Rom curve through the points, sampled about every `step` metres.
Polyline smooth(const Polyline& line, double step) {
    // Needs at least one point for the p.back() below; lines from Reader::polyline have two or
    // more.
    Polyline out;
    out.width = line.width;
    const std::vector<P2>& p = line.points;
    const size_t n = p.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        // The curve between b and c also needs a neighbour on either side. At the ends of the line
        // the end point stands in for the missing one, so a line of two points stays straight.
        const P2 a = p[k == 0 ? 0 : k - 1], b = p[k], c = p[k + 1], d = p[std::min(k + 2, n - 1)];
        const double len = std::hypot(c.x - b.x, c.z - b.z);
        // Rounds up so that the parts are at most step long along the chord: 25 m at a step of 10
        // gives 3 parts, at t = 0, 1/3 and 2/3. Two equal points have length 0 and still get one
        // part.
        const int parts = std::max(1, static_cast<int>(std::ceil(len / step)));
        for (int s = 0; s < parts; ++s) {
            const double t = static_cast<double>(s) / parts, t2 = t * t, t3 = t2 * t;
            // Gives v1 at t = 0 and v2 at t = 1, so the curve passes through every point of the
            // line; v0 and v3 only shape the bend. The same weights serve x and z.
            auto cr = [&](double v0, double v1, double v2, double v3) {
                return 0.5 * (2 * v1 + (-v0 + v2) * t + (2 * v0 - 5 * v1 + 4 * v2 - v3) * t2 + (-v0 + 3 * v1 - 3 * v2 + v3) * t3);
            };
            out.points.push_back({cr(a.x, b.x, c.x, d.x), cr(a.z, b.z, c.z, d.z)});
        }
    }
    // t stays below 1 in each segment, which avoids writing a shared point twice but leaves out
    // the very last one.
    out.points.push_back(p.back());
    return out;
}

}  // namespace

// Compares squared distances over the segments and takes a single root at the end. A line with
// fewer than two points has no segment and yields 1e9, which reads as far away.
double distanceToLine(const Polyline& line, P2 p) {
    double best = 1e18;
    for (size_t k = 0; k + 1 < line.points.size(); ++k) {
        const P2 a = line.points[k], b = line.points[k + 1];
        const double dx = b.x - a.x, dz = b.z - a.z;
        const double len2 = dx * dx + dz * dz;
        // How far along the segment the foot of the perpendicular from p falls, 0 at a and 1 at b.
        // Clamping it makes a point beyond an end measure to that end; a segment of length 0
        // measures to a instead of dividing by 0.
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = a.x + dx * t - p.x, ez = a.z + dz * t - p.z;
        best = std::min(best, ex * ex + ez * ez);
    }
    return std::sqrt(best);
}

// Measures from the road's edge, not its centre line, so the result is negative on a road: 3 m
// from the centre line of a road 8 m wide gives 3 - 4 = -1. Without roads it stays at 1e18.
double distanceToRoads(const Routes& routes, P2 p) {
    double best = 1e18;
    for (const Polyline& r : routes.roads) best = std::min(best, distanceToLine(r, p) - r.width / 2);
    return best;
}

// Each level gives one road, in file order, kept as the straight segments of the file. The pads of
// all levels go into one list, so a pad's index says nothing about its level.
Routes readRoutes(const std::string& text, const std::string& source) {
    Reader in(source);
    const Json doc = in.parse(text);
    Routes routes;
    const Json& levels = in.array(doc, "levels", "");
    for (size_t k = 0; k < levels.size(); ++k) {
        const std::string where = "/levels/" + std::to_string(k);
        routes.roads.push_back(in.polyline(levels[k], where));
        if (!levels[k].contains("pads")) continue;
        const Json& pads = in.array(levels[k], "pads", where);
        for (size_t n = 0; n < pads.size(); ++n) {
            const std::vector<double> v = in.numbers(pads[n], 3, where + "/pads/" + std::to_string(n));
            routes.pads.push_back({{v[0], v[1]}, v[2]});
        }
    }
    return routes;
}

// Copies everything it keeps out of the parsed document, which ends with this call. Sections that
// may be absent leave the World's own initial values in place.
World readWorld(const std::string& text, const std::string& source, const Routes& routes) {
    Reader in(source);
    const Json doc = in.parse(text);
    in.keys(doc, {"seed", "terrain", "hills", "pavedRoad", "tracks", "landmarks", "lake", "cliffs", "models", "scatter",
                  "environments", "scatterMode", "coins"},
            "");
    World w;
    const Json& seed = in.need(doc, "seed", "");
    // A value written as 5.0 is refused too, because the parser stores it as a floating-point
    // number.
    if (!seed.is_number_integer() || seed.get<long long>() < 0) in.fail("/seed", "expected a whole number, 0 or more");
    w.seed = seed.get<unsigned long long>();

    const Json& t = in.need(doc, "terrain", "");
    in.keys(t, {"middleRelief", "edgeRelief", "gentleRadius", "octaves", "frequency", "persistence", "lowpass", "maxGrade"},
            "/terrain");
    // The member's initial value is passed as the fallback, so an absent key keeps it. The range
    // checks below run on the result and therefore cover the defaults as well.
    w.terrain.middleRelief = in.number(t, "middleRelief", w.terrain.middleRelief, "/terrain");
    w.terrain.edgeRelief = in.number(t, "edgeRelief", w.terrain.edgeRelief, "/terrain");
    w.terrain.gentleRadius = in.number(t, "gentleRadius", w.terrain.gentleRadius, "/terrain");
    // The cast drops the fraction before the range check: 4.7 becomes 4, and 0.9 becomes 0 and is
    // refused.
    w.terrain.octaves = static_cast<int>(in.number(t, "octaves", w.terrain.octaves, "/terrain"));
    if (w.terrain.octaves < 1 || w.terrain.octaves > 10) in.fail("/terrain/octaves", "expected 1 to 10");
    w.terrain.frequency = in.number(t, "frequency", w.terrain.frequency, "/terrain");
    w.terrain.persistence = in.number(t, "persistence", w.terrain.persistence, "/terrain");
    w.terrain.lowpass = in.number(t, "lowpass", w.terrain.lowpass, "/terrain");
    w.terrain.maxGrade = in.number(t, "maxGrade", w.terrain.maxGrade, "/terrain");
    if (w.terrain.lowpass < 4) in.fail("/terrain/lowpass", "expected at least 4 metres");
    if (!(w.terrain.maxGrade > 0 && w.terrain.maxGrade <= 0.1)) in.fail("/terrain/maxGrade", "expected above 0 and at most 0.1");

    if (doc.contains("hills")) {
        const Json& hills = in.array(doc, "hills", "");
        for (size_t k = 0; k < hills.size(); ++k) {
            const std::string where = "/hills/" + std::to_string(k);
            in.keys(hills[k], {"at", "radius", "height"}, where);
            // Only the radius must be above 0; a negative height is accepted. Braced
            // initialisation evaluates from left to right, so faults are reported in the order at,
            // radius, height.
            Hill h{in.point(in.need(hills[k], "at", where), where + "/at"), in.positive(hills[k], "radius", where),
                   in.number(hills[k], "height", where)};
            w.hills.push_back(h);
        }
    }

    // The points are checked against the map before smoothing, and the stored line is the curve
    // sampled about every 10 m. Code that walks it sees more points than the file lists, with the
    // file's own points among them.
    w.paved = smooth(in.polyline(in.need(doc, "pavedRoad", ""), "/pavedRoad"), 10);
    if (doc.contains("tracks")) {
        const Json& tracks = in.array(doc, "tracks", "");
        for (size_t k = 0; k < tracks.size(); ++k) w.tracks.push_back(smooth(in.polyline(tracks[k], "/tracks/" + std::to_string(k)), 10));
    }

    const Json& models = in.need(doc, "models", "");
    if (!models.is_object()) in.fail("/models", "expected an object of models by name");
    for (const auto& item : models.items()) {
        const std::string where = "/models/" + item.key();
        const Json& m = item.value();
        in.keys(m, {"lod", "collider", "size", "center", "materials"}, where);
        ModelInfo info;
        info.model = item.key();
        if (m.contains("lod")) info.lodModel = in.string(m, "lod", where);
        // Size and center are required once a collider is named, and are not read without one.
        if (m.contains("collider")) {
            info.collider = in.string(m, "collider", where);
            if (info.collider != "Box" && info.collider != "Capsule")
                in.fail(where + "/collider", "expected \"Box\" or \"Capsule\"");
            info.size = in.numbers(in.need(m, "size", where), 3, where + "/size");
            info.center = in.numbers(in.need(m, "center", where), 3, where + "/center");
        }
        if (m.contains("materials")) {
            const Json& mats = in.array(m, "materials", where);
            for (size_t n = 0; n < mats.size(); ++n) {
                if (!mats[n].is_string()) in.fail(where + "/materials/" + std::to_string(n), "expected a material file");
                info.materials.push_back(mats[n].get<std::string>());
            }
        }
        w.models[item.key()] = info;
    }

    const Json& landmarks = in.array(doc, "landmarks", "");
    std::set<std::string> names;
    for (size_t k = 0; k < landmarks.size(); ++k) {
        const std::string where = "/landmarks/" + std::to_string(k);
        in.keys(landmarks[k], {"kind", "name", "at", "yaw"}, where);
        Landmark l;
        l.kind = in.string(landmarks[k], "kind", where);
        if (std::find_if(std::begin(kLandmarkKinds), std::end(kLandmarkKinds),
                         [&](const char* kind) { return l.kind == kind; }) == std::end(kLandmarkKinds))
            in.fail(where + "/kind", "unknown landmark '" + l.kind +
                                         "' (refinery, trailerYard, parkingLot, farm, town)");
        l.name = in.string(landmarks[k], "name", where);
        // insert reports false for a name already in the set, so the second landmark of a pair is
        // the one refused.
        if (!names.insert(l.name).second) in.fail(where + "/name", "a second landmark named '" + l.name + "'");
        l.at = in.point(in.need(landmarks[k], "at", where), where + "/at");
        l.yaw = in.number(landmarks[k], "yaw", 0, where);
        l.radius = landmarkRadius(l.kind);
        in.onMap(l.at, l.radius, where + "/at");
        // Free ground between the landmark's circle and the nearest road edge. A refinery (64 m)
        // with its centre 68 m from the middle of a road 10 m wide has 68 - 5 - 64 = -1 and is
        // refused; at 69 m the two just touch and it passes.
        const double gap = distanceToRoads(routes, l.at) - l.radius;
        if (gap < 0)
            in.fail(where + "/at", "the " + l.kind + " (" + std::to_string(static_cast<int>(l.radius)) +
                                       " m across its centre) lies on a level route");
        w.landmarks.push_back(l);
    }

    if (doc.contains("lake")) {
        const Json& lake = doc["lake"];
        in.keys(lake, {"at", "radius", "depth"}, "/lake");
        w.lake.present = true;
        w.lake.at = in.point(in.need(lake, "at", "/lake"), "/lake/at");
        w.lake.radius = in.positive(lake, "radius", "/lake");
        w.lake.depth = in.positive(lake, "depth", "/lake");
        // The radius is the margin, so the whole lake has to fit on the map and not just its
        // centre.
        in.onMap(w.lake.at, w.lake.radius, "/lake/at");
    }
    if (doc.contains("cliffs")) {
        const Json& cliffs = in.array(doc, "cliffs", "");
        for (size_t k = 0; k < cliffs.size(); ++k) {
            const std::string where = "/cliffs/" + std::to_string(k);
            in.keys(cliffs[k], {"at", "yaw", "length", "drop", "width"}, where);
            Cliff c;
            c.at = in.point(in.need(cliffs[k], "at", where), where + "/at");
            c.yaw = in.number(cliffs[k], "yaw", 0, where);
            c.length = in.positive(cliffs[k], "length", where);
            c.drop = in.positive(cliffs[k], "drop", where);
            c.width = in.number(cliffs[k], "width", 40, where);
            // Half the length is the margin on both axes whatever the yaw, so turning a cliff of
            // 100 m never carries its ends off the map: its centre is at least 50 m inside.
            in.onMap(c.at, c.length / 2, where + "/at");
            w.cliffs.push_back(c);
        }
    }

    const Json& scatter = in.array(doc, "scatter", "");
    for (size_t k = 0; k < scatter.size(); ++k) {
        const std::string where = "/scatter/" + std::to_string(k);
        in.keys(scatter[k], {"at", "radius", "models"}, where);
        ScatterZone z;
        z.at = in.point(in.need(scatter[k], "at", where), where + "/at");
        z.radius = in.positive(scatter[k], "radius", where);
        const Json& ms = in.need(scatter[k], "models", where);
        if (!ms.is_object()) in.fail(where + "/models", "expected densities (per hectare) by model");
        for (const auto& item : ms.items()) {
            const std::string mw = where + "/models/" + item.key();
            // Needs w.models complete, which is why the models are read further up.
            if (!w.models.count(item.key())) in.fail(mw, "unknown model '" + item.key() + "' (not in /models)");
            const double d = in.number(item.value(), mw);
            // 0 is allowed and keeps the model in the list. The upper limit of 200 per hectare is
            // one instance per 50 square metres.
            if (d < 0 || d > 200) in.fail(mw, "expected 0 to 200 instances per hectare");
            // The ordered JSON type iterates in file order, so the densities keep the order in
            // which the models are written.
            z.densities.emplace_back(item.key(), d);
        }
        w.scatter.push_back(z);
    }

    const Json& envs = in.array(doc, "environments", "");
    if (envs.size() != 4) in.fail("/environments", "expected the four environments");
    for (size_t k = 0; k < envs.size(); ++k) {
        const std::string where = "/environments/" + std::to_string(k);
        const Json& e = envs[k];
        in.keys(e, {"name", "sky", "fogColor", "fogStart", "fogEnd", "ambient", "sunColor", "sunIntensity", "sunRotation",
                    "groundMaterial", "layers", "tints", "props"},
                where);
        EnvironmentInfo env;
        env.name = in.string(e, "name", where);
        env.sky = in.string(e, "sky", where);
        env.fogColor = in.numbers(in.need(e, "fogColor", where), 3, where + "/fogColor");
        env.ambient = in.numbers(in.need(e, "ambient", where), 3, where + "/ambient");
        env.sunColor = in.numbers(in.need(e, "sunColor", where), 3, where + "/sunColor");
        env.sunRotation = in.numbers(in.need(e, "sunRotation", where), 3, where + "/sunRotation");
        env.fogStart = in.number(e, "fogStart", env.fogStart, where);
        env.fogEnd = in.number(e, "fogEnd", env.fogEnd, where);
        env.sunIntensity = in.number(e, "sunIntensity", env.sunIntensity, where);
        env.groundMaterial = in.string(e, "groundMaterial", where);
        const Json& layers = in.array(e, "layers", where);
        // The textures are told apart by position alone, so their order in the file matters.
        if (layers.size() != 4) in.fail(where + "/layers", "expected four ground textures: ground, dirt, rock, sand");
        for (size_t n = 0; n < 4; ++n) {
            if (!layers[n].is_string()) in.fail(where + "/layers/" + std::to_string(n), "expected a texture name");
            env.layers.push_back(layers[n].get<std::string>());
        }
        if (e.contains("tints")) {
            const Json& tints = in.need(e, "tints", where);
            if (!tints.is_object()) in.fail(where + "/tints", "expected colours by material file");
            for (const auto& item : tints.items()) {
                if (!item.value().is_string()) in.fail(where + "/tints/" + item.key(), "expected a colour \"#RRGGBB\"");
                env.tints.emplace_back(item.key(), item.value().get<std::string>());
            }
        }
        if (e.contains("props")) {
            env.props = in.string(e, "props", where);
            if (env.props != "cactus" && env.props != "snowman" && env.props != "lantern")
                in.fail(where + "/props", "expected \"cactus\", \"snowman\" or \"lantern\"");
            if (k == 0) in.fail(where + "/props", "the first environment shows with every other: it has no props");
        }
        w.environments.push_back(env);
    }

    if (doc.contains("scatterMode")) {
        const std::string mode = in.string(doc, "scatterMode", "");
        if (mode != "renderer" && mode != "objects") in.fail("/scatterMode", "expected \"renderer\" or \"objects\"");
        // An absent scatterMode leaves the flag at its initial value.
        w.scatterRenderer = mode == "renderer";
    }
    // As with the octaves, the fraction is dropped before the check, so 0.5 becomes 0 and is
    // refused.
    w.coins = static_cast<int>(in.number(doc, "coins", 36, ""));
    if (w.coins < 1 || w.coins > 120) in.fail("/coins", "expected 1 to 120 coins");
    return w;
}

}  // namespace world_gen
