// The mission generator's planning of compact level lines and its routes file: the same file
// gives the same routes, later levels are harder, every route stays on the map clear of itself
// and of the other levels' starts, finishes and stations, bad lines are refused by their JSON
// pointer, and every object stands on the terrain it is expanded onto.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/level_gen/level_gen.h"
#include "tools/level_gen/terrain_ground.h"

namespace {

using Json = nlohmann::json;

// Reads a whole file as bytes, and gives an empty string if it cannot be opened. The tests below
// feed either the shipped missions file or small documents from doc() to the generator's three
// outputs: resolved lines, routes and the expanded scene. The routes are then measured with the
// plane geometry defined here, not with the generator's own, so a mistake there cannot hide
// itself. Faulty documents are expected to end in a LevelGenError that starts with a JSON pointer.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Read once, on the first call, and kept for the rest of the run, so callers may hold the
// reference.
const std::string& missions() {
    static const std::string text = read(CC_CONTENT_DIR "/levels/missions.json");
    return text;
}

// Takes the levels as text to go inside the list, so a caller with several writes the commas
// between them. The seed is fixed unless a test passes another one, which keeps the planned routes
// repeatable.
std::string doc(const std::string& levels, int seed = 3) {
    return R"({"roadWidth": 12, "seed": )" + std::to_string(seed) + R"(, "levels": [)" + levels + "]}";
}

// A point on the ground plane; height plays no part in the route checks.
struct P {
    double x, z;
};

// Distance from p to the nearest point of the segment, not of the endless line: t is the place
// along a-b, held between 0 and 1. For p = (13, 4) and a segment from (0, 0) to (10, 0), t would
// be 1.3 and is cut to 1, which gives hypot(3, 4) = 5. The two ends must differ, or the division
// is by zero.
double pointSegment(P p, P a, P b) {
    const double ex = b.x - a.x, ez = b.z - a.z;
    const double t = std::clamp(((p.x - a.x) * ex + (p.z - a.z) * ez) / (ex * ex + ez * ez), 0.0, 1.0);
    return std::hypot(p.x - a.x - ex * t, p.z - a.z - ez * t);
}

// True when each segment's ends lie on opposite sides of the other. Touching ends and segments on
// one line make a product of 0 and count as not crossing; the route test catches those by distance
// instead.
bool properlyCross(P a, P b, P c, P d) {
    // The sign tells on which side of the line p-q the point r lies, and 0 means on it.
    auto orient = [](P p, P q, P r) { return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x); };
    return orient(a, b, c) * orient(a, b, d) < 0 && orient(c, d, a) * orient(c, d, b) < 0;
}

std::vector<P> points(const Json& route) {
    std::vector<P> out;
    for (const Json& p : route["points"]) out.push_back({p[0].get<double>(), p[1].get<double>()});
    return out;
}

// Counts the events that are one of the four station kinds. A level without an events list has
// none, but each event listed must carry its kind, so this is meant for resolved levels, not for
// compact lines with bare event names.
int stations(const Json& level) {
    int n = 0;
    for (const Json& e : level.value("events", Json::array())) {
        const std::string kind = e["kind"];
        n += kind == "refinery" || kind == "parkRefinery" || kind == "parking" || kind == "hookup";
    }
    return n;
}

