/*
 * Turns the checked world description and level routes into four JSON texts: the terrain asset,
 * the world prefab, the environments prefab and the free-drive prefab. The entry point reads the
 * routes first, since the description is checked against them, then hands both to a builder that
 * runs once. The builder owns one terrain object and asks it for heights and clearances, so roads,
 * scenery, coins and the exported ground rest on the same surface. Each part is assembled as a
 * JSON tree and only then written out by the compact printer. Random placement is seeded from the
 * description, so equal inputs scatter alike.
 */
#include "tools/world_gen/world_gen.h"

#include <algorithm>
#include <cmath>

#include "tools/world_gen/world_description.h"
#include "tools/world_gen/world_parts.h"
#include "tools/world_gen/world_terrain.h"

namespace world_gen {

// Listed in the order in which run() fills the texts: terrain, world, environments, free drive.
const char* const kWorldOutputs[4] = {"terrains/offroad.json", "prefabs/world/world.json",
                                      "prefabs/world/environments.json", "prefabs/world/free_drive.json"};

namespace {

using content_json::mesh;
using content_json::object;
using content_json::r2;
using content_json::trigger;
using content_json::vec;

// Shared by the Terrain and TerrainCollider components, so the drawn and the solid ground use one
// asset. The path repeats the first entry of kWorldOutputs and has to change with it.
const char* const kTerrainRef = "terrain:terrains/offroad.json";

// One line with the usual ", " and ": " between items.
void inline_(const Json& j, std::string& out) {
    if (!j.is_structured()) {
        out += j.dump();
        return;
    }
    out += j.is_object() ? "{" : "[";
    size_t k = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++k) {
        if (k) out += ", ";
        // Wrapping the key in a Json value makes dump() quote and escape it. key() is valid only
        // on objects; on an array nlohmann throws, hence the test.
        if (j.is_object()) out += Json(it.key()).dump() + ": ";
        inline_(*it, out);
    }
    out += j.is_object() ? "}" : "]";
}

// Pretty-printed, but anything that fits on a line stays on one: a vector, an instance, a
// short component.
void dump(const Json& j, int indent, std::string& out) {
    // The limit counts nlohmann's compact form, without the spaces, the indent or the key in
    // front, so a written line can run past 100 characters: [1,2,3] counts 7 but is written with
    // 9.
    if (!j.is_structured() || j.dump().size() <= 100) {
        inline_(j, out);
        return;
    }
    const std::string pad(static_cast<size_t>(indent + 1), ' '), close(static_cast<size_t>(indent), ' ');
    out += j.is_object() ? "{\n" : "[\n";
    size_t k = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++k) {
        out += pad;
        if (j.is_object()) out += Json(it.key()).dump() + ": ";
        dump(*it, indent + 1, out);
        // The comma depends on the position, so the last item gets none and the output stays valid
        // JSON.
        out += k + 1 < j.size() ? ",\n" : "\n";
    }
    out += close + (j.is_object() ? "}" : "]");
}

std::string text(const Json& j) {
    std::string out;
    dump(j, 0, out);
    return out + "\n";
}

// SplitMix64: the state steps by a fixed odd constant and a mixed copy of it is returned. It
// relies on unsigned 64-bit wrap-around, so one seed yields one sequence. Changing a constant
// moves every scattered instance.
struct Rng {
    unsigned long long state;
    double next() {
        state += 0x9E3779B97F4A7C15ull;
        unsigned long long v = state;
        v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
        v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
        v ^= v >> 31;
        // The top 53 bits fill a double's mantissa exactly, giving a value from 0 up to but not
        // including 1.
        return static_cast<double>(v >> 11) / static_cast<double>(1ull << 53);
    }
};

// Degrees from +Z towards +X: a step along +Z gives 0, along +X 90, along -X -90. Two equal points
// give 0.
double headingOf(P2 a, P2 b) { return std::atan2(b.x - a.x, b.z - a.z) * 180 / kPi; }
// fmod keeps the sign of its first argument, so two turns are added first: -90 becomes 630, then
// 270. Input below -720 would still come out negative.
double yaw360(double y) { return std::fmod(y + 720, 360); }

