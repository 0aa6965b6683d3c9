// The mission generator: a route's legs put the checkpoints, the finish and the hazards where
// driving them leads, the chain names every checkpoint but the last leg's end, and bad
// descriptions are refused with the place of the fault.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tools/level_gen/level_gen.h"

namespace {

using Json = nlohmann::json;

// Wraps level lines in a mission document with a 12 m road, expands it and parses the scene that
// comes back, so a test writes just the level and inspects plain JSON. The first test walks that
// scene with child() and compares it with positions worked out by hand from the legs. The second
// passes in faulty levels and catches the LevelGenError, which travels through here untouched.
// Messages open with "test.json", the name given here.
Json expand(const std::string& levels) {
    return Json::parse(expandMissions(R"({"roadWidth": 12, "levels": [)" + levels + "]}", "test.json"));
}

// Looks at direct children only and returns the first with that name, or null. The pointer leads
// into o, so o must outlive it. o must have a children list, because operator[] on a const object
// may not be asked for a key that is not there.
const Json* child(const Json& o, const std::string& name) {
    for (const Json& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

// A start is x, z and heading, and a leg is a turn relative to the heading before it, then a
// length. From (10, -100) the legs lead to (10, -50), then (50, -50), then the finish at (50,
// -20).
TEST(LevelGenTest, LegsLeadFromTheStartThroughTheCheckpointsToTheFinish) {
    // North 50 m, then a right turn and 40 m east, then a left turn and 30 m north.
    const Json root = expand(R"({"statment": "Go", "start": [10, -100, 0], "legs": [[0, 50], [90, 40], [-90, 30]],
                                 "trailer": false, "env": 2, "reward": 1500, "water": [1], "cones": 2})");
    ASSERT_EQ(root["children"].size(), 1u);
    const Json& group = root["children"][0];
    EXPECT_EQ(group["name"], "Level01");
    EXPECT_FALSE(group["active"].get<bool>());
    // Components are picked by index, so their order in the group matters here: the level's
    // properties first, the checkpoint chain second.
    const Json& props = group["components"][0]["fields"];
    EXPECT_EQ(props["playerposition"], "#l01_start");
    EXPECT_FALSE(props["isTrailor"].get<bool>());
    // The env number counts from zero and the name from one, so 2 becomes Env3.
    EXPECT_EQ(props["CurrentLevelEnv"], "Env3");
    EXPECT_EQ(props["Reward"], 1500);
    const Json& chain = group["components"][1]["fields"];
    // Three legs give two checkpoints, since the third leg ends at the finish, which has its own
    // field. The entries name an object by id and then the component wanted on it, while
    // FinalPoint names the object alone.
    EXPECT_EQ(chain["CheckpointsList"], Json::array({"#l01_cp1:Checkpoint", "#l01_cp2:Checkpoint"}));
    EXPECT_EQ(chain["FinalPoint"], "#l01_finish");

    const Json* start = child(group, "Start");
    ASSERT_TRUE(start);
    // The scene's order is x, height, z, so the -100 given second in the description comes third
    // here, with the ride height of 1.6 put between.
    EXPECT_EQ((*start)["transform"]["position"], Json::array({10, 1.6, -100}));

    const Json& cps = (*child(group, "Checkpoints"))["children"];
    ASSERT_EQ(cps.size(), 2u);
    // The yaw is the leg's heading plus a half turn: heading 0 gives 180 and heading 90 gives 270.
    struct Where {
        double x, z, yaw;
    };
    // Each checkpoint faces back down the road, so a respawn's half turn faces onwards.
    const Where expected[] = {{10, -50, 180}, {50, -50, 270}};
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_FALSE(cps[k].contains("tag")) << "the chain's own volume is not hidden by the vehicle";
        EXPECT_EQ(cps[k]["children"][0]["tag"], "CheckPoint");
        // The checkpoint faces back down the road, so its local +z points at the oncoming truck: 3
        // there is 3 m before the checkpoint. The -1.6 takes the parent's ride height off again
        // and puts this volume at road level.
        EXPECT_EQ(cps[k]["children"][0]["transform"]["position"], Json::array({0, -1.6, 3})) << "met before the chain's";
        EXPECT_FALSE(cps[k]["active"].get<bool>());
        // At the start marker's ride height: a respawn on it must not put the truck into the ground.
        EXPECT_EQ(cps[k]["transform"]["position"], Json::array({expected[k].x, 1.6, expected[k].z})) << k;
        EXPECT_EQ(cps[k]["children"][1]["transform"]["position"], Json::array({0, -1.6, 0})) << "the ring on the road";
        EXPECT_EQ(cps[k]["transform"]["rotation"], Json::array({0, expected[k].yaw, 0})) << k;
    }
    const Json* finish = child(group, "Finish");
    ASSERT_TRUE(finish);
    EXPECT_EQ((*finish)["tag"], "Finish");
    EXPECT_FALSE((*finish)["active"].get<bool>());
    // Unlike the checkpoints, the finish itself stands at ground height, with no ride height
    // added.
    EXPECT_EQ((*finish)["transform"]["position"], Json::array({50, 0, -20}));
    EXPECT_EQ((*finish)["children"][1]["name"], "Marker") << "child 1 is what the vehicle hides at the finish";

    // The pond lies to the left of the eastward leg (north of it), clear of the 12 m road.
    const Json& pond = (*child(group, "Hazards"))["children"][0];
    EXPECT_EQ(pond["tag"], "Water");
    // The 1 in the water list is a leg index. That leg runs from x = 10 to x = 50 at z = -50, so
    // its middle is x = 30, and the pond's centre lies 15 m to the north at z = -35. Half the road
    // is 6 m, which leaves 9 m from the road's edge to that centre.
    EXPECT_EQ(pond["transform"]["position"], Json::array({30, 0, -35}));
    EXPECT_EQ((*child(group, "Obstacles"))["children"].size(), 2u);
}

// Each row is a level with one fault. The pointer in the message has to lead to the faulty key or
// list entry, so a row fails when the level is refused for some other reason first.
TEST(LevelGenTest, BadDescriptionsNameThePlaceOfTheFault) {
    struct Case {
        const char* level;
        // The beginning of the expected message. Rows that stop after the pointer leave the
        // wording open, the longer ones fix it too.
        const char* where;
    };
    // TWO_LEGS is two straight 80 m legs, left open inside the events list, so a row using it must
    // add its events and close the list and the level. Legs count from 0. A key can be blamed
    // though the line leaves it out: a level without statment is reported at statment, and a
    // parkRefinery on a 20 m leg at before. The start at z = 400 with a 100 m leg would end at z =
    // 500, beyond the map's limit.
    const Case cases[] = {
        {R"({"statment": "x", "start": [0, 0], "legs": [[0, 50]]})", "test.json: /levels/0/start:"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": []})", "test.json: /levels/0/legs:"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 50], [10, 5]]})", "test.json: /levels/0/legs/1:"},
        {R"({"statment": "x", "start": [0, 400, 0], "legs": [[0, 100]]})", "test.json: /levels/0/legs/0: the route leaves"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 50]], "env": 4})", "test.json: /levels/0/env:"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 50]], "water": [1]})", "test.json: /levels/0/water:"},
        {R"({"start": [0, 0, 0], "legs": [[0, 50]]})", "test.json: /levels/0/statment:"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 50]], "finishTag": "Goal"})", "test.json: /levels/0/finishTag:"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 50]], "events": {}})", "test.json: /levels/0/events:"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 50]], "events": [{"leg": 0}]})", "test.json: /levels/0/events/0:"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 50]], "events": [{"kind": "nope"}]})",
         "test.json: /levels/0/events/0/kind: no event kind 'nope'"},