TEST(LevelPlanTest, TheSameFileGivesTheSameRoutesAndTheSeedChangesThem) {
    const std::string lines = R"({"legs": 4, "events": ["photo"]}, {"legs": 5, "events": ["refinery"], "hazards": 2})";
    const std::string once = resolvedMissions(doc(lines), "a.json");
    EXPECT_EQ(once, resolvedMissions(doc(lines), "a.json"));
    EXPECT_EQ(expandMissions(doc(lines), "a.json"), expandMissions(doc(lines), "a.json"));
    // The lines are the same and only the seed goes from 3 to 4, so a difference can come from
    // nothing else.
    EXPECT_NE(once, resolvedMissions(doc(lines, 4), "a.json"));
    const Json planned = Json::parse(once);
    ASSERT_EQ(planned.size(), 2u);
    EXPECT_EQ(planned[0]["legs"].size(), 4u);
    EXPECT_EQ(planned[1]["legs"].size(), 5u);
    EXPECT_EQ(planned[1]["events"][0]["kind"], "refinery");
    // Two hazards were asked for, and the planner may make them water or fail areas, so only the
    // sum is fixed. The resolved level may leave out fail, but water is read directly and has to
    // be there.
    EXPECT_EQ(planned[1]["water"].size() + planned[1].value("fail", Json::array()).size(), 2u);
}

TEST(LevelPlanTest, PinnedEventsKeepTheirLegAndKeys) {
    const Json planned = Json::parse(resolvedMissions(
        doc(R"({"legs": 5, "events": [{"kind": "arrows", "leg": 2}, {"kind": "landslide", "leg": 3, "at": 12}, "gate"]})"),
        "a.json"));
    const Json& events = planned[0]["events"];
    // The whole object is compared, so a pinned event must come back without extra keys, such as a
    // default filled in by the planner.
    EXPECT_EQ(events[0], (Json{{"kind", "arrows"}, {"leg", 2}}));
    EXPECT_EQ(events[1], (Json{{"kind", "landslide"}, {"leg", 3}, {"at", 12}}));
    // The gate was given by name alone, so the planner picks its leg. The events keep the order of
    // the line, which is why it is still the third.
    const int gateLeg = events[2]["leg"];
    EXPECT_TRUE(gateLeg != 2 && gateLeg != 3) << "an event gets a leg of its own: " << gateLeg;
}

TEST(LevelPlanTest, TheMissionsRiseInDifficultyOverEveryTenLevels) {
    const Json levels = Json::parse(resolvedMissions(missions(), "missions.json"));
    const Json routes = Json::parse(missionRoutes(missions(), "missions.json"))["levels"];
    // The shipped file's level count is fixed here; adding or removing a level means changing both
    // numbers.
    ASSERT_EQ(levels.size(), 46u);
    ASSERT_EQ(routes.size(), 46u);
    // Starting values that the first ten levels cannot fail against, whatever their averages are.
    double lastLength = 0, lastStations = 0, lastWidth = 1e9;
    for (size_t from = 0; from < levels.size(); from += 10) {
        double length = 0, count = 0, width = 0;
        // With 46 levels the last group is levels 41 to 46, just six, so the groups are compared
        // by average and not by sum.
        const size_t to = std::min(from + 10, levels.size());
        for (size_t k = from; k < to; ++k) {
            const std::vector<P> pts = points(routes[k]);
            for (size_t i = 0; i + 1 < pts.size(); ++i) length += std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].z - pts[i].z);
            count += stations(levels[k]);
            width += routes[k]["width"].get<double>();
        }
        const double n = static_cast<double>(to - from);
        // Equal averages pass, so a group may stay level with the one before but not fall back.
        // Single levels inside a group are free to vary.
        EXPECT_GE(length / n, lastLength) << "levels " << from + 1 << "-" << to;
        EXPECT_GE(count / n, lastStations) << "levels " << from + 1 << "-" << to;
        EXPECT_LE(width / n, lastWidth) << "levels " << from + 1 << "-" << to;
        lastLength = length / n;
        lastStations = count / n;
        lastWidth = width / n;
    }
    // The group check would also accept one width throughout. This asks for a real narrowing from
    // level 11 to level 46.
    EXPECT_LT(routes[45]["width"].get<double>(), routes[10]["width"].get<double>());
}

