// The world generator: the same inputs give the same bytes; a bad description is refused with
// the file, the place and what is wrong; road beds are flat across and gentle along; scenery
// keeps off the roads and hazards keep their distance from them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/world_gen/world_description.h"
#include "tools/world_gen/world_gen.h"
#include "tools/world_gen/world_terrain.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace world_gen;

// Two level routes through the middle, one with a pad; a lake and a cliff close to the second.
const char* kRoutes = R"({"levels": [
  {"level": 1, "width": 12, "points": [[-100, -300], [-100, 0], [50, 150]], "pads": [[-100, -150, 20]]},
  {"level": 2, "width": 12, "points": [[200, -300], [150, 100]], "pads": []}]})";

// Each call parses the text anew, so a test can edit its own copy without touching another test's.
// The description has to be one that the generator accepts, because the refusal cases start from
// it and break one thing at a time. The two scatter models and the four environments are also what
// the other edits lean on: an edit that names scatter 0 or environment 0 needs that entry to be
// there.
Json fixture() {
    return Json::parse(R"({
  "seed": 7,
  "terrain": {"middleRelief": 6, "edgeRelief": 40, "gentleRadius": 380, "octaves": 4, "frequency": 0.008,
              "persistence": 0.5, "lowpass": 48, "maxGrade": 0.08},
  "hills": [{"at": [0, -200], "radius": 60, "height": 25}, {"at": [-300, 300], "radius": 80, "height": 30}],
  "pavedRoad": {"width": 10, "points": [[-400, -400], [-300, 0], [0, 300], [300, 300]]},
  "tracks": [{"width": 6, "points": [[300, 300], [400, 100]]}],
  "landmarks": [{"kind": "farm", "name": "Farm", "at": [-350, -250], "yaw": 90},
                {"kind": "parkingLot", "name": "Lot", "at": [380, -300], "yaw": 0}],
  "lake": {"at": [280, -100], "radius": 60, "depth": 5},
  "cliffs": [{"at": [120, -250], "yaw": 0, "length": 80, "drop": 15, "width": 40},
             {"at": [-420, 200], "yaw": 180, "length": 80, "drop": 15, "width": 40}],
  "models": {"tree": {"collider": "Capsule", "size": [0.6, 3, 0.6], "center": [0, 1.5, 0]},
             "rock": {"collider": "Box", "size": [2, 1, 2], "center": [0, 0.5, 0]}},
  "scatter": [{"at": [0, 0], "radius": 400, "models": {"tree": 4, "rock": 1}}],
  "environments": [
    {"name": "a", "sky": "clearDay", "fogColor": [1, 1, 1], "ambient": [0.4, 0.4, 0.4], "sunColor": [1, 1, 1],
     "sunRotation": [50, 0, 0], "groundMaterial": "materials/g.json", "layers": ["grass", "dirt", "rock", "sand"]},
    {"name": "b", "sky": "desertHaze", "fogColor": [1, 1, 1], "ambient": [0.4, 0.4, 0.4], "sunColor": [1, 1, 1],
     "sunRotation": [50, 0, 0], "groundMaterial": "materials/g.json", "layers": ["sand", "dirt", "rock", "sand"],
     "props": "cactus"},
    {"name": "c", "sky": "snow", "fogColor": [1, 1, 1], "ambient": [0.4, 0.4, 0.4], "sunColor": [1, 1, 1],
     "sunRotation": [50, 0, 0], "groundMaterial": "materials/g.json", "layers": ["snow", "dirt", "rock", "snow"]},
    {"name": "d", "sky": "evening", "fogColor": [1, 1, 1], "ambient": [0.4, 0.4, 0.4], "sunColor": [1, 1, 1],
     "sunRotation": [50, 0, 0], "groundMaterial": "materials/g.json", "layers": ["grass", "dirt", "rock", "sand"]}],
  "scatterMode": "renderer"
})");
}

// Goes through text, as a file on disk would, so the reader's own checks run too. The two names
// are only labels for the error messages, which is why the refusal cases expect messages that
// begin with "world.json:" or "routes.json:".
WorldFiles expand(const Json& world) { return expandWorld(world.dump(), "world.json", kRoutes, "routes.json"); }

// Every object of a prefab tree, depth first.
void walk(const Json& o, const std::function<void(const Json&)>& visit) {
    // The parent is visited before its children, and the visitor cannot stop the descent:
    // returning early from it skips only that object.
    visit(o);
    // The key has to be tested first, because reading a missing key from a const Json is not
    // allowed.
    if (o.contains("children"))
        for (const Json& c : o["children"]) walk(c, visit);
}

