// The station kinds of the mission generator: the bay on the road where the description says,
// the zone with the tag its station listens for, and every reference a station holds naming an
// object of its own level.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tools/level_gen/level_gen.h"

namespace {

using Json = nlohmann::json;

// Takes a whole level object, braces included, since the tests here bring their own routes and
// settings. Only the road's width is shared, and the ids begin with l01 because the level is the
// first.
Json firstLevel(const std::string& level) {
    return Json::parse(
        expandMissions(R"({"roadWidth": 12, "levels": [)" + level + "]}", "test.json"))["children"][0];
}

// Answers with a null pointer and no failure, so that a test can also ask for something to be
// absent. Only direct children are searched, and the result points into the object passed in.
const Json* child(const Json& o, const std::string& name) {
    if (!o.contains("children")) return nullptr;
    for (const Json& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

// Goes down one name at a time and gives up with null at the first that is missing. With no names
// it returns the starting object.
const Json* byPath(const Json& o, std::initializer_list<const char*> names) {
    const Json* at = &o;
    for (const char* n : names)
        if (!(at = child(*at, n))) return nullptr;
    return at;
}

// Gathers the ids of the object and everything below it. A repeated id merges silently in the set,
// so this serves to resolve references, not to prove ids unique.
void collectIds(const Json& o, std::set<std::string>& ids) {
    if (o.contains("id")) ids.insert(o["id"].get<std::string>());
    if (o.contains("children"))
        for (const Json& c : o["children"]) collectIds(c, ids);
}

// Returns the whole component and not just its fields, because some tests read "enabled", which is
// kept beside the fields.
const Json* component(const Json& o, const std::string& type) {
    if (!o.contains("components")) return nullptr;
    for (const Json& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// North 60 m, then a right turn and 50 m east: a station 20 m before the end of the east leg.
const char* kRoute = R"("statment": "Fill", "start": [0, -100, 0], "legs": [[0, 60], [90, 50]])";

// What differs between the station kinds: the word in the description, the group's name, the tag
// of its zone and the component type on its station. The bodies of the tests are shared, so a new
// kind that has the same parts needs only another row.
struct KindCase {
    const char* kind;
    const char* group;
    const char* zoneTag;
    const char* station;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside KindCase.
// Failure messages then show the kind instead of the raw bytes of the struct.
void PrintTo(const KindCase& k, std::ostream* os) { *os << k.kind; }

class StationKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(StationKinds, TheBayStandsOnTheLegAndTheStationNamesItsOwnParts) {
    const KindCase& k = GetParam();
    // Asks for the level not to be completed, which is the opposite of the default, so the
    // isCompleteLevel check below proves that the setting gets through.
    const Json level = firstLevel(std::string("{") + kRoute + R"(, "events": [{"kind": ")" + k.kind +
                                  R"(", "leg": 1, "before": 20, "completeLevel": false}]})");
    // The whole level is printed if the group is missing, as the name alone would not show what
    // was generated instead.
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
    // The zone has to be a trigger: a solid box on the road would stop the truck instead of
    // noticing it.
    EXPECT_TRUE((*box)["fields"]["isTrigger"].get<bool>());
    // The truck stops in it on the road: it lies within the road's width around the marker.
    EXPECT_LE((*box)["fields"]["size"][0].get<double>(), 12);
    EXPECT_EQ((*child(*bay, "Marker"))["transform"]["position"], Json::array({0, 1.6, 0}))
        << "where the truck is held: on the road, at the ride height of the start markers";

    // The tank clear of the road on the right; the gantry's post just off the edge.
    const double tankX = (*child(*bay, "Tank"))["transform"]["position"][0].get<double>();
    // The near side of the foundation is 7.5 m closer than the tank's centre. It must be beyond
    // the 6 m edge by more than 2 m, so the centre has to be more than 15.5 m out, with the
    // gantry's post in the gap between.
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
    // Walks over all fields instead of a fixed list, so a reference added to a station later is
    // checked too. Flags and numbers are skipped; a string that does not begin with "#" stops the
    // test, so a plain text field here would need an exception.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!it->is_string()) continue;
        const std::string ref = it->get<std::string>();
        ASSERT_EQ(ref.rfind("#", 0), 0u) << it.key();
        // Everything after the "#" is taken as the id, so these fields must name whole objects
        // without a ":Component" ending.
        EXPECT_TRUE(ids.count(ref.substr(1))) << it.key() << " names " << ref << ", which is not in the level";
        ++refs;
    }
    EXPECT_GE(refs, 5) << "marker, hose, camera, effect and pointer";
    // Hidden until the station shows them.
    for (const char* part : {"Arm", "Effect", "Arrow", "Camera"}) {
        // These four are looked for as direct children of the station, and each must say "active":
        // false explicitly.
        const Json* p = child(*station, part);
        ASSERT_TRUE(p) << part;
        EXPECT_FALSE((*p)["active"].get<bool>()) << part;
    }
    EXPECT_TRUE(component(*child(*station, "Camera"), "Camera"));
}

// The last argument turns the kind into the test's name, so a kind may hold only letters, digits
// and underscores and may appear only once.
INSTANTIATE_TEST_SUITE_P(LevelGen, StationKinds,
                         ::testing::Values(KindCase{"refinery", "Refinery", "Park", "OilRefainery"},
                                           KindCase{"parkRefinery", "ParkRefinery", "FuelPark", "OilParkRefainery"}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.kind); });

