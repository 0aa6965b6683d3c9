// The route events of the mission generator: each kind's objects stand where its leg puts them,
// the race's waypoints lead the rival over every leg's end to past the finish, the pick-up leads
// to its drop-off, and every reference inside the events names an object of the expansion.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tools/level_gen/level_gen.h"

namespace {

using Json = nlohmann::json;

// North 100 m to (0, 100), east 60 m to (60, 100), north 80 m to (60, 180). Right of a northward
// leg is +X, right of the eastward one is -Z.
Json level(const std::string& events) {
    // Only the events vary between tests; the route and the 12 m road stay fixed, so the expected
    // coordinates can be worked out by hand. The result is the first level itself, not its Events
    // group, and being the first it gives ids the prefix l01, with e1, e2 following the order of
    // the events in the list.
    return Json::parse(expandMissions(
        R"({"roadWidth": 12, "levels": [{"statment": "Go", "start": [0, 0, 0], "legs": [[0, 100], [90, 60], [-90, 80]], "events": [)" +
            events + "]}]}",
        "test.json"))["children"][0];
}

// Looks at direct children only and takes the first with the name. The result points into parent,
// so the level must be kept in a local variable for as long as the reference is used.
const Json& named(const Json& parent, const std::string& name) {
    // A failed lookup still has to return a reference to something that lives on, hence the static
    // null value. expectAt rejects it through its is_object check.
    static const Json none;
    for (const Json& c : parent["children"])
        if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    return none;
}
const Json& events(const Json& group) {
    return named(group, "Events");
}

// Searches depth first, beginning with the object itself, for parts whose depth in the tree does
// not matter to the test. It records no failure; a miss is a null pointer for the caller to
// handle.
const Json* byId(const Json& o, const std::string& id) {
    // The is_object check comes first because value() throws on anything that is not an object.
    // The empty default lets objects without an id pass by.
    if (o.is_object() && o.value("id", "") == id) return &o;
    if (o.is_object() && o.contains("children"))
        for (const Json& c : o["children"])
            if (const Json* hit = byId(c, id)) return hit;
    return nullptr;
}

// Returns the fields of the first component of the type, so an object with two components of one
// type shows only its first here. The reference points into the object passed in.
const Json& fields(const Json& o, const std::string& type) {
    static const Json none;
    for (const Json& c : o["components"])
        if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << o.value("name", "?") << " has no " << type;
    return none;
}

// World x, z of an object directly under the Events group.
void expectAt(const Json& o, double x, double z) {
    // A fatal assertion in a helper leaves only the helper: the calling test is marked failed but
    // runs on.
    ASSERT_TRUE(o.is_object());
    // Index 0 is x and index 2 is z; the height is not compared. The centimetre of tolerance
    // absorbs the rounding that comes from turning offsets by a leg's heading.
    EXPECT_NEAR(o["transform"]["position"][0].get<double>(), x, 0.01) << o["name"];
    EXPECT_NEAR(o["transform"]["position"][2].get<double>(), z, 0.01) << o["name"];
}

// Works in two passes: the ids of the whole level are gathered first, then every string inside the
// events is tested against them. One pass would not do, since a reference may name an object that
// comes later in the tree.
TEST(RouteEventsTest, EveryReferenceInTheEventsNamesAnObjectOfTheLevel) {
    // The race and the chase each want the level's one "Enemy": two levels hold every kind.
    for (const char* kinds : {R"({"kind": "race"}, {"kind": "pickup", "leg": 0, "dropLeg": 2},
                                 {"kind": "landslide", "leg": 1}, {"kind": "gate", "leg": 2})",
                              R"({"kind": "photo", "leg": 2, "at": 60}, {"kind": "chase", "leg": 1},
                                 {"kind": "arrows", "leg": 0}, {"kind": "proof", "leg": 2})"}) {
        const Json group = level(kinds);
        std::set<std::string> ids;
        // A std::function because the lambda has to call itself. The second member of insert's
        // result is false when the id was already there, which is how duplicates show up.
        std::function<void(const Json&)> collect = [&](const Json& o) {
            if (o.contains("id")) {
                EXPECT_TRUE(ids.insert(o["id"].get<std::string>()).second)
                    << "id twice: " << o["id"];
            }
            if (o.contains("children"))
                for (const Json& c : o["children"]) collect(c);
        };
        collect(group);
        int refs = 0;
        std::function<void(const Json&)> check = [&](const Json& v) {
            if (v.is_string() && v.get<std::string>().rfind("#", 0) == 0) {
                // A reference is "#id" or "#id:Component". In "#l01_e1_swing:RotationTween" the
                // colon is at index 13, so 12 characters after the "#" are taken, giving
                // l01_e1_swing. Without a colon the count becomes huge and substr stops at the end
                // of the string, which leaves the whole id.
                const std::string s = v.get<std::string>();
                EXPECT_TRUE(ids.count(s.substr(1, s.find(':') - 1))) << "dangling " << s;
                ++refs;
            } else if (v.is_object()) {
                // Leaving out the first letter of the key matches both "color" and "Color". Such
                // values also begin with "#" and would otherwise be reported as dangling
                // references.
                for (auto it = v.begin(); it != v.end(); ++it)
                    if (it.key().find("olor") == std::string::npos)
                        check(it.value());  // "#RRGGBB" colours
            } else if (v.is_array()) {
                for (const Json& c : v) check(c);
            }
        };
        check(events(group));
        // The lower bound keeps the test from passing with nothing checked, as it would if
        // references were written in some other form.
        EXPECT_GE(refs, 4) << "the photo camera and the thief's waypoints at least";
    }
}