// Compares whole output strings, so a change in number formatting or key order counts as a
// difference just as a changed height does.
TEST(WorldGenTest, TheSameInputsGiveTheSameBytesAndTheSeedChangesTheGround) {
    // Two separate runs from two separately parsed descriptions, so state left behind by the first
    // run would show up as a difference in the second.
    const WorldFiles a = expand(fixture()), b = expand(fixture());
    EXPECT_EQ(a.terrain, b.terrain);
    EXPECT_EQ(a.world, b.world);
    EXPECT_EQ(a.environments, b.environments);
    EXPECT_EQ(a.freeDrive, b.freeDrive);
    // Only the seed differs from the first run, so any change in the terrain text comes from it.
    Json reseeded = fixture();
    reseeded["seed"] = 8;
    EXPECT_NE(expand(reseeded).terrain, a.terrain);

    const Json terrain = Json::parse(a.terrain);
    // With samples on both edges, 257 a side leave 256 gaps, and 1024 / 256 puts them 4 m apart.
    // The list is flat, 66049 numbers long.
    EXPECT_EQ(terrain["heights"].size(), 257u * 257u);
    // Four weights for each height sample, in step with the four layers that each environment in
    // the fixture names.
    EXPECT_EQ(terrain["weights"].size(), 4u * 257u * 257u);
    EXPECT_EQ(terrain["size"], Json::parse("[1024, 1024]"));
}

// One way to spoil a good description: the edit changes a fresh fixture in place, and the message
// is the part of the error text that must appear.
struct Refusal {
    const char* name;
    std::function<void(Json&)> edit;
    const char* message;
};

