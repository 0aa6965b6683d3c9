// The fleet generator: a malformed fleet line is refused naming its place, and what it writes
// for a vehicle agrees with itself: the model's wheels stand where the tuning's wheels rest,
// the template's ids are the vehicle's, the look-alike table follows the fleet, and the garage
// shows the fleet's vehicles with their qualities as bars.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/garage_gen/garage_gen.h"
#include "tools/vehicle_gen/vehicle_gen.h"

namespace {

using Json = nlohmann::ordered_json;

// Reads the game's real fleet, from a directory that the build sets. If the file cannot be opened
// the text is empty, and the parse in the calling test then throws.
std::string fleetText() {
    std::ifstream in(std::string(CC_CONTENT_DIR) + "/vehicles/fleet.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A small fleet of two with a template of what the generator places.
Json smallFleet() {
    // Everything but the vehicle list is kept, the template included, so the result is still a
    // complete description. The two lines are copied out before the list is replaced. Vehicle 7 of
    // the fleet becomes /vehicles/1 here, which is the line that most of the malformed cases
    // change.
    Json doc = Json::parse(fleetText());
    Json two = Json::array({doc["vehicles"][0], doc["vehicles"][7]});
    doc["vehicles"] = two;
    return doc;
}

// One change to an otherwise valid fleet, with the place and the words that the error must
// contain. The last member may be left out, and the place is then the changed one.
struct Malformed {
    const char* name;
    const char* pointer;  // the value changed
    Json value;           // null: remove the key
    const char* message;
    const char* reported = nullptr;  // the place the message names, when not `pointer`
};
// Prints the case's name in failure messages instead of the struct's raw bytes.
void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

class VehicleGenRefusesTest : public testing::TestWithParam<Malformed> {};

TEST_P(VehicleGenRefusesTest, NamingTheFileAndThePlace) {
    const Malformed& c = GetParam();
    Json doc = smallFleet();
    // A JSON pointer such as "/vehicles/1/handling" serves twice: it finds the value to change,
    // and its text is the place that the error must name.
    const Json::json_pointer at(c.pointer);
    // A key is erased through its parent: for the pointer above, the parent is "/vehicles/1" and
    // back() is "handling". Assignment, in contrast, creates a key that is not there, which is how
    // the unknown key gets in. Null means removal, so a case cannot use it as the value to write.
    if (c.value.is_null())
        doc[at.parent_pointer()].erase(at.back());
    else
        doc[at] = c.value;
    try {
        expandFleet(doc.dump(), "fleet.json");
        // FAIL returns from the test and does not throw, so the handler below never sees it. An
        // exception of another type is not caught here and fails the test too.
        FAIL() << "accepted";
    } catch (const VehicleGenError& e) {
        const std::string place = c.reported ? c.reported : c.pointer;
        // rfind with position 0 matches only at the start, so the message must begin with the
        // file, then the place. The wording after that may change around the expected words.
        EXPECT_EQ(std::string(e.what()).rfind("fleet.json: " + place + ": ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// Each row breaks one rule, so the error can come from nothing else. The rows for the same prefix
// and the same file rely on vehicle 0 of the fleet having "tk" and "tanker_truck". The template
// row reports "/prefab", since an id that is missing has no place of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleGenRefusesTest,
    testing::Values(
        Malformed{"UnknownStyle", "/vehicles/1/style", "hovercraft", "unknown body style \"hovercraft\""},
        Malformed{"QualityAbove100", "/vehicles/1/speed", 101, "whole number from 0 to 100"},
        Malformed{"QualityNotWhole", "/vehicles/1/braking", 55.5, "whole number from 0 to 100"},
        Malformed{"MissingHandling", "/vehicles/1/handling", nullptr, "whole number from 0 to 100"},
        Malformed{"NegativePrice", "/vehicles/1/price", -5, "0 or more"},
        Malformed{"Vehicle0ForSale", "/vehicles/0/price", 100, "vehicle 0 is always owned"},
        Malformed{"BadColour", "/vehicles/1/paint", "#12345", "a colour #RRGGBB"},
        Malformed{"OneAxle", "/vehicles/1/axles", Json::array({1.0}), "2 to 4 axle positions"},
        Malformed{"AxlesOutOfOrder", "/vehicles/1/axles/1", 1.5, "front to back"},
        Malformed{"AxleOffTheBody", "/vehicles/1/axles/0", 6.0, "off the vehicle's length"},
        Malformed{"TooLong", "/vehicles/1/length", 30, "from 4 to 12"},
        Malformed{"UnknownKey", "/vehicles/1/colour", "#FFFFFF", "unknown key"},
        Malformed{"SamePrefix", "/vehicles/1/prefix", "tk", "another vehicle has the prefix"},
        Malformed{"SameFile", "/vehicles/1/file", "tanker_truck", "another vehicle writes"},
        Malformed{"BadDrive", "/vehicles/1/drive", "front", "\"rear\" or \"all\""},
        Malformed{"NoVehicles", "/vehicles", Json::array(), "a list of vehicles"},
        Malformed{"TemplateWithoutArrow", "/prefab/children/4/id", "veh_pointer", "no object with the id \"veh_arrow\"", "/prefab"}),
    [](const testing::TestParamInfo<Malformed>& info) { return info.param.name; });

// Maps each generated path to its parsed JSON. Other output, such as the look-alike table, is
// skipped because it would not parse. The length is checked before the ending is cut off, as a
// shorter path would make the unsigned subtraction wrap round.
std::map<std::string, Json> expanded() {
    std::map<std::string, Json> out;
    for (const GeneratedFile& f : expandFleet(fleetText(), "fleet.json"))
        if (f.path.size() > 5 && f.path.substr(f.path.size() - 5) == ".json") out[f.path] = Json::parse(f.text);
    return out;
}

TEST(VehicleGenTest, TheModelsWheelsStandWhereTheTuningsWheelsRest) {
    const std::map<std::string, Json> files = expanded();
    const Json doc = Json::parse(fleetText());
    std::set<std::string> paints;
    for (const Json& line : doc["vehicles"]) {
        const std::string file = line["file"];
        SCOPED_TRACE(file);
        paints.insert(line["paint"].get<std::string>());
        const Json& tuning = files.at("content/vehicles/" + file + ".json");
        const Json& model = files.at("content/models/vehicles/" + file + ".json");
        const double rest = tuning["suspension"]["restLength"].get<double>();
        // How far one spring gives under its share of the weight: mass times 9.81, divided by the
        // number of wheels and by the stiffness. For example, 8000 kg on 4 wheels with a stiffness
        // of 200000 N/m gives 19620 / 200000, about 0.098 m.
        const double sag = tuning["mass"].get<double>() * 9.81 / tuning["wheels"].size() /
                           tuning["suspension"]["stiffness"].get<double>();
        std::vector<const Json*> wheels;
        // The name is tested as well as the shape, so a part that only looks like a wheel is not
        // counted as one that the vehicle drives on.
        for (const Json& p : model["parts"])
            if (p["primitive"] == "wheel" && p["name"].get<std::string>().rfind("Wheel", 0) == 0) wheels.push_back(&p);
        // Wheels are paired by index from here on, so the model has to list them in the tuning's
        // order.
        ASSERT_EQ(wheels.size(), tuning["wheels"].size());
        for (size_t i = 0; i < wheels.size(); ++i) {
            const Json& w = tuning["wheels"][i];
            const Json& p = (*wheels[i])["position"];
            EXPECT_NEAR(p[0].get<double>(), w["position"][0].get<double>(), 0.011) << i;
            EXPECT_NEAR(p[2].get<double>(), w["position"][2].get<double>(), 0.011) << i;
            // The tuning gives the point where the suspension is attached. The wheel hangs the
            // rest length below it and comes back up by the sag. A change to mass or stiffness
            // therefore has to move the model's wheels as well.
            EXPECT_NEAR(p[1].get<double>(), w["position"][1].get<double>() - rest + sag, 0.02) << i;
            // The model gives a diameter and the tuning a radius, hence the factor of 2.
            EXPECT_NEAR((*wheels[i])["size"][1].get<double>(), 2 * w["radius"].get<double>(), 0.011) << i;
        }
        // The tuning's coupling point is where the template hangs its trailer.
        const Json& prefab = files.at("content/prefabs/vehicles/" + file + ".json");
        for (const Json& child : prefab["children"])
            if (child["name"] == "Trailer") {
                // The trailer's origin is 4 m behind the hitch and 1.2 m above it, so a hitch at z
                // = -3 puts the trailer at z = -7. A template without a Trailer child passes
                // unchecked.
                EXPECT_NEAR(child["transform"]["position"][2].get<double>(), tuning["hitch"][2].get<double>() - 4.0, 0.011);
                EXPECT_NEAR(child["transform"]["position"][1].get<double>(), tuning["hitch"][1].get<double>() + 1.2, 0.011);
            }
    }
    // The set drops repeats, so it is smaller than the fleet when two lines have the same paint.
    EXPECT_EQ(paints.size(), doc["vehicles"].size()) << "two vehicles share a paint colour";
}

TEST(VehicleGenTest, TemplateIdsAreTheVehiclesOwn) {
    const std::map<std::string, Json> files = expanded();
    const std::string text = files.at("content/prefabs/vehicles/pickup.json").dump();
    // Searching the dumped text covers ids, references and any other string at once, wherever in
    // the template they are.
    EXPECT_EQ(text.find("veh_"), std::string::npos) << "a template id was left";
    // The quotes are part of the search, so the whole reference must match and not just a longer
    // id that begins the same way.
    EXPECT_NE(text.find("\"#pk_wings\""), std::string::npos);
    EXPECT_NE(text.find("\"pk_root\""), std::string::npos);
    EXPECT_NE(text.find("vehicle:vehicles/pickup.json"), std::string::npos);
    EXPECT_NE(text.find("model:models/vehicles/pickup.json"), std::string::npos);
}

TEST(VehicleGenTest, TheLookAlikeTableFollowsTheFleet) {
    std::string table;
    // Goes to the generator directly, because expanded() leaves out files that are not JSON.
    for (const GeneratedFile& f : expandFleet(fleetText(), "fleet.json"))
        if (f.path == "tools/level_gen/look_alikes.inc") table = f.text;
    const Json doc = Json::parse(fleetText());
    size_t at = 0;
    for (const Json& line : doc["vehicles"]) {
        // Each search begins where the last entry was found, so an entry placed before its
        // predecessor is not found either. That is why one check covers both a missing vehicle and
        // a wrong order.
        const size_t found = table.find("{\"vehicles/" + line["file"].get<std::string>() + "\",", at);
        ASSERT_NE(found, std::string::npos) << line["file"] << " missing or out of order";
        at = found;
    }
}

TEST(VehicleGenTest, TheGarageShowsTheFleetWithItsQualitiesAsBars) {
    std::ifstream in(std::string(CC_CONTENT_DIR) + "/menu/garage.json");
    std::stringstream s;
    s << in.rdbuf();
    // The description's path is passed along with its text, since the description names the fleet
    // as a separate file.
    const Json garage = Json::parse(expandGarage(s.str(), std::string(CC_CONTENT_DIR) + "/menu/garage.json"));
    const Json& fields = garage["components"][0]["fields"];
    const Json doc = Json::parse(fleetText());
    // Asserted before the loop, which uses one index for both lists: price i and bars i belong to
    // vehicle i.
    ASSERT_EQ(fields["Prices"].size(), doc["vehicles"].size());
    // Starts below zero so that a first vehicle with a price of 0 still counts as a rise. Equal
    // prices fail, as the comparison is strict.
    int previous = -1;
    for (size_t i = 0; i < doc["vehicles"].size(); ++i) {
        const Json& v = doc["vehicles"][i];
        EXPECT_EQ(fields["Prices"][i], v["price"]);
        EXPECT_GT(v["price"].get<int>(), previous) << "prices rise along the garage";
        previous = v["price"].get<int>();
        // The order of the four values is fixed: speed, acceleration, handling, braking. Swapping
        // two would put a quality on the wrong bar.
        EXPECT_EQ(fields["SpecificationValue"][i]["Values"],
                  Json::array({v["speed"], v["acceleration"], v["handling"], v["braking"]}));
    }
}

TEST(VehicleGenTest, TheGarageRefusesABrokenFleetNamingTheFleetFile) {
    const std::string description = R"({"fleet": "no_such_fleet.json", "prefab": {}})";
    try {
        expandGarage(description, "/tmp/garage.json");
        FAIL() << "accepted";
    } catch (const GarageGenError& e) {
        // The message must name the garage description and its "/fleet" key, the place where the
        // wrong file name can be corrected.
        EXPECT_NE(std::string(e.what()).find("/tmp/garage.json: /fleet: cannot read"), std::string::npos) << e.what();
    }
}

}  // namespace