TEST(LevelPlanTest, EveryRouteStaysOnTheMapClearOfItselfAndOfTheOtherLevels) {
    const Json routes = Json::parse(missionRoutes(missions(), "missions.json"))["levels"];
    for (const Json& r : routes) {
        const int level = r["level"];
        const std::vector<P> pts = points(r);
        const double w = r["width"];
        for (const P& p : pts) EXPECT_TRUE(std::abs(p.x) <= 460 && std::abs(p.z) <= 460) << "level " << level;
        // Neighbouring legs share a corner and are always at distance 0 there, so the comparison
        // starts two legs on.
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            for (size_t j = i + 2; j + 1 < pts.size(); ++j) {
                EXPECT_FALSE(properlyCross(pts[i], pts[i + 1], pts[j], pts[j + 1])) << "level " << level << " legs " << i << ", " << j;
                // Two segments that do not cross are nearest at an end of one of them, so four end
                // distances are enough. A crossing can have all its ends far away, which is why it
                // is tested separately above.
                const double d = std::min({pointSegment(pts[i], pts[j], pts[j + 1]), pointSegment(pts[i + 1], pts[j], pts[j + 1]),
                                           pointSegment(pts[j], pts[i], pts[i + 1]), pointSegment(pts[j + 1], pts[i], pts[i + 1])});
                // Measured between centre lines: on a 12 m road that is 24 m, which leaves 12 m
                // between the road edges.
                EXPECT_GE(d, 2 * w) << "level " << level << " legs " << i << " and " << j << " run into each other";
            }
        for (const Json& o : routes) {
            if (o["level"] == r["level"]) continue;
            // Only the other level's start, finish and station pads are kept clear; its road in
            // between may be crossed. A pad's third number is not used here. This level's own pads
            // are left out as well, because they are compared when the other level has its turn as
            // r.
            std::vector<P> theirs = {points(o).front(), points(o).back()};
            for (const Json& pad : o["pads"]) theirs.push_back({pad[0].get<double>(), pad[1].get<double>()});
            // The limit is 45 m, with a centimetre of slack.
            for (const P& mine : {pts.front(), pts.back()})
                for (const P& t : theirs)
                    EXPECT_GE(std::hypot(mine.x - t.x, mine.z - t.z), 44.99)
                        << "level " << level << " at (" << mine.x << ", " << mine.z << ") is on level " << o["level"];
        }
    }
}

TEST(LevelPlanTest, RoutesListThePadsOfTheStationsAndTheLongStraights) {
    const Json routes = Json::parse(missionRoutes(
        doc(R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 60], [90, 150], [-90, 160]],
                "events": [{"kind": "hookup", "leg": 0}, {"kind": "refinery", "leg": 2}]})"),
        "a.json"))["levels"];
    ASSERT_EQ(routes.size(), 1u);
    // The turns 0, 90 and -90 make the headings 0, 90 and 0: 60 m north, 150 m east, then 160 m
    // north. The first pad follows from this: 22 m back from (0, 60) is z = 38, and 4 m to the
    // right is x = 4. For the last leg, 220 - 22 = 198 and 150 + 4 = 154.
    EXPECT_EQ(routes[0]["points"], Json::parse("[[0, 0], [0, 60], [150, 60], [150, 220]]"));
    // The refinery's leg is long enough too, but a station stands on it.
    EXPECT_EQ(routes[0]["flight"], Json::parse("[1]"));
    // Each station 22 m short of its leg's end, the pad reaching over its right side.
    EXPECT_EQ(routes[0]["pads"], Json::parse("[[4, 38, 20], [154, 198, 20]]"));
    // The level gives no width of its own, so it takes the document's roadWidth.
    EXPECT_EQ(routes[0]["width"], 12);

    // The level group marks the same straight with a hidden marker at its start, headed along
    // it, and its end 150 m on.
    const Json root = Json::parse(expandMissions(
        doc(R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 60], [90, 150], [-90, 160]],
                "events": [{"kind": "hookup", "leg": 0}, {"kind": "refinery", "leg": 2}]})"),
        "a.json"));
    const Json* flight = nullptr;
    for (const Json& c : root["children"][0]["children"])
        if (c["name"] == "Flight") flight = &c;
    ASSERT_TRUE(flight);
    ASSERT_EQ((*flight)["children"].size(), 1u);
    const Json& marker = (*flight)["children"][0];
    EXPECT_EQ(marker["name"], "Leg1");
    EXPECT_FALSE(marker["active"].get<bool>());
    // The start of leg 1, which is where leg 0 ends, turned 90 degrees to head east like the leg.
    EXPECT_EQ(marker["transform"]["position"], Json::parse("[0, 0, 60]"));
    EXPECT_EQ(marker["transform"]["rotation"], Json::parse("[0, 90, 0]"));
    // In the marker's own frame +z runs along the straight, so 150 there is the world point (150,
    // 60), the end of the leg.
    EXPECT_EQ(marker["children"][0]["transform"]["position"], Json::parse("[0, 0, 150]"));
}