// Gives neither "before" nor "completeLevel", so both defaults are exercised.
TEST(StationEventsTest, ARefineryEndsTheLevelUnlessToldOtherwiseAndDefaultsToTheLastMetresOfItsLeg) {
    const Json level = firstLevel(std::string("{") + kRoute + R"(, "events": [{"kind": "refinery", "leg": 0}]})");
    const Json* bay = byPath(level, {"Events", "Refinery"});
    ASSERT_TRUE(bay);
    // The leg starts at z = -100 and is 60 m long, so it ends at -40; the default of 22 m back
    // from there gives -62.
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
    // With the same mesh in both fields the swap would change nothing that the player could see.
    EXPECT_NE(f["oldmesh"], f["newmesh"]);
    EXPECT_FALSE(f.contains("Image")) << "the hint is the HUD's: the scene wires it";
}

}  // namespace

namespace {

// North 60 m, east 50 m, north 40 m: checkpoints at the ends of the first two legs.
const char* kThreeLegs = R"("statment": "Hook", "start": [0, -100, 0], "legs": [[0, 60], [90, 50], [-90, 40]])";

// Null when either the Handler child or its component is missing, so that one assertion in the
// caller covers both.
const Json* handlerOf(const Json& group) {
    const Json* h = child(group, "Handler");
    return h ? component(*h, "TruckAttachHandler") : nullptr;
}

TEST(StationEventsTest, AHookupTakesItsLegsPlaceInTheChainAndBringsALookAlikePerVehicle) {
    const Json level = firstLevel(std::string("{") + kThreeLegs +
                                  R"(, "trailer": false, "events": [{"kind": "hookup", "leg": 1, "before": 20}]})");
    // The chain's entries are "#id:Component". Leg 0 keeps its ordinary checkpoint l01_cp1, while
    // leg 1's entry carries the event's id, l01_e1_cp, in the same position, so the order of the
    // route is kept.
    const Json& chain = (*component(level, "CheckpointController"))["fields"]["CheckpointsList"];
    EXPECT_EQ(chain, Json::array({"#l01_cp1:Checkpoint", "#l01_e1_cp:Checkpoint"}))
        << "the second leg's checkpoint is the hookup's own";
    const Json* group = byPath(level, {"Events", "Hookup"});
    ASSERT_TRUE(group);
    EXPECT_EQ((*group)["transform"]["position"], Json::array({30, 0, -40}));
    const Json* cp = child(*group, "Checkpoint");
    ASSERT_TRUE(cp);
    EXPECT_TRUE(component(*cp, "Checkpoint"));
    // With a collider of its own the checkpoint could be passed by driving through it, before the
    // trailer is hooked up.
    EXPECT_FALSE(component(*cp, "BoxCollider")) << "only the hookup moves the chain on";
    EXPECT_EQ((*cp)["children"][0]["tag"], "CheckPoint") << "its bonus, as every checkpoint's";
    // The turn is relative to the group. 180 degrees here and the respawn's further 180 make 360,
    // so the truck faces along the leg.
    EXPECT_EQ((*cp)["transform"]["rotation"], Json::array({0, 180, 0})) << "a respawn's half turn faces on";
    EXPECT_EQ((*child(*group, "Zone"))["tag"], "Attach");

    const Json* h = handlerOf(*group);
    ASSERT_TRUE(h);
    const Json& f = (*h)["fields"];
    EXPECT_FALSE(f["isSecondTruck"].get<bool>());
    // A vehicle template added to the fleet changes this count and the loop bound below. It is
    // asserted because the loop indexes up to 11.
    ASSERT_EQ(f["DummiesTruck"].size(), 12u) << "one per vehicle template";
    std::set<std::string> ids;
    collectIds(level, ids);
    for (const char* key : {"camera", "truckPosition", "hideArrows"})
        EXPECT_TRUE(ids.count(f[key].get<std::string>().substr(1))) << key;
    // There is no second hookup in this level, so there is nothing to show next.
    EXPECT_FALSE(f.contains("showArrows"));
    const Json* truck = child(*group, "TruckPosition");
    const Json* dummies = byPath(*group, {"Handler", "Dummies"});
    ASSERT_TRUE(truck && dummies);
    for (size_t v = 0; v < 12; ++v) {
        const Json& d = (*dummies)["children"][v];
        // Entry v of the list must name child v of the Dummies, as the list's order is what ties a
        // look-alike to its vehicle.
        EXPECT_EQ("#" + d["id"].get<std::string>(), f["DummiesTruck"][v]);
        EXPECT_FALSE(d["active"].get<bool>());
        // Where the real truck comes back: the standing trailer is where its own will be.
        EXPECT_EQ(d["transform"]["position"], (*truck)["transform"]["position"]);
        ASSERT_EQ(d["children"].size(), 3u);
        // The children are checked by index, so their order is part of what the test fixes: the
        // hidden, animated hookup first and the second target after it.
        EXPECT_EQ(d["children"][0]["name"], "Hookup");
        EXPECT_FALSE(d["children"][0]["active"].get<bool>());
        EXPECT_TRUE(component(d["children"][0], "Animator"));
        EXPECT_EQ(d["children"][1]["name"], "SecondTarget");
    }
    // The trailer (2.5 m wide) stands on the siding, clear of the 12 m road, on the right.
    EXPECT_GE((*truck)["transform"]["position"][0].get<double>() - 1.5, 6);
    const Json* camera = byPath(*group, {"Handler", "Camera"});
    ASSERT_TRUE(camera) << "the handler's child: switched off, it takes its camera along";
    EXPECT_TRUE(component(*camera, "SmoothFollowController"));
}

TEST(StationEventsTest, ASecondHookupWaitsForTheFirstAndSwitchesItOff) {
    const Json level = firstLevel(std::string("{") + kThreeLegs + R"(, "trailer": false, "events": [
        {"kind": "hookup", "leg": 0}, {"kind": "hookup", "leg": 1, "second": true}]})");
    // The groups are taken by index, which follows the order of the events in the description.
    const Json& events = (*child(level, "Events"))["children"];
    ASSERT_EQ(events.size(), 2u);
    const Json& first = events[0];
    const Json& second = events[1];
    // An object with no "active" key counts as shown, so only an explicit false fails here.
    EXPECT_FALSE(first.contains("active") && !first["active"].get<bool>());
    EXPECT_FALSE(second["active"].get<bool>()) << "its zone and handler wait";
    const Json& f1 = (*handlerOf(first))["fields"];
    const Json& f2 = (*handlerOf(second))["fields"];
    EXPECT_EQ(f1["showArrows"], "#" + second["id"].get<std::string>()) << "the first hookup shows the second";
    // The reference goes to the first group's Handler and not to the whole group, so only the
    // handler is named for hiding.
    EXPECT_EQ(f2["hideArrows"], "#" + (*child(first, "Handler"))["id"].get<std::string>())
        << "the second hides the first handler, which would run its cut-scene again";
    EXPECT_TRUE(f2.contains("showArrows")) << "without it the handler skips the swap";
    EXPECT_TRUE(f2["isSecondTruck"].get<bool>());
    const Json& chain = (*component(level, "CheckpointController"))["fields"]["CheckpointsList"];
    // Both legs have a hookup, so neither ordinary checkpoint is left in the chain.
    EXPECT_EQ(chain, Json::array({"#l01_e1_cp:Checkpoint", "#l01_e2_cp:Checkpoint"}));
}