TEST(RouteEventsTest, TheLandslideWarnsThenDropsItsHiddenRocksOntoTheRoadAhead) {
    const Json group = level(R"({"kind": "landslide", "leg": 1, "at": 20, "rocks": 4})");
    const Json& warning = named(events(group), "LandslideWarning");
    // Leg 1 starts at (0, 100) and heads along +X, so distance along it adds to x while z stays
    // 100. The rocks' volume at x = 45 is therefore 25 m beyond the warning.
    expectAt(warning, 20, 100);  // 20 m into the eastward leg
    EXPECT_EQ(warning["transform"]["rotation"][1], 90);
    EXPECT_EQ(warning["components"][0]["fields"]["isTrigger"], true);
    const Json& fall = named(events(group), "Rockfall");
    expectAt(fall, 45, 100);
    EXPECT_EQ(fields(fall, "TriggerRock")["stones"], "#l01_e1_stones");
    const Json& stones = named(fall, "Stones");
    EXPECT_FALSE(stones["active"].get<bool>()) << "shown only when they fall";
    ASSERT_EQ(stones["children"].size(), 4u);
    for (const Json& rock : stones["children"]) {
        EXPECT_TRUE(fields(rock, "Rigidbody")["isKinematic"].get<bool>())
            << "held until the truck comes";
        // The rocks' positions are relative to their parent, so x reads as right and z as ahead
        // whichever way the leg runs. Half of the 12 m road gives the upper limit of 6 for x.
        const double right = rock["transform"]["position"][0].get<double>();
        const double ahead = rock["transform"]["position"][2].get<double>();
        EXPECT_GE(right, 0);
        EXPECT_LE(right, 6) << "above the right half of the road";
        EXPECT_GT(ahead, 0) << "ahead of the volume the truck enters";
        EXPECT_GT(rock["transform"]["position"][1].get<double>(), 5);
    }
}