TEST(LevelPlanTest, BadCompactLinesAreRefusedByTheirPlace) {
    struct Case {
        const char* line;
        const char* message;
    };
    // A number for legs, in place of a list, is what makes a line compact. The values sit just
    // past the limits: 1 leg where 2 is the least, ground 4 where 3 is the last band, leg 4 where
    // four legs are numbered 0 to 3. Two races in two legs fail at the second one, so the pointer
    // ends in events/1.
    const Case cases[] = {
        {R"({"legs": 1})", "a.json: /levels/0/legs: a number of legs from 2 to 12"},
        {R"({"legs": 2.5})", "a.json: /levels/0/legs: a number of legs from 2 to 12"},
        {R"({"legs": 4, "turns": 3})", "a.json: /levels/0/turns: not a key of a compact level line"},
        {R"({"legs": 4, "ground": 4})", "a.json: /levels/0/ground: a ground band from 0 (centre) to 3 (rim)"},
        {R"({"legs": 4, "hazards": 5})", "a.json: /levels/0/hazards: a number of hazards from 0 to the legs"},
        {R"({"legs": 4, "events": "photo"})", "a.json: /levels/0/events: expected a list"},
        {R"({"legs": 4, "events": ["photo", "tornado"]})", "a.json: /levels/0/events/1/kind: no event kind 'tornado'"},
        {R"({"legs": 4, "events": [{"kind": "gate", "leg": 4}]})", "a.json: /levels/0/events/0/leg: a leg number from 0 to 3"},
        {R"({"legs": 2, "events": ["race", "race"]})", "a.json: /levels/0/events/1: no leg left for a race in 2 legs"},
        // The planner hands the event's own keys on; the event builder refuses what it does not know.
        {R"({"legs": 4, "events": [{"kind": "gate", "height": 3}]})", "a.json: /levels/0/events/0/height: not a key of the kind \"gate\""},
    };
    for (const Case& c : cases) {
        try {
            // Expanding goes through the planner and the event builder both, and the last row
            // needs the second of them.
            expandMissions(doc(c.line), "a.json");
            ADD_FAILURE() << "accepted " << c.line;
        } catch (const LevelGenError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(LevelPlanTest, AHandMadeLevelOnAnotherLevelsStationOrOnItselfIsRefused) {
    // The refinery's pad at (4, 58); the second level starts 29 m from it.
    const std::string a = R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 80], [0, 80]], "events": [{"kind": "refinery", "leg": 0}]})";
    try {
        // The distance is hypot(26, 12), about 28.6 m, below the 45 m that levels must keep. The
        // blame falls on the later level, at its start.
        expandMissions(doc(a + R"(, {"statment": "y", "start": [30, 70, 0], "legs": [[90, 60]]})"), "a.json");
        ADD_FAILURE() << "a start beside another level's refinery";
    } catch (const LevelGenError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("a.json: /levels/1/start: the start at (30", 0), 0u) << e.what();
    }
    try {
        // Turns of 120 degrees give the headings 0, 120 and 240, so three legs of 80 m close a
        // triangle at (0, 0). The fourth heads north again, right along leg 0, and is the one
        // named.
        expandMissions(doc(R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 80], [120, 80], [120, 80], [120, 80]]})"),
                       "a.json");
        ADD_FAILURE() << "a route round a triangle back over its start";
    } catch (const LevelGenError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("a.json: /levels/0/legs/3: the route comes back onto itself", 0), 0u) << e.what();
    }
}