#define TWO_LEGS R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 80], [0, 80]], "events": [)"
        {TWO_LEGS R"({"kind": "landslide", "leg": 0, "at": 2}]})", "test.json: /levels/0/events/0/at: metres into the leg, from 5 to 40"},
        {TWO_LEGS R"({"kind": "landslide", "leg": 1, "rocks": 40}]})", "test.json: /levels/0/events/0/rocks: a number from 2 to 12"},
        {TWO_LEGS R"({"kind": "gate", "height": 3}]})", "test.json: /levels/0/events/0/height: not a key of the kind \"gate\""},
        {TWO_LEGS R"({"kind": "gate", "at": 79}]})", "test.json: /levels/0/events/0/at:"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 20]], "events": [{"kind": "photo"}]})",
         "test.json: /levels/0/events/0/leg: leg 0 is too short (20 m) for a photo event"},
        {TWO_LEGS R"({"kind": "pickup", "leg": 1, "dropLeg": 0}]})", "test.json: /levels/0/events/0/dropLeg: a leg after the pick-up's"},
        {TWO_LEGS R"({"kind": "pickup", "leg": 1}]})", "test.json: /levels/0/events/0/dropLeg:"},
        {TWO_LEGS R"({"kind": "pickup", "dropAt": 79}]})", "test.json: /levels/0/events/0/dropAt:"},
        {TWO_LEGS R"({"kind": "race", "leg": 1}]})", "test.json: /levels/0/events/0/leg: a race starts at the start"},
        {TWO_LEGS R"({"kind": "race", "rival": "You"}]})", "test.json: /levels/0/events/0/rival:"},
        {TWO_LEGS R"({"kind": "race", "speed": "fast"}]})", "test.json: /levels/0/events/0/speed: a number from 2 to 40"},
        {TWO_LEGS R"({"kind": "chase", "speed": 0}]})", "test.json: /levels/0/events/0/speed: a number from 1 to 30"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 25]], "events": [{"kind": "chase"}]})",
         "test.json: /levels/0/events/0/leg: leg 0 is too short (25 m) for a chase event"},
        {TWO_LEGS R"({"kind": "arrows", "leg": 1}]})", "test.json: /levels/0/events/0/leg: the last leg ends at the finish"},
        {TWO_LEGS R"({"kind": "arrows", "leg": 0}]})", "test.json: /levels/0/events/0/leg: leg 0 ends in no bend (0 degrees)"},
        {TWO_LEGS R"({"kind": "arrows", "at": 3}]})", "test.json: /levels/0/events/0/at: not a key of the kind \"arrows\" (its keys: none)"},
        {TWO_LEGS R"({"kind": "proof", "at": 78}]})", "test.json: /levels/0/events/0/at: metres into the leg, from 15 to 75"},
        {TWO_LEGS R"({"kind": "race"}, {"kind": "chase"}]})",
         "test.json: /levels/0/events/1/kind: the level already has a character tagged \"Enemy\" (RivalTruck)"},