TEST(RouteEventsTest, TheGateSensorLiesBeforeTheBoomAndSwingsItUp) {
    const Json group = level(R"({"kind": "gate", "leg": 0, "at": 50})");
    const Json& sensor = named(events(group), "GateSensor");
    // The sensor is 14 m before the boom at 50, so the truck reaches it first and the boom has
    // time to move.
    expectAt(sensor, 0, 36);
    EXPECT_EQ(fields(sensor, "TriggerGate")["rotation"], "#l01_e1_swing:RotationTween");
    const Json& gate = named(events(group), "Gate");
    expectAt(gate, 0, 50);
    const Json& swing = named(gate, "Swing");
    EXPECT_EQ(swing["id"], "l01_e1_swing");
    EXPECT_EQ(swing["components"][0]["enabled"], false) << "still until the trigger enables it";
    // The boom reaches from the post at the right edge across the whole road.
    EXPECT_EQ(swing["transform"]["position"][0], 6.5);
    const Json& arm = named(named(swing, "Boom"), "Arm");
    EXPECT_GE(arm["components"][0]["fields"]["size"][0].get<double>(), 12);
    // Index 2 is the turn about Z. The arm reaches from the hinge towards -X, so a negative angle
    // lifts it: a point at x = -12 turned by -60 degrees rises 12 times sin 60, about 10.4 m.
    EXPECT_LT(fields(swing, "RotationTween")["to"][2].get<double>(), -60) << "the far end goes up";
}

TEST(RouteEventsTest, ThePhotoCameraLooksBackAtTheSpotAndIsHiddenTillThen) {
    const Json group = level(R"({"kind": "photo", "leg": 0, "at": 30})");
    expectAt(named(events(group), "PhotoSpot"), 0, 30);
    const Json& camera = named(events(group), "PhotoCamera");
    EXPECT_FALSE(camera["active"].get<bool>());
    // The spot names its camera by id, and the expected text is built from the camera's own id, so
    // the test holds whatever that id is.
    EXPECT_EQ(fields(named(events(group), "PhotoSpot"), "ScreenShotTaker")["camera"],
              "#" + camera["id"].get<std::string>());
    expectAt(camera, 9, 46);  // 16 m on, 3 m off the right edge
    // Facing back down the road towards the spot: its forward points south-west.
    const double yaw = camera["transform"]["rotation"][1].get<double>();
    EXPECT_LT(std::sin(yaw * M_PI / 180), 0);
    EXPECT_LT(std::cos(yaw * M_PI / 180), -0.75);
    EXPECT_GT(fields(camera, "Camera")["depth"].get<double>(), 0)
        << "drawn over the driving camera";
}

TEST(RouteEventsTest, ThePickUpLeadsToAHiddenDropOffOnTheLaterLeg) {
    const Json group =
        level(R"({"kind": "pickup", "leg": 0, "at": 30, "dropLeg": 2, "dropAt": 40})");
    const Json& pick = named(events(group), "PickupZone");
    expectAt(pick, 0, 30);
    EXPECT_EQ(pick["children"][0]["name"], "Marker")
        << "child 0 is what the zone hides while the truck is in it";
    // The zones form a chain by id: the pick-up's Continue names the drop-off zone, and that
    // zone's ContinueEnd names the arrived object. The last two start inactive, so a wrong id
    // would leave the next step hidden.
    const Json& cont = fields(pick, "Continue");
    EXPECT_EQ(cont["controller"], "#l01_e1_drop");
    EXPECT_EQ(cont["pessanger"], "#l01_e1_passenger");
    // The passenger waits beside the pick-up point, 7.5 m right of the centre line and so 1.5 m
    // outside the road's edge.
    expectAt(*byId(events(group), "l01_e1_passenger"), 7.5, 30);
    const Json& drop = named(events(group), "DropZone");
    // Leg 2 starts at (60, 100) and runs north, so 40 m into it is (60, 140).
    expectAt(drop, 60, 140);
    EXPECT_FALSE(drop["active"].get<bool>()) << "appears once the passenger is aboard";
    EXPECT_EQ(fields(drop, "ContinueEnd")["controller"], "#l01_e1_arrived");
    EXPECT_FALSE((*byId(events(group), "l01_e1_arrived"))["active"].get<bool>());
}