TEST(LevelPlanTest, RoutesGoRoundTheWorldsLandmarks) {
    // Ground band 0 keeps the route near the centre, where a landmark 120 m across stands.
    const std::string keepOut = R"({"roadWidth": 12, "seed": 5, "keepOut": [[0, 0, 60]], "levels": [)";
    const Json routes = Json::parse(missionRoutes(keepOut + R"({"legs": 4, "ground": 0}]})", "a.json"))["levels"];
    const std::vector<P> pts = points(routes[0]);
    // The landmark's radius of 60 m and half of a 12 m road, so that the road's edge stays outside
    // as well as its centre line.
    for (size_t i = 0; i + 1 < pts.size(); ++i) EXPECT_GE(pointSegment({0, 0}, pts[i], pts[i + 1]), 60 + 6) << "leg " << i;
    try {
        // Starts at (-100, 10) and runs 200 m east, passing 10 m from the landmark's centre. A
        // hand-made route is not bent round it but refused.
        expandMissions(keepOut + R"({"statment": "x", "start": [-100, 10, 90], "legs": [[0, 200]]}]})", "a.json");
        ADD_FAILURE() << "a hand-made route through the landmark";
    } catch (const LevelGenError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("a.json: /levels/0/legs: the route runs through the landmark", 0), 0u) << e.what();
    }
}

// Searches o itself and then everything below it, depth first, and returns the first match or
// null. Nodes without a name, like the document's root, are passed through. The pointer leads into
// o.
const Json* find(const Json& o, const std::string& name) {
    if (o.value("name", std::string()) == name) return &o;
    if (o.contains("children"))
        for (const Json& c : o["children"])
            if (const Json* f = find(c, name)) return f;
    return nullptr;
}

// The argument must not be null. The height is relative to the parent, so it equals the world
// height only while the groups above add none.
double y(const Json* o) { return (*o)["transform"]["position"][1].get<double>(); }