TEST(StationEventsTest, TheParkingBayScansWithAGuardOnAPathRoundTheTruckAndAGateAhead) {
    const Json level = firstLevel(std::string("{") + kRoute + R"(, "events": [{"kind": "parking", "leg": 1}]})");
    const Json* group = byPath(level, {"Events", "Parking"});
    ASSERT_TRUE(group);
    // No "before" is given: the east leg ends at x = 50, and 22 m back from there is 28.
    EXPECT_EQ((*group)["transform"]["position"], Json::array({28, 0, -40}));
    const Json* bay = child(*group, "Bay");
    ASSERT_TRUE(bay);
    const Json* box = component(*bay, "BoxCollider");
    ASSERT_TRUE(box);
    EXPECT_TRUE((*box)["fields"]["isTrigger"].get<bool>());
    EXPECT_TRUE(component(*bay, "MeshRenderer")) << "the marking the scan switches off";
    EXPECT_FALSE((*bay)["children"][0]["active"].get<bool>()) << "child 0 shows only during the scan";
    const Json& f = (*component(*bay, "TriggerParking"))["fields"];
    std::set<std::string> ids;
    collectIds(level, ids);
    for (const char* key : {"playerPosition", "securityGuard", "gate"})
        EXPECT_TRUE(ids.count(f[key].get<std::string>().substr(1))) << key;

    const Json* guard = child(*group, "Guard");
    ASSERT_TRUE(guard);
    const Json* follower = component(*guard, "PathFollower");
    ASSERT_TRUE(follower);
    EXPECT_FALSE((*follower)["enabled"].get<bool>()) << "the scan starts it";
    EXPECT_TRUE(component(*guard, "Animator"));
    const Json& events = (*follower)["fields"]["events"];
    ASSERT_EQ(events.size(), 2u);
    // The guard's path events call back to the parking component on the bay, so the target needs
    // the id and the component's type.
    const std::string bayOps = "#" + (*bay)["id"].get<std::string>() + ":TriggerParking";
    // Compares the whole action at once, so an additional key in it would fail as well as a wrong
    // value.
    EXPECT_EQ(events[0]["onReached"][0], Json({{"target", bayOps}, {"op", "Pause"}, {"arg", 2}}));
    EXPECT_EQ(events[1]["onReached"][0]["op"], "FinishSecurityScan");
    const Json* path = child(*group, "GuardPath");
    ASSERT_TRUE(path);
    const Json& points = (*component(*path, "SplinePath"))["fields"]["points"];
    // "point" counts from 0, so adding 1 must give the number of points. An event on an earlier
    // point would finish the scan with part of the path still to walk.
    EXPECT_EQ(events[1]["point"].get<size_t>() + 1, points.size()) << "the scan ends at the path's end";
    // The path keeps clear of the truck (2.5 m wide) and its trailer on the marker.
    for (const Json& p : (*path)["children"]) {
        const double x = p["transform"]["position"][0].get<double>(), z = p["transform"]["position"][2].get<double>();
        // The points must stay out of a box 2 m to each side of the marker, from 19 m behind it to
        // 4 m ahead. The truck's half width is 1.25 m, so 0.75 m is left for the guard.
        EXPECT_TRUE(std::abs(x) > 2 || z > 4 || z < -19) << p.dump();
    }
    const Json* gate = child(*group, "Gate");
    ASSERT_TRUE(gate);
    // The same 4 m as the front of the box that the guard's path avoids, so the closed gate is not
    // inside the waiting truck.
    EXPECT_GT((*gate)["transform"]["position"][2].get<double>(), 4) << "ahead of the held truck's nose";
    EXPECT_TRUE(child(*gate, "Boom")) << "what the gate's animator raises";
}

}  // namespace