TEST(RouteEventsTest, TheBendSignStandsOnTheOutsideAheadOfTheBendFacingTheTruck) {
    const Json group = level(R"({"kind": "arrows", "leg": 0}, {"kind": "arrows", "leg": 1})");
    struct Case {
        const char* id;
        double x, z, yaw, pitch;
    };
    // Leg 0 ends in a right turn: the sign is left of straight on, turned round; leg 1 ends in a
    // left turn: right of straight on, facing the same way as the truck, its board flipped.
    const Case cases[] = {{"l01_e1_sign", -9, 116, 180, 90}, {"l01_e2_sign", 76, 91, 90, -90}};
    for (const Case& c : cases) {
        // Looked up by id, since the id carries the event's number and so tells the two signs
        // apart.
        const Json* sign = byId(events(group), c.id);
        ASSERT_TRUE(sign) << c.id;
        expectAt(*sign, c.x, c.z);
        EXPECT_EQ((*sign)["transform"]["rotation"][1], c.yaw) << c.id;
        const Json& board = named(*sign, "Board");
        EXPECT_EQ(board["transform"]["rotation"][0], c.pitch) << c.id;
        EXPECT_EQ(fields(board, "ArrowMovement")["rend"], "material:materials/chevrons.json");
        EXPECT_EQ(fields(board, "MeshRenderer")["materials"][0], "material:materials/chevrons.json")
            << "the scrolled material is the one the board shows";
    }
}

TEST(RouteEventsTest, TheEvidenceLiesOffTheRoadAndAnInvestigationPointerTurnsToIt) {
    const Json group = level(R"({"kind": "proof", "leg": 1, "at": 30})");
    const Json& proof = named(events(group), "Proof");
    EXPECT_EQ(proof["tag"], "Proof");
    expectAt(proof, 30, 86);  // 14 m right of the eastward leg: off the 12 m road
    const Json& pointer = named(events(group), "ProofPointer");
    // The pointer is 5 m into the leg and on its left, which is +Z here: 6 m to the edge and 1.5 m
    // more give z = 107.5.
    expectAt(pointer, 5, 107.5);
    EXPECT_TRUE(fields(pointer, "ArrowPointer")["isInvestigatedLevel"].get<bool>())
        << "it looks for \"Proof\"";
}

TEST(RouteEventsTest, TheRivalDrivesFromItsGridOverEveryLegEndToPastTheFinish) {
    const Json group = level(R"({"kind": "race", "speed": 11, "rival": "Blue"})");
    const Json& route = named(events(group), "RivalRoute");
    ASSERT_EQ(route["children"].size(), 5u);
    // In the left lane, 4 m off the centre line: the start, the leg ends, 25 m past the finish.
    const double expected[][2] = {{-4, 0}, {-4, 100}, {60, 104}, {56, 180}, {56, 205}};
    for (size_t k = 0; k < 5; ++k) {
        const Json& wp = route["children"][k];
        expectAt(wp, expected[k][0], expected[k][1]);
        EXPECT_EQ(wp["id"], "l01_e1_wp" + std::to_string(k));
        // Each waypoint hands the rival on to the next by id. The last must have no component to
        // do so, or the rival would be sent on again.
        if (k < 4) {
            EXPECT_EQ(fields(wp, "WaypointReached")["nextDestination"],
                      "#l01_e1_wp" + std::to_string(k + 1));
        } else {
            EXPECT_FALSE(wp.contains("components")) << "the run-out stops the rival";
        }
    }
    const Json& rival = named(events(group), "RivalTruck");
    EXPECT_EQ(rival["tag"], "Enemy");
    expectAt(rival, -4, 0);
    EXPECT_EQ(fields(rival, "NavAgent")["speed"], 11);
    EXPECT_TRUE(fields(rival, "Rigidbody")["isKinematic"].get<bool>())
        << "a body, so the triggers see it";
    // Only the three leg ends count for the ranking: the grid waypoint 0 and the run-out waypoint
    // 4 are left out. Both trackers must hold this same list, or their progress could not be
    // compared.
    const Json ranked = Json::array({"#l01_e1_wp1", "#l01_e1_wp2", "#l01_e1_wp3"});
    EXPECT_EQ(fields(rival, "RacePositionTracker")["waypoints"], ranked);
    EXPECT_EQ(fields(rival, "RacePositionTracker")["racerName"], "Blue");
    const Json& you = fields(named(events(group), "YouTracker"), "RacePositionTracker");
    EXPECT_EQ(you["waypoints"], ranked);
    EXPECT_EQ(you["trackLevelVehicle"], true);
    const Json& line = named(events(group), "RivalFinishLine");
    EXPECT_EQ(line["tag"], "Finish");
    // The finish line is on the centre of the road at the route's end, 25 m before the rival's
    // last waypoint, so the rival crosses it still driving.
    expectAt(line, 60, 180);
    EXPECT_EQ(fields(named(named(events(group), "StandingsCanvas"), "Standings"),
                     "RankManager")["txtRanks"]
                  .size(),
              2u);
}