// A place `along` metres down a polyline and the heading there.
struct LinePlace {
    P2 at;
    double heading = 0;
};
double lineLength(const Polyline& l) {
    double s = 0;
    for (size_t k = 0; k + 1 < l.points.size(); ++k)
        s += std::hypot(l.points[k + 1].x - l.points[k].x, l.points[k + 1].z - l.points[k].z);
    return s;
}
LinePlace placeAlong(const Polyline& l, double along) {
    // Walks the segments, taking each length off `along` until the rest falls inside one. With
    // three 10 m segments, 25 becomes 15, then 5, which is halfway down the third.
    for (size_t k = 0; k + 1 < l.points.size(); ++k) {
        const P2 a = l.points[k], b = l.points[k + 1];
        const double len = std::hypot(b.x - a.x, b.z - a.z);
        // The last segment accepts whatever is left, and the clamp below pins it to the end point,
        // so a distance past the end, or a rounding error in the total, still gives a place on the
        // line.
        if (along <= len || k + 2 == l.points.size()) {
            // Repeated points make a segment of length 0; the test avoids dividing by it.
            const double t = len > 0 ? std::clamp(along / len, 0.0, 1.0) : 0;
            return {{a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t}, headingOf(a, b)};
        }
        along -= len;
    }
    // Reached only when there is no segment: a single point is returned with heading 0. An empty
    // line is not allowed here, as front() needs a point.
    return {l.points.front(), 0};
}

class Builder {
public:
    Builder(const World& w, const Routes& r) : w_(w), routes_(r), ground_(w, r) {}

    WorldFiles run() {
        WorldFiles files;
        files.terrain = ground_.assetText();
        files.world = text(world());
        files.environments = text(environments());
        files.freeDrive = text(freeDrive());
        return files;
    }

private:
    Json world() {
        Json root;
        root["name"] = "World";
        Json kids = Json::array();
        // The terrain object is placed at the map's low corner, while the other coordinates run
        // from -kMapHalf to kMapHalf about the origin.
        Json terrain = object("Terrain", -kMapHalf, 0, -kMapHalf, 0);
        terrain["components"] = Json::array(
            {{{"type", "Terrain"}, {"fields", {{"terrainData", kTerrainRef}, {"blendMode", "Weights"}}}},
             {{"type", "TerrainCollider"}, {"fields", {{"terrainData", kTerrainRef}}}}});
        kids.push_back(std::move(terrain));
        // One sun for every environment: the environment in charge sets its colour and angle.
        Json sun = object("Sun", 0, 60, 0, 0);
        sun["transform"]["rotation"] = vec(50, -35, 0);
        sun["components"] = Json::array({{{"type", "Light"}, {"fields", {{"color", "#FFF2D8"}, {"intensity", 1.1}, {"shadowStrength", 0.7}}}}});
        kids.push_back(std::move(sun));
        kids.push_back(pavedRoad());
        // The terrain decides whether there is a lake and how large it is; the description
        // supplies only its centre.
        if (ground_.lakeRadius() > 0) kids.push_back(lake());
        Json cliffs = object("Cliffs", 0, 0, 0, 0);
        // Names count from 1 in the order of the description. nlohmann turns a missing "children"
        // into an array at the first push_back.
        for (size_t k = 0; k < w_.cliffs.size(); ++k) cliffs["children"].push_back(cliff(w_.cliffs[k], static_cast<int>(k) + 1));
        kids.push_back(std::move(cliffs));
        Json marks = object("Landmarks", 0, 0, 0, 0);
        for (const Landmark& l : w_.landmarks) marks["children"].push_back(buildLandmark(l, ground_));
        kids.push_back(std::move(marks));
        kids.push_back(scatter());
        root["transform"] = {{"position", vec(0, 0, 0)}};
        root["children"] = std::move(kids);
        return root;
    }

