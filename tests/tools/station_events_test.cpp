// The station kinds of the mission generator: the bay on the road where the description says,
// the zone with the tag its station listens for, and every reference a station holds naming an
// object of its own level.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tools/level_gen/level_gen.h"

namespace {

using Json = nlohmann::json;

Json firstLevel(const std::string& level) {
    return Json::parse(
        expandMissions(R"({"roadWidth": 12, "levels": [)" + level + "]}", "test.json"))["children"][0];
}

const Json* child(const Json& o, const std::string& name) {
    if (!o.contains("children")) return nullptr;
    for (const Json& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

const Json* byPath(const Json& o, std::initializer_list<const char*> names) {
    const Json* at = &o;
    for (const char* n : names)
        if (!(at = child(*at, n))) return nullptr;
    return at;
}

void collectIds(const Json& o, std::set<std::string>& ids) {
    if (o.contains("id")) ids.insert(o["id"].get<std::string>());
    if (o.contains("children"))
        for (const Json& c : o["children"]) collectIds(c, ids);
}

const Json* component(const Json& o, const std::string& type) {
    if (!o.contains("components")) return nullptr;
    for (const Json& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// North 60 m, then a right turn and 50 m east: a station 20 m before the end of the east leg.
const char* kRoute = R"("statment": "Fill", "start": [0, -100, 0], "legs": [[0, 60], [90, 50]])";

struct KindCase {
    const char* kind;
    const char* group;
    const char* zoneTag;
    const char* station;
};

class StationKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(StationKinds, TheBayStandsOnTheLegAndTheStationNamesItsOwnParts) {
    const KindCase& k = GetParam();
    const Json level = firstLevel(std::string("{") + kRoute + R"(, "events": [{"kind": ")" + k.kind +
                                  R"(", "leg": 1, "before": 20, "completeLevel": false}]})");
    const Json* bay = byPath(level, {"Events", k.group});
    ASSERT_TRUE(bay) << level.dump(1);
    // The east leg runs from (0, -40) to (50, -40); 20 m short of its end, facing east.
    EXPECT_EQ((*bay)["transform"]["position"], Json::array({30, 0, -40}));
    EXPECT_EQ((*bay)["transform"]["rotation"], Json::array({0, 90, 0}));

    const Json* zone = child(*bay, "Zone");
    ASSERT_TRUE(zone);
    EXPECT_EQ((*zone)["tag"], k.zoneTag);
    const Json* box = component(*zone, "BoxCollider");
    ASSERT_TRUE(box);
    EXPECT_TRUE((*box)["fields"]["isTrigger"].get<bool>());
    // The truck stops in it on the road: it lies within the road's width around the marker.
    EXPECT_LE((*box)["fields"]["size"][0].get<double>(), 12);
    EXPECT_EQ((*child(*bay, "Marker"))["transform"]["position"], Json::array({0, 1.6, 0}))
        << "where the truck is held: on the road, at the ride height of the start markers";

    // The tank clear of the road on the right; the gantry's post just off the edge.
    const double tankX = (*child(*bay, "Tank"))["transform"]["position"][0].get<double>();
    EXPECT_GT(tankX - 7.5, 6 + 2) << "the tank's foundation is 15 m across";
    const double postX = (*child(*bay, "Gantry"))["transform"]["position"][0].get<double>();
    EXPECT_GT(postX, 6);
    EXPECT_LT(postX, tankX - 7.5);

    const Json* station = child(*bay, "Station");
    ASSERT_TRUE(station);
    const Json* comp = component(*station, k.station);
    ASSERT_TRUE(comp) << station->dump(1);
    const Json& fields = (*comp)["fields"];
    EXPECT_FALSE(fields["isCompleteLevel"].get<bool>());
    std::set<std::string> ids;
    collectIds(level, ids);
    int refs = 0;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!it->is_string()) continue;
        const std::string ref = it->get<std::string>();
        ASSERT_EQ(ref.rfind("#", 0), 0u) << it.key();
        EXPECT_TRUE(ids.count(ref.substr(1))) << it.key() << " names " << ref << ", which is not in the level";
        ++refs;
    }
    EXPECT_GE(refs, 5) << "marker, hose, camera, effect and pointer";
    // Hidden until the station shows them.
    for (const char* part : {"Arm", "Effect", "Arrow", "Camera"}) {
        const Json* p = child(*station, part);
        ASSERT_TRUE(p) << part;
        EXPECT_FALSE((*p)["active"].get<bool>()) << part;
    }
    EXPECT_TRUE(component(*child(*station, "Camera"), "Camera"));
}

INSTANTIATE_TEST_SUITE_P(LevelGen, StationKinds,
                         ::testing::Values(KindCase{"refinery", "Refinery", "Park", "OilRefainery"},
                                           KindCase{"parkRefinery", "ParkRefinery", "FuelPark", "OilParkRefainery"}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.kind); });

TEST(StationEventsTest, ARefineryEndsTheLevelUnlessToldOtherwiseAndDefaultsToTheLastMetresOfItsLeg) {
    const Json level = firstLevel(std::string("{") + kRoute + R"(, "events": [{"kind": "refinery", "leg": 0}]})");
    const Json* bay = byPath(level, {"Events", "Refinery"});
    ASSERT_TRUE(bay);
    EXPECT_EQ((*bay)["transform"]["position"], Json::array({0, 0, -62})) << "22 m before the first leg's end";
    const Json* station = component(*child(*bay, "Station"), "OilRefainery");
    ASSERT_TRUE(station);
    EXPECT_TRUE((*station)["fields"]["isCompleteLevel"].get<bool>());
    EXPECT_FALSE((*station)["fields"]["isOilRefinery"].get<bool>()) << "it waits for its zone";
}

TEST(StationEventsTest, TheParkStationSwapsItsLampAndShowsItsHint) {
    const Json level = firstLevel(std::string("{") + kRoute + R"(, "events": [{"kind": "parkRefinery", "leg": 1}]})");
    const Json* station = byPath(level, {"Events", "ParkRefinery", "Station"});
    ASSERT_TRUE(station);
    const Json& f = (*component(*station, "OilParkRefainery"))["fields"];
    EXPECT_TRUE(f["isChangeMesh"].get<bool>());
    EXPECT_TRUE(f["isAnimateObject"].get<bool>());
    EXPECT_TRUE(f["isPatrollevel"].get<bool>());
    EXPECT_NE(f["oldmesh"], f["newmesh"]);
    EXPECT_FALSE(f.contains("Image")) << "the hint is the HUD's: the scene wires it";
}

}  // namespace