TEST(RouteEventsTest, TheThiefRunsOverTheLaterLegEndsToTheHideoutWhereThePoliceBlockTheRoad) {
    const Json group = level(R"({"kind": "chase", "leg": 1, "speed": 6})");
    const Json& route = named(events(group), "ThiefRoute");
    // 20 m into the eastward leg, then the ends of legs 1 and 2, then 4 m before the hideout, all
    // 3 m right of the centre line.
    const double expected[][2] = {{20, 97}, {60, 97}, {63, 180}, {63, 206}};
    // Four waypoints, as the route begins on leg 1 and leaves out the end of leg 0. The size is
    // asserted first because the loop indexes the children directly.
    ASSERT_EQ(route["children"].size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        expectAt(route["children"][k], expected[k][0], expected[k][1]);
        if (k < 3) {
            EXPECT_EQ(fields(route["children"][k], "WaypointReached")["nextDestination"],
                      "#l01_e1_wp" + std::to_string(k + 1));
        }
    }
    const Json& thief = named(events(group), "Thief");
    EXPECT_EQ(thief["tag"], "Enemy");
    expectAt(thief, 20, 97);
    EXPECT_EQ(fields(thief, "NavAgent")["speed"], 6);
    EXPECT_TRUE(fields(thief, "Rigidbody")["isKinematic"].get<bool>());
    const Json& stop = named(events(group), "Roadblock");
    // The route ends at (60, 180), so the roadblock is 18 m past it and 8 m short of the thief's
    // last waypoint at z = 206.
    expectAt(stop, 60, 198);
    EXPECT_TRUE(fields(stop, "BoxCollider")["isTrigger"].get<bool>());
    EXPECT_EQ(fields(stop, "BoxCollider")["size"][0], 6)
        << "the middle of the road, where they stop";
    int police = 0;
    // The police are found by tag and not by name, and value() with a default skips the children
    // that have no tag.
    for (const Json& o : events(group)["children"]) {
        if (o.value("tag", "") != "Police") continue;
        ++police;
        // Each runs from beside the road to its half of the roadblock.
        const Json& to = fields(o, "NavAgent")["destination"];
        EXPECT_NEAR(to[2].get<double>(), 198, 0.01);
        // The destination is in world coordinates. 3 m either side of the centre line at x = 60
        // means x is 57 or 63, the middle of one half of the 12 m road.
        EXPECT_NEAR(std::abs(to[0].get<double>() - 60), 3, 0.01);
        EXPECT_GT(std::abs(o["transform"]["position"][0].get<double>() - 60), 10)
            << "starts off the road";
    }
    EXPECT_EQ(police, 2);
}

}  // namespace