// Each message holds the file, the JSON path of the bad value and the fault, so a change to the
// wording or to the path format must be made here as well.
TEST(WorldGenTest, ABadDescriptionIsRefusedWithTheFileThePlaceAndTheFault) {
    // The landmark put on a route shows how size counts: (-90, -60) is 10 m from the centre line
    // of level 1, which runs along x = -100 there. That is outside the road's half width of 6, but
    // the parking lot reaches 16 m from its centre and so covers the road.
    const Refusal cases[] = {
        {"missing key", [](Json& w) { w.erase("pavedRoad"); }, "world.json: /pavedRoad: missing"},
        {"wrong type", [](Json& w) { w["terrain"]["octaves"] = "five"; }, "world.json: /terrain/octaves: expected a number"},
        {"unknown model", [](Json& w) { w["scatter"][0]["models"]["palm"] = 3; },
         "world.json: /scatter/0/models/palm: unknown model 'palm'"},
        {"landmark off the map", [](Json& w) { w["landmarks"][0]["at"] = Json::parse("[-500, 0]"); },
         "world.json: /landmarks/0/at: (-500, 0) is off the map"},
        {"landmark on a route", [](Json& w) { w["landmarks"][1]["at"] = Json::parse("[-90, -60]"); },
         "world.json: /landmarks/1/at: the parkingLot (32 m across its centre) lies on a level route"},
        {"unknown landmark", [](Json& w) { w["landmarks"][0]["kind"] = "castle"; }, "world.json: /landmarks/0/kind: unknown landmark 'castle'"},
        {"unknown key", [](Json& w) { w["lake"]["colour"] = "blue"; }, "world.json: /lake/colour: unknown key"},
        {"props in the first environment", [](Json& w) { w["environments"][0]["props"] = "snowman"; },
         "world.json: /environments/0/props: the first environment shows with every other"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that faults do not pile up and an earlier one cannot
        // answer for a later one.
        Json w = fixture();
        c.edit(w);
        try {
            expand(w);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const WorldGenError& e) {
            // Looks for the message inside the text rather than comparing the whole, so the error
            // may say more around it. The full text is printed on a mismatch.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    try {
        // The world is good here and the fault is in the routes text, so the message must carry
        // the other file's name.
        expandWorld(fixture().dump(), "world.json", R"({"levels": [{"width": 12, "points": [[0, 0]]}]})", "routes.json");
        ADD_FAILURE() << "a one-point route was accepted";
    } catch (const WorldGenError& e) {
        EXPECT_NE(std::string(e.what()).find("routes.json: /levels/0/points: a line needs at least two points"), std::string::npos)
            << e.what();
    }
}

// Asks the terrain object directly instead of reading the generated JSON, so heights can be taken
// at any point, not only at the grid samples.
TEST(WorldGenTest, RoadBedsAreFlatAcrossGentleAlongAndAgreeWhereRoadsCross) {
    const Routes routes = readRoutes(kRoutes, "routes.json");
    // The routes are read first because both the world reader and the terrain take them.
    const World world = readWorld(fixture().dump(), "world.json", routes);
    const WorldTerrain ground(world, routes);
    // A copy, so the paved road can join the walk while routes keeps only the level routes. The
    // tracks are not walked here.
    std::vector<Polyline> roads = routes.roads;
    roads.push_back(world.paved);
    for (const Polyline& road : roads) {
        // Written as k + 1 < size so that an empty line would not wrap the unsigned count round to
        // a huge number.
        for (size_t k = 0; k + 1 < road.points.size(); ++k) {
            const P2 a = road.points[k], b = road.points[k + 1];
            const double len = std::hypot(b.x - a.x, b.z - a.z);
            // The unit direction of the segment. It divides by the length, so two equal points in
            // a row would break the walk; the fixture has none.
            const double ux = (b.x - a.x) / len, uz = (b.z - a.z) / len;
            double before = ground.heightAt(a.x, a.z);
            // Steps of 4 m from the segment's start; a remainder shorter than that is not sampled.
            // The slanted part of level 1 is about 212.1 m long, so its last sample is at 212.
            for (double s = 4; s <= len; s += 4) {
                const double x = a.x + ux * s, z = a.z + uz * s;
                const double h = ground.heightAt(x, z);
                // The 4 here is the step of the loop, and the two must change together. A slope
                // under 0.1 allows less than 0.4 m of rise per step, a little more than the 0.32 m
                // that the fixture's maxGrade of 0.08 gives.
                EXPECT_LT(std::abs(h - before) / 4, 0.1) << "steep at (" << x << ", " << z << ")";
                // Has to come before the pad check below skips the rest, or the next slope would
                // be taken over more than one step.
                before = h;
                // Across, edge to edge: the bed, which is a function of the place alone (pads
                // are flat at their centre's bed instead).
                bool nearPad = false;
                for (const Pad& pad : routes.pads)
                    nearPad = nearPad || std::hypot(x - pad.at.x, z - pad.at.z) < pad.radius + WorldTerrain::kBlend;
                // Skips only the check across the road. The slope along it has already been
                // checked, near pads too.
                if (nearPad) continue;
                // (-uz, ux) is the direction square to the road. Where level 1 runs straight along
                // z, ux is 0 and uz is 1, so sides of -6 and 6 give the points at x = -94 and x =
                // -106.
                for (double side : {-road.width / 2, road.width / 2})
                    EXPECT_NEAR(ground.heightAt(x - uz * side, z + ux * side), ground.bedHeight(x - uz * side, z + ux * side), 0.08)
                        << "not the bed beside (" << x << ", " << z << ")";
            }
        }
    }
    // Pads are flat.
    for (const Pad& pad : routes.pads)
        for (double dx : {-pad.radius * 0.9, 0.0, pad.radius * 0.9})
            EXPECT_NEAR(ground.heightAt(pad.at.x + dx, pad.at.z), ground.heightAt(pad.at.x, pad.at.z), 0.08);
}

// The two modes write scenery into the prefab in different shapes, so both are first brought to
// one list of places and then held to the same rules.
TEST(WorldGenTest, SceneryKeepsOffRoadsPadsAndWaterInBothScatterForms) {
    for (const char* mode : {"renderer", "objects"}) {
        SCOPED_TRACE(mode);
        Json description = fixture();
        description["scatterMode"] = mode;
        const Routes routes = readRoutes(kRoutes, "routes.json");
        const World world = readWorld(description.dump(), "world.json", routes);
        // Built from the same inputs as the prefab, so its heights can stand as the reference for
        // where things were placed.
        const WorldTerrain ground(world, routes);
        const Json prefab = Json::parse(expand(description).world);
        struct Placed {
            P2 at;
            double y;
        };
        std::vector<Placed> placed;
        walk(prefab, [&](const Json& o) {
            // Objects without components, such as plain groups, have nothing to collect, but the
            // walk still goes on to their children.
            if (!o.contains("components")) return;
            for (const Json& c : o["components"]) {
                if (c["type"] == "ScatterRenderer")
                    for (const Json& i : c["fields"]["instances"]) placed.push_back({{i["position"][0], i["position"][2]}, i["position"][1]});
                // The name filter picks out the scattered models, so that other objects with a
                // model are not held to these distances. Positions are taken as stored, with no
                // parent's offset added.
                if (c["type"] == "ModelRenderer" && std::string(o["name"]).find("_1_") != std::string::npos)
                    placed.push_back({{o["transform"]["position"][0], o["transform"]["position"][2]}, o["transform"]["position"][1]});
            }
        });
        // Fatal, because the loop below would pass without checking a thing if the list were
        // empty.
        ASSERT_GT(placed.size(), 50u) << "the zone should be filled";
        for (const auto& [p, y] : placed) {
            // The distance is to the centre line, so half the width is added to the 4 m margin: 12
            // / 2 + 4 = 10 m for the level routes. The paved road, 10 wide, gives 9.
            for (const Polyline& r : routes.roads) EXPECT_GE(distanceToLine(r, p), r.width / 2 + 4) << p.x << ", " << p.z;
            for (const Pad& pad : routes.pads) EXPECT_GE(std::hypot(p.x - pad.at.x, p.z - pad.at.z), pad.radius);
            EXPECT_GE(distanceToLine(world.paved, p), world.paved.width / 2 + 4);
            EXPECT_FALSE(ground.inLake(p, 0));
            // Scenery is sunk 0.1 m into the ground, and with the tolerance its base may lie
            // between 0.08 and 0.12 m below the surface.
            EXPECT_NEAR(y, ground.heightAt(p.x, p.z) - 0.1, 0.02) << "not on the ground at " << p.x << ", " << p.z;
        }
    }
}

TEST(WorldGenTest, WaterAndDropsKeepTwentyFiveMetresFromEveryRoad) {
    const Routes routes = readRoutes(kRoutes, "routes.json");
    const World world = readWorld(fixture().dump(), "world.json", routes);
    const WorldTerrain ground(world, routes);
    // The lake was asked for 60 m of radius beside route 2: it shrinks to keep its distance.
    ASSERT_GT(ground.lakeRadius(), 0);
    EXPECT_LT(ground.lakeRadius(), 60);
    // The gap is taken at the centre and the radius subtracted, which covers the whole shore and
    // not just one point of it.
    EXPECT_GE(ground.roadGap(world.lake.at) - ground.lakeRadius(), WorldTerrain::kHazardGap);

    const Json prefab = Json::parse(expand(fixture()).world);
    int hazards = 0;
    walk(prefab, [&](const Json& o) {
        // The tag is looked for before it is read, since objects may have none. Everything but
        // water and fail volumes is passed over.
        if (!o.contains("tag") || (o["tag"] != "Water" && o["tag"] != "Fail")) return;
        ++hazards;
        const Json& pos = o["transform"]["position"];
        P2 c{pos[0], pos[2]};
        if (o["tag"] == "Water") c = world.lake.at;  // the lake's volume sits at its centre
        // Relies on the volume being the object's first component; a component put before it would
        // break this read.
        const Json& size = o["components"][0]["fields"]["size"];
        // Half the diagonal of the footprint, so the circle holds the box whichever way it is
        // turned. A box of 80 by 40 would reach about 44.7 m from its centre.
        const double reach = std::hypot(size[0].get<double>(), size[2].get<double>()) / 2;
        EXPECT_GE(ground.roadGap(c) - reach, WorldTerrain::kHazardGap - 0.5) << o["name"];
    });
    EXPECT_GE(hazards, 2) << "the lake and the far cliff both have room";
    // Where the cliff beside route 1 would reach the road, the ground is the road's.
    for (double v = 0; v <= 40; v += 4) {
        // Eleven points from the first cliff's own position, out to its width of 40 on the side of
        // the level 2 route.
        const P2 p{120 + v, -250};
        if (ground.roadGap(p) < WorldTerrain::kHazardGap) {
            // The cliff asks for a drop of 15, so ground less than 3 m below the bed shows that
            // the drop did not form here.
            EXPECT_GT(ground.heightAt(p.x, p.z), ground.bedHeight(p.x, p.z) - 3) << "a drop near the road at x " << p.x;
        }
    }
}

// The free drive prefab is read by position in its child lists, so the order of the children is
// part of what is tested.
TEST(WorldGenTest, FreeDriveHasItsCoinsOnTheGroundAndTheStartOnThePavedRoad) {
    const Routes routes = readRoutes(kRoutes, "routes.json");
    const World world = readWorld(fixture().dump(), "world.json", routes);
    const WorldTerrain ground(world, routes);
    const Json free = Json::parse(expand(fixture()).freeDrive);
    const Json& coins = free["children"][0];
    ASSERT_EQ(coins["id"], "allCoins");
    // Fatal, because the last coin is read by index below. 36 is 3 times 12, in step with names
    // that run from Coin1_1 to Coin3_12.
    ASSERT_EQ(coins["children"].size(), 36u);
    EXPECT_EQ(coins["children"][0]["name"], "Coin1_1");
    EXPECT_EQ(coins["children"][35]["name"], "Coin3_12");
    for (const Json& c : coins["children"]) {
        const Json& p = c["transform"]["position"];
        // Coins float 1.5 m above the ground at their own x and z, with 0.02 m allowed either way.
        EXPECT_NEAR(p[1].get<double>() - ground.heightAt(p[0], p[2]), 1.5, 0.02) << c["name"];
        EXPECT_EQ(c["tag"], "coin");
    }
    const Json& start = free["children"][1]["children"][0];
    ASSERT_EQ(start["id"], "freeStart");
    const P2 at{start["transform"]["position"][0], start["transform"]["position"][2]};
    // Within a metre of the centre line, well inside the road, whose edge is 5 m away.
    EXPECT_LT(distanceToLine(world.paved, at), 1);
}

}  // namespace