TEST(LevelPlanTest, ObjectsStandOnTheTerrainWhereTheyAre) {
    // One cell over the whole 1024 m, its far corner (x = z = 512) raised by 8 m: between the
    // samples the ground follows the cell's two triangles, split from (1, 0) to (0, 1).
    const level_gen::TerrainGround ground = level_gen::TerrainGround::fromAsset(
        R"({"size": [1024, 1024], "resolution": 2, "heights": [0, 0, 0, 1], "heightScale": 8})", "ramp.json");
    struct Sample {
        double x, z, h;
    };
    // On the half of the cell near the raised corner the height is 8 * (u + v - 1), with u and v
    // from 0 to 1 across it; the other half is flat. At (256, 0) that is 8 * (0.75 + 0.5 - 1) = 2.
    // The centre tells the triangles from a bilinear blend, which would give 2 there instead of 0.
    const Sample samples[] = {{-512, -512, 0}, {512, 512, 8}, {256, 0, 2}, {0, 256, 2}, {256, -256, 0}, {0, 0, 0}};
    for (const Sample& s : samples) EXPECT_NEAR(ground.height(s.x, s.z), s.h, 1e-4) << s.x << ", " << s.z;

    // North along x = 256 from z = 0: the ground rises 1 m over the 128 m.
    const Json root = Json::parse(expandMissions(
        doc(R"({"statment": "x", "start": [256, 0, 0], "legs": [[0, 64], [0, 64]], "coins": 1,
                "events": [{"kind": "refinery", "leg": 1, "completeLevel": true}]})"),
        "a.json", ground));
    const Json& level = root["children"][0];
    // The ground under the route at x = 256, by the same formula. The parameter is a double, so
    // h(64) gives 2.5 and is not cut by integer division.
    auto h = [](double z) { return 2 + z / 128; };
    EXPECT_NEAR(y(find(level, "Start")), h(0) + 1.6, 0.01);
    EXPECT_NEAR(y(find(level, "Checkpoint1")), h(64) + 1.6, 0.01);
    // Halfway along the first 64 m leg, floating 1.5 m over the ground.
    EXPECT_NEAR(y(find(level, "Coin1_1")), h(32) + 1.5, 0.01);
    EXPECT_NEAR(y(find(level, "Finish")), h(128), 0.01);
    const Json* refinery = find(level, "Refinery");
    ASSERT_TRUE(refinery);
    // 22 m before the route's end, at z = 106. The tolerance is tight enough to show that the
    // height is taken on the centre line: 4 m to the right the ground is already 0.03 m higher.
    EXPECT_NEAR(y(refinery), h(128 - 22), 0.01);
    // The road: the bed is one straight slope, so each leg is one piece, pitched nose up along it and
    // resting on the ground.
    const Json* road = find(level, "Road");
    int pieces = 0;
    for (const Json& seg : (*road)["children"]) {
        const std::string name = seg["name"];
        // The road has children other than its segments, and those follow other rules.
        if (name.rfind("Segment", 0) != 0) continue;
        ++pieces;
        const Json& pos = seg["transform"]["position"];
        EXPECT_NEAR(pos[1].get<double>(), h(pos[2].get<double>()) + 0.05, 0.01) << name;
        // A negative pitch lifts the nose. A rise of 1 in 128 is about 0.45 degrees.
        EXPECT_NEAR(seg["transform"]["rotation"][0].get<double>(), -std::atan(1.0 / 128) * 180 / 3.14159265358979, 0.01) << name;
    }
    // Also guards the loop above, which would pass without checking anything if no segment were
    // found.
    EXPECT_EQ(pieces, 2);
}

TEST(LevelPlanTest, TheReferenceTimeCountsTheRouteAndTheStations) {
    // Returns a copy of the fields, so the result outlives the parsed scene. If the level has no
    // LevelReference it is a null value, which the is_object check on the first result catches.
    auto reference = [](const std::string& level) {
        const Json root = Json::parse(expandMissions(doc(level), "a.json"));
        for (const Json& c : root["children"][0]["components"])
            if (c["type"] == "LevelReference") return c["fields"];
        return Json();
    };
    const Json plain = reference(R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 80], [0, 80]]})");
    ASSERT_TRUE(plain.is_object());
    EXPECT_EQ(plain["routeLength"], 160);
    // Together with the next check this holds the time between 8 s and 32 s for the 160 m, a wide
    // bracket that leaves room for tuning the speeds.
    EXPECT_GT(plain["referenceTime"].get<double>(), 160 / 20.0) << "slower than 20 m/s";
    EXPECT_LT(plain["referenceTime"].get<double>(), 160 / 5.0) << "faster than 5 m/s";
    const Json narrow = reference(R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 80], [0, 80]], "width": 8})");
    EXPECT_GT(narrow["referenceTime"].get<double>(), plain["referenceTime"].get<double>()) << "a narrow road is driven slower";
    const Json parked = reference(R"({"statment": "x", "start": [0, 0, 0], "legs": [[0, 80], [0, 80]], "events": [{"kind": "parking", "leg": 1}]})");
    // The route is the same as the plain one, so the extra time of more than 10 s can only come
    // from the parking station.
    EXPECT_GT(parked["referenceTime"].get<double>(), plain["referenceTime"].get<double>() + 10) << "the guard's scan";
}

}  // namespace