    Json pavedRoad() {
        Json road = object("PavedRoad", 0, 0, 0, 0);
        const std::vector<P2>& pts = w_.paved.points;
        const double width = w_.paved.width;
        int poles = 0;
        // One box per pair of neighbouring points, tilted to join the ground heights at both ends.
        // Fewer than two points give no segments.
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            const P2 a = pts[k], b = pts[k + 1];
            const double ha = ground_.heightAt(a.x, a.z), hb = ground_.heightAt(b.x, b.z);
            const double flat = std::hypot(b.x - a.x, b.z - a.z);
            // A climb gives a negative pitch: 1 m up over 10 m flat is about -5.7 degrees. The box
            // length below is measured along the slope, 10.05 m in that case, not on the map.
            const double pitch = -std::atan2(hb - ha, flat) * 180 / kPi;
            const double len = std::hypot(flat, hb - ha);
            Json seg = object("Segment" + std::to_string(k + 1), (a.x + b.x) / 2, (ha + hb) / 2 - 0.05, (a.z + b.z) / 2,
                              yaw360(headingOf(a, b)));
            seg["transform"]["rotation"] = vec(pitch, yaw360(headingOf(a, b)), 0);
            // The extra 0.6 m pushes each box 0.3 m past both ends, so neighbours overlap and no
            // gap opens where the heading or the slope changes.
            seg["components"] = mesh("box", vec(width, 0.3, len + 0.6), "world_asphalt", false);
            // Placed in the segment's own space, so it tilts with the road. Half the road's
            // thickness is 0.15 and half the dash's 0.01, so at 0.16 it lies right on the surface.
            // It covers 45% of the length, which leaves the breaks between dashes.
            Json dash = object("Line", 0, 0.16, 0, 0);
            dash["components"] = mesh("box", vec(0.2, 0.02, len * 0.45), "world_road_line", false);
            seg["children"] = Json::array({std::move(dash)});
            road["children"].push_back(std::move(seg));
            // A power pole every fifth segment on the right, clear of the verge.
            if (k % 5 == 2) {
                const Frame f{ground_, a.x, a.z, headingOf(a, b)};
                const double off = width / 2 + 4;
                // The segment is already stored, so this skips only the pole; a new step for every
                // segment has to go above this block. The pole number rises only when one is
                // placed, so the names have no gaps.
                if (ground_.roadGap(f.at(off, 0)) < 2.5) continue;
                Json pole = f.stand("PowerPole" + std::to_string(++poles), off, 0, 90);
                pole["components"] = Json::array({modelRenderer("world/power_pole"), capsuleCollider(0.15, 9, vec(0, 4.5, 0))});
                road["children"].push_back(std::move(pole));
            }
        }
        // Arrow signs where the tracks leave the paved road.
        for (size_t t = 0; t < w_.tracks.size(); ++t) {
            const std::vector<P2>& tp = w_.tracks[t].points;
            for (int end = 0; end < 2; ++end) {
                const P2 p = end ? tp.back() : tp.front();
                // Only an end within 12 m of the paved edge gets a sign: with a road 8 m wide, 16
                // m from its centre line.
                if (distanceToLine(w_.paved, p) > width / 2 + 12) continue;
                // The neighbour on the inner side, so the heading points into the track from
                // either end. A track needs at least two points.
                const P2 q = end ? tp[tp.size() - 2] : tp[1];
                const Frame f{ground_, p.x, p.z, headingOf(p, q)};
                const double side = w_.tracks[t].width / 2 + 2.5;
                // The sign stands 6 m into the track and 2.5 m beyond its right edge; it is
                // dropped if that spot is under 1 m from a road.
                if (ground_.roadGap(f.at(side, 6)) < 1) continue;
                Json sign = f.stand("TrackSign" + std::to_string(t + 1) + (end ? "b" : "a"), side, 6, 180);
                sign["components"] = Json::array({modelRenderer("world/sign_arrow"), boxCollider(vec(0.2, 2.3, 0.15), vec(0, 1.15, 0.02))});
                road["children"].push_back(std::move(sign));
            }
        }
        return road;
    }

    Json lake() {
        const double r = ground_.lakeRadius(), y = ground_.waterLevel();
        Json water = object("Lake", w_.lake.at.x, y, w_.lake.at.z, 0);
        Json parts = mesh("cylinder", vec(2 * r + 8, 0.1, 2 * r + 8), "world_lake", false);
        parts.push_back({{"type", "WaterMove"},
                         {"fields", {{"scrollSpeed", 0.02}, {"scrollSpeed2", 0.013}, {"material", "material:materials/world_lake.json"}}}});
        water["components"] = std::move(parts);
        // The water volumes: a square inside the shore line, a truck that drives in is lost.
        Json zone = object("WaterZone", 0, 0, 0, 0);
        zone["tag"] = "Water";
        // The half side is 0.7 of the radius, so the corners lie at 0.99 of it: for a 50 m lake
        // the box is 70 m wide and its corners are 49.5 m out. It reaches from 3.2 m below the
        // water level to 0.8 m above.
        zone["components"] = Json::array({trigger(vec(r * 1.4, 4, r * 1.4), vec(0, -1.2, 0))});
        // A jetty from the south shore out over the water (its 10 m run along +Z).
        Json jetty = object("Jetty", 0, -0.5, -(r + 6), 0);
        jetty["components"] = Json::array({modelRenderer("world/jetty"), boxCollider(vec(2.6, 1.2, 10), vec(0, 0.6, 0))});
        water["children"] = Json::array({std::move(zone), std::move(jetty)});
        return water;
    }

    Json cliff(const Cliff& c, int n) {
        Json g = object("Cliff" + std::to_string(n), 0, 0, 0, 0);
        // In this frame the first coordinate v runs across the edge, positive over the drop, and
        // the second, u, along it.
        const Frame f{ground_, c.at.x, c.at.z, c.yaw};
        // Tests two points at the same u, the middle of the drop and 2 m past the edge. Both need
        // 1 m of room, so rails and fail boxes leave out stretches where a route comes too near.
        auto room = [&](double u) {
            return ground_.hazardRoom(f.at(c.width / 2, u)) >= 1 && ground_.hazardRoom(f.at(2, u)) >= 1;
        };
        int rails = 0, fails = 0;
        // Keeps 12 m free at each end. A 100 m cliff gives 38, so u runs from -38 to 38 and holds
        // 19 rails of 4 m; a cliff under 24 m gives a negative value and no rails.
        const double half = c.length / 2 - 12;
        for (double u = -half; u + 4 <= half; u += 4) {
            if (!room(u + 2)) continue;
            // The beam on the road side (-v): the model's +Z faces away from the drop.
            Json rail = f.stand("Rail" + std::to_string(++rails), -1.5, u + 2, 270);
            rail["components"] = Json::array({modelRenderer("world/guard_rail"), boxCollider(vec(4, 0.75, 0.23), vec(0, 0.375, -0.045))});
            g["children"].push_back(std::move(rail));
        }
        for (double u = -half; u + 16 <= half; u += 16) {
            // A fail box is four times as long as a rail, so its middle and both ends are tested.
            if (!room(u + 8) || !room(u) || !room(u + 16)) continue;
            // With the box c.width - 16 wide, this centre makes it span v from 4 to c.width - 12:
            // for a width of 40, from 4 to 28. The near side thus stays 4 m beyond the edge. The
            // width must be over 16 for the box to have any size.
            const P2 mid = f.at(c.width / 2 - 4, u + 8);
            Json fail = object("Fail" + std::to_string(++fails), mid.x, ground_.heightAt(mid.x, mid.z) + 3, mid.z, yaw360(c.yaw));
            fail["tag"] = "Fail";
            fail["components"] = Json::array({trigger(vec(c.width - 16, 6, 16), vec(0, 0, 0))});
            g["children"].push_back(std::move(fail));
        }
        // Warning signs go only with rails. This also keeps out short cliffs, whose sign positions
        // would cross over.
        if (rails == 0) return g;
        for (double u : {-half + 2, half - 2}) {
            Json sign = f.stand(u < 0 ? "WarningA" : "WarningB", -4, u, 270);
            sign["components"] = Json::array({modelRenderer("world/sign_warning"), boxCollider(vec(0.2, 2.3, 0.15), vec(0, 1.15, 0.02))});
            g["children"].push_back(std::move(sign));
        }
        return g;
    }

    // The single test for scattered models and season props. It takes a point, not a size, so the
    // margins have to cover the width of whatever is placed.
    bool clearForScenery(P2 p) const {
        if (std::abs(p.x) > kMapHalf - 6 || std::abs(p.z) > kMapHalf - 6) return false;
        if (ground_.roadGap(p) < 4.1) return false;  // 4 m, and room for the rounding to centimetres
        for (const Pad& pad : routes_.pads)
            if (std::hypot(p.x - pad.at.x, p.z - pad.at.z) < pad.radius + 2) return false;
        // Behind a route's start stands the chase camera when the level begins.
        for (const Polyline& r : routes_.roads)
            if (std::hypot(p.x - r.points.front().x, p.z - r.points.front().z) < 30) return false;
        if (ground_.inLake(p, 4)) return false;
        for (const Landmark& l : w_.landmarks)
            if (std::hypot(p.x - l.at.x, p.z - l.at.z) < l.radius + 3) return false;
        for (const Cliff& c : w_.cliffs) {
            const double dx = std::sin(c.yaw * kPi / 180), dz = std::cos(c.yaw * kPi / 180);
            // Turns the offset into the cliff's own axes: u along the edge, v to its right. With
            // yaw 0, u is the z offset and v the x offset.
            const double u = (p.x - c.at.x) * dx + (p.z - c.at.z) * dz, v = (p.x - c.at.x) * dz - (p.z - c.at.z) * dx;
            // The 6 m on the road side take in the rails at -1.5 and the warning signs at -4.
            if (std::abs(u) < c.length / 2 + 4 && v > -6 && v < c.width + 4) return false;
        }
        return true;
    }

    Json scatter() {
        Json root = object("Scatter", 0, 0, 0, 0);
        root["children"] = Json::array();
        for (size_t z = 0; z < w_.scatter.size(); ++z) {
            const ScatterZone& zone = w_.scatter[z];
            for (size_t m = 0; m < zone.densities.size(); ++m) {
                const ModelInfo& info = w_.models.at(zone.densities[m].first);
                // Every zone and model pair starts its own sequence, so a changed density leaves
                // the other pairs as they were. The seeds stay distinct while a zone lists at most
                // 131 models; reordering zones or models reshuffles them.
                Rng rng{w_.seed * 1000003ull + z * 131 + m};
                // Density is per hectare, hence the 10000: 10 per hectare over a 100 m radius
                // gives 31. These are tries, not results, because a refused place is not drawn
                // again.
                const int count = static_cast<int>(std::lround(zone.densities[m].second * kPi * zone.radius * zone.radius / 10000));
                Json instances = Json::array();
                for (int k = 0; k < count; ++k) {
                    // The square root spreads points evenly over the disc; without it they would
                    // crowd the centre, as a ring's area grows with its radius.
                    const double a = rng.next() * 2 * kPi, d = std::sqrt(rng.next()) * zone.radius;
                    const double yaw = rng.next() * 360, scale = 0.8 + rng.next() * 0.5;
                    const P2 p{zone.at.x + std::sin(a) * d, zone.at.z + std::cos(a) * d};
                    // Comes after all four draws, so a refused place uses up as many numbers as a
                    // kept one and later instances do not shift.
                    if (!clearForScenery(p)) continue;
                    // Sunk by 0.1 m so that the base does not show a gap on sloping ground.
                    instances.push_back({{"position", vec(p.x, ground_.heightAt(p.x, p.z) - 0.1, p.z)},
                                         {"yaw", r2(yaw)},
                                         {"scale", r2(scale)}});
                }
                if (instances.empty()) continue;
                const std::string name = info.model + "_" + std::to_string(z + 1);
                if (w_.scatterRenderer) root["children"].push_back(scatterRenderer(name, info, std::move(instances)));
                else scatterObjects(root["children"], name, info, instances);
            }
        }
        return root;
    }

    static Json scatterRenderer(const std::string& name, const ModelInfo& info, Json instances) {
        Json o = object(name, 0, 0, 0, 0);
        Json fields = {{"model", "model:models/world/" + info.model + ".json"}};
        if (!info.lodModel.empty()) fields["lodModel"] = "model:models/world/" + info.lodModel + ".json";
        fields["lodDistance"] = 45;
        fields["cullDistance"] = 240;
        fields["castShadows"] = true;
        fields["receiveShadows"] = true;
        fields["cellSize"] = 64;
        // Its own slots first, so the seasons' shared foliage reaches every copy.
        for (const std::string& m : info.materials) fields["materials"].push_back("material:" + m);
        fields["instances"] = std::move(instances);
        // The fields are moved in here, so they must be complete by this point.
        o["components"] = Json::array({{{"type", "ScatterRenderer"}, {"fields", std::move(fields)}}});
        if (!info.collider.empty())
            o["components"].push_back({{"type", "ScatterCollider"},
                                       {"fields",
                                        {{"shape", info.collider},
                                         {"size", vec(info.size[0], info.size[1], info.size[2])},
                                         {"center", vec(info.center[0], info.center[1], info.center[2])}}}});
        return o;
    }

    // Until the scatter renderer is in the engine: one plain object per instance.
    static void scatterObjects(Json& out, const std::string& name, const ModelInfo& info, const Json& instances) {
        Json g = object(name, 0, 0, 0, 0);
        int n = 0;
        for (const Json& i : instances) {
            Json o = object(name + "_" + std::to_string(++n), i["position"][0], i["position"][1], i["position"][2], i["yaw"]);
            const double s = i["scale"].get<double>();
            o["transform"]["scale"] = vec(s, s, s);
            o["components"] = Json::array({modelRenderer("world/" + info.model)});
            // Index 0 is the model renderer added just above; a component put in front of it would
            // receive the materials instead.
            for (const std::string& m : info.materials) o["components"][0]["fields"]["materials"].push_back("material:" + m);
            // A box uses the three sizes as they are. A capsule reads the first as its diameter
            // and the second as its height: 0.6 and 5 give radius 0.3 and height 5.
            if (info.collider == "Box")
                o["components"].push_back(boxCollider(vec(info.size[0], info.size[1], info.size[2]),
                                                      vec(info.center[0], info.center[1], info.center[2])));
            else if (info.collider == "Capsule")
                o["components"].push_back(capsuleCollider(info.size[0] / 2, info.size[1],
                                                          vec(info.center[0], info.center[1], info.center[2])));
            g["children"].push_back(std::move(o));
        }
        out.push_back(std::move(g));
    }

    // Needs three components; alpha is fixed at 1.
    static Json colour(const std::vector<double>& c) { return Json::array({r2(c[0]), r2(c[1]), r2(c[2]), 1}); }

    Json environments() {
        Json root = object("Environments", 0, 0, 0, 0);
        for (size_t k = 0; k < w_.environments.size(); ++k) {
            const EnvironmentInfo& e = w_.environments[k];
            // Numbered from 1 in the order of the description. freeDrive() names "Env1", so moving
            // another environment to the front changes the look of that mode.
            Json env = object("Env" + std::to_string(k + 1), 0, 0, 0, 0);
            env["id"] = "env" + std::to_string(k + 1);
            env["active"] = false;
            // tintMaterials and tints run in parallel: the colour at an index belongs to the
            // material at the same index, so both must be filled together.
            Json layers = Json::array(), tintMaterials = Json::array(), tints = Json::array();
            for (const std::string& l : e.layers) layers.push_back("texture:" + l);
            for (const auto& [material, c] : e.tints) {
                tintMaterials.push_back("material:" + material);
                tints.push_back(c);
            }
            env["components"] = Json::array(
                {{{"type", "RenderSettings"},
                  {"fields",
                   {{"skybox", "sky:" + e.sky},
                    {"fog", true},
                    {"fogColor", colour(e.fogColor)},
                    {"fogStart", r2(e.fogStart)},
                    {"fogEnd", r2(e.fogEnd)},
                    {"ambientColor", colour(e.ambient)},
                    {"shadowDistance", 90}}}},
                 {{"type", "EnvironmentLook"},
                  {"fields",
                   {{"sunColor", colour(e.sunColor)},
                    {"sunIntensity", r2(e.sunIntensity)},
                    {"sunRotation", vec(e.sunRotation[0], e.sunRotation[1], e.sunRotation[2])},
                    {"groundMaterial", "material:" + e.groundMaterial},
                    {"groundLayers", std::move(layers)},
                    {"tintMaterials", std::move(tintMaterials)},
                    {"tints", std::move(tints)}}}}});
            if (!e.props.empty()) env["children"] = Json::array({environmentProps(e.props)});
            root["children"].push_back(std::move(env));
        }
        return root;
    }

    // A handful of the season's own props beside the paved road.
    Json environmentProps(const std::string& kind) {
        Json g = object("Props", 0, 0, 0, 0);
        g["children"] = Json::array();
        const double length = lineLength(w_.paved);
        int n = 0;
        for (int k = 0; k < 14; ++k) {
            // Aims at the middle of each of 14 equal stretches: on a 1400 m road at 50, 150 and so
            // on up to 1350.
            const LinePlace at = placeAlong(w_.paved, length * (k + 0.5) / 14);
            const Frame f{ground_, at.at.x, at.at.z, at.heading};
            // Sides alternate by k, not by the number placed, so a refused spot does not swap the
            // sides of the rest. An 8 m road gives 11 m left or right of the centre line.
            const double side = (k % 2 ? 1 : -1) * (w_.paved.width / 2 + 7);
            const P2 p = f.at(side, 0);
            if (!clearForScenery(p)) continue;
            const std::string name = kind + std::to_string(++n);
            if (kind == "cactus") {
                Json c = modelAt(f, name, "world/cactus", side, 0, k * 47.0);
                c["transform"]["position"][1] = r2(ground_.heightAt(p.x, p.z));
                c["components"].push_back(capsuleCollider(0.3, 3.4, vec(0, 1.7, 0)));
                g["children"].push_back(std::move(c));
            } else if (kind == "snowman") {
                // The body is 1.6 m across and is lifted by 0.8 to rest on the ground. The 1 m
                // head sits 1.2 above the body's centre, so the two spheres overlap by 0.1 m.
                Json s = propAt(f, name, "sphere", 1.6, 1.6, 1.6, "world_snow", side, 0, 0);
                s["transform"]["position"][1] = r2(ground_.heightAt(p.x, p.z) + 0.8);
                Json head = object("Head", 0, 1.2, 0, 0);
                head["components"] = mesh("sphere", vec(1, 1, 1), "world_snow");
                Json nose = object("Nose", 0, 1.2, 0.5, 0);
                nose["transform"]["rotation"] = vec(90, 0, 0);
                nose["components"] = mesh("cone", vec(0.16, 0.5, 0.16), "world_carrot");
                s["children"] = Json::array({std::move(head), std::move(nose)});
                g["children"].push_back(std::move(s));
            } else {
                // The lamp hangs over +Z: turned to the road.
                Json post = modelAt(f, name, "world/lamp_post", side, 0, side > 0 ? 270 : 90);
                // Any kind other than cactus and snowman gets this post. Its height is set from
                // the ground under the post itself.
                post["transform"]["position"][1] = r2(ground_.heightAt(p.x, p.z));
                post["components"].push_back(capsuleCollider(0.17, 6, vec(0, 3, 0)));
                g["children"].push_back(std::move(post));
            }
        }
        return g;
    }

    Json coin(const std::string& name, P2 p) const {
        // At 1.5 m up, the 1.4 m trigger sphere ends 0.1 m above the ground.
        Json c = object(name, p.x, ground_.heightAt(p.x, p.z) + 1.5, p.z, 0);
        c["tag"] = "coin";
        c["components"] = Json::array(
            {modelRenderer("coin"),
             {{"type", "SphereCollider"}, {"fields", {{"isTrigger", true}, {"radius", 1.4}}}},
             {{"type", "RotationTween"}, {"fields", {{"from", vec(0, 0, 0)}, {"to", vec(0, 360, 0)}, {"duration", 2}, {"style", "Loop"}}}}});
        return c;
    }

    Json freeDrive() {
        Json root = object("FreeDrive", 0, 0, 0, 0);
        Json coins = object("AllCoins", 0, 0, 0, 0);
        coins["id"] = "allCoins";
        coins["active"] = false;
        // Coin1_* along the paved road, Coin2_* and Coin3_* along the tracks (the paved road
        // again where there is no track).
        const int series = 3, each = (w_.coins + series - 1) / series;
        for (int s = 0; s < series; ++s) {
            // Both choices are const objects, so the reference binds without a copy, and the
            // address comparison below can tell whether the paved road was picked.
            const Polyline& line = s == 0 || w_.tracks.size() < static_cast<size_t>(s) ? w_.paved : w_.tracks[static_cast<size_t>(s) - 1];
            const double length = lineLength(line);
            const double offset = s > 0 && &line == &w_.paved ? 0.5 / each : 0;
            // The share per series is rounded up and the second test stops at the total: 36 coins
            // give 12, 12 and 12, while 37 give 13, 13 and 11.
            for (int k = 0; k < each && s * each + k < w_.coins; ++k) {
                // Coins run from 8% to 92% of the line, clear of its ends. The max avoids a
                // division by zero when a series holds one coin.
                const LinePlace at = placeAlong(line, length * (0.08 + 0.84 * (k + offset) / std::max(1, each - 1)));
                coins["children"].push_back(coin("Coin" + std::to_string(s + 1) + "_" + std::to_string(k + 1), at.at));
            }
        }
        const LinePlace start = placeAlong(w_.paved, 30);
        const double y = ground_.heightAt(start.at.x, start.at.z);
        Json mode = object("FreeMode", 0, 0, 0, 0);
        mode["id"] = "freemode";
        mode["active"] = false;
        // "#freeStart" points at the id given to the marker below, so the two must change
        // together.
        mode["components"] = Json::array({{{"type", "LevelProperties"},
                                           {"fields",
                                            {{"playerposition", "#freeStart"},
                                             {"isTrailor", true},
                                             {"CurrentLevelEnv", "Env1"},
                                             {"Reward", 0},
                                             {"statment", "Collect as many coins as you can before the time runs out."}}}}});
        Json marker = object("CarPositionFreeMode", start.at.x, y + 1.6, start.at.z, yaw360(start.heading));
        marker["id"] = "freeStart";
        // Laid just above the road surface, 2 m wider than the road. It takes the heading but not
        // the slope.
        Json pad = object("StartPad", start.at.x, y + 0.13, start.at.z, yaw360(start.heading));
        pad["components"] = mesh("box", vec(w_.paved.width + 2, 0.04, 16), "road", false);
        mode["children"] = Json::array({std::move(marker), std::move(pad)});
        root["children"] = Json::array({std::move(coins), std::move(mode)});
        return root;
    }

    // References to the caller's objects, so both must outlive the builder; expandWorld() keeps
    // them as locals until run() has returned its own strings.
    const World& w_;
    const Routes& routes_;
    WorldTerrain ground_;
};

}  // namespace

WorldFiles expandWorld(const std::string& worldText, const std::string& worldSource, const std::string& routesText,
                       const std::string& routesSource) {
    // Must come first, because readWorld() refuses landmarks that lie on one of these routes. A
    // fault in either text throws WorldGenError before anything is built.
    const Routes routes = readRoutes(routesText, routesSource);
    const World world = readWorld(worldText, worldSource, routes);
    return Builder(world, routes).run();
}

}  // namespace world_gen