#undef TWO_LEGS
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 60]], "events": [{"kind": "refinery", "before": 3}]})",
         "test.json: /levels/0/events/0/before: metres before the leg's end"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 20]], "events": [{"kind": "parkRefinery"}]})",
         "test.json: /levels/0/events/0/before: metres before the leg's end"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 60]], "events": [{"kind": "refinery", "before": "end"}]})",
         "test.json: /levels/0/events/0/before: expected a number"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 60]], "events": [{"kind": "parkRefinery", "completeLevel": 1}]})",
         "test.json: /levels/0/events/0/completeLevel: expected true or false"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 60]], "events": [{"kind": "refinery", "befor": 20}]})",
         "test.json: /levels/0/events/0/befor: not a key of the kind \"refinery\" (its keys: \"before\", \"completeLevel\")"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 60]], "events": [{"kind": "hookup"}]})",
         "test.json: /levels/0/events/0/leg: a hookup stands in for a checkpoint"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 60], [0, 60]], "events": [{"kind": "hookup", "second": true}]})",
         "test.json: /levels/0/events/0/second: a second hookup needs a first one listed before it"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 60], [0, 60]], "events": [{"kind": "hookup", "second": "yes"}]})",
         "test.json: /levels/0/events/0/second: expected true or false"},
        {R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 60]], "events": [{"kind": "parking", "completeLevel": true}]})",
         "test.json: /levels/0/events/0/completeLevel: not a key of the kind \"parking\""},
    };
    for (const Case& c : cases) {
        try {
            expand(c.level);
            // Reached only if nothing was thrown. This failure is not fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << "accepted " << c.level;
        } catch (const LevelGenError& e) {
            // rfind with position 0 can match only at the beginning, so this asks whether the
            // message starts with the expected text, and whatever follows is free. An exception of
            // another type is not caught here and ends the whole test.
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
}

}  // namespace
