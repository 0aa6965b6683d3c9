// The showroom generator: every vehicle of the list becomes a station and one element of each of
// the garage controller's per-vehicle lists, in list order; the camera's glide target sits where
// the follow camera will take over; bad lists are refused with the place of the fault.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/garage_gen/garage_gen.h"

namespace {

using Json = nlohmann::json;

const char* kTemplate = R"("prefab": {"id": "gar", "name": "Garage",
    "components": [{"type": "DogSelectionManager", "fields": {"sp_bar": ["#b0", "#b1"]}}],
    "children": [{"name": "Showroom", "children": [
      {"id": "gar_stations", "name": "Stations"},
      {"id": "gar_dummy", "name": "DummyTarget"},
      {"id": "gar_camera", "name": "Camera", "components": [
        {"type": "SmoothFollow_CE", "fields": {"distance": 10, "height": 4}}]}]}]})";

Json expand(const std::string& vehicles, const std::string& stations = "{\"spacing\": 20, \"viewYaw\": 180}") {
    return Json::parse(expandGarage("{\"stations\": " + stations + ", \"vehicles\": [" + vehicles + "], " +
                                        kTemplate + "}",
                                    "garage.json"));
}

const Json& stationsOf(const Json& root) {
    return root["children"][0]["children"][0]["children"];
}

const Json* child(const Json& o, const std::string& name) {
    for (const Json& c : o["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

TEST(GarageGenTest, EachVehicleIsAStationAndAnEntryOfEveryList) {
    const Json root = expand(R"({"name": "Tanker", "model": "models/a.json", "price": 0, "spec": [10, 20]},
                                {"name": "Van", "model": "models/b.json", "price": 750, "spec": [30, 40], "lift": 2})");
    const Json& fields = root["components"][0]["fields"];
    EXPECT_EQ(fields["Prices"], Json::array({0, 750}));
    EXPECT_EQ(fields["SpecificationValue"], Json::parse(R"([{"Values": [10, 20]}, {"Values": [30, 40]}])"));
    EXPECT_EQ(fields["selectedDogArray"], Json::array({"#gar_model0", "#gar_model1"}));
    EXPECT_EQ(fields["FocusPoint"], Json::array({"#gar_focus0", "#gar_focus1"}));
    EXPECT_EQ(fields["FocusPointTarget"], Json::array({"#gar_view0", "#gar_view1"}));

    const Json& stations = stationsOf(root);
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[1]["name"], "Van");
    EXPECT_EQ(stations[1]["transform"]["position"], Json::array({20.0, 0.0, 0.0}));
    // The display model rides the turning deck; its first child is its sound.
    const Json* deck = child(stations[1], "Deck");
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ((*deck)["components"][0]["type"], "RotationTween");
    const Json* model = child(*deck, "Model");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ((*model)["id"], "gar_model1");
    EXPECT_FALSE((*model)["active"].get<bool>());
    EXPECT_EQ((*model)["children"][0]["components"][0]["type"], "AudioSource");
    EXPECT_EQ((*model)["children"][1]["components"][0]["fields"]["model"], "model:models/b.json");
    EXPECT_DOUBLE_EQ((*model)["transform"]["position"][1].get<double>(), 2.1);
    // The orbit tween starts switched off: the garage switches on the shown vehicle's.
    const Json* focus = child(stations[1], "FocusPoint");
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE((*focus)["components"][0]["enabled"].get<bool>());
}

TEST(GarageGenTest, TheGlideEndsWhereTheFollowCameraStarts) {
    // Looking along yaw 180 (towards -Z), the follow camera stands `distance` on +Z of the focus
    // point and `height` above it, pitched down at it.
    const Json root = expand(R"({"name": "T", "model": "m.json", "price": 0, "spec": [1, 2]})");
    const Json& station = stationsOf(root)[0];
    const Json* view = child(station, "FocusPointTarget");
    const Json* focus = child(station, "FocusPoint");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(focus, nullptr);
    const double focusY = (*focus)["transform"]["position"][1].get<double>();
    const Json& at = (*view)["transform"]["position"];
    EXPECT_NEAR(at[0].get<double>(), 0, 0.01);
    EXPECT_NEAR(at[1].get<double>(), focusY + 4, 0.01);
    EXPECT_NEAR(at[2].get<double>(), 10, 0.01);
    const Json& rot = (*view)["transform"]["rotation"];
    EXPECT_NEAR(rot[0].get<double>(), std::atan2(4.0, 10.0) * 180 / 3.14159265358979, 0.01);
    EXPECT_NEAR(rot[1].get<double>(), 180, 0.01);
    EXPECT_EQ((*focus)["transform"]["rotation"][1].get<double>(), 180);
}

TEST(GarageGenTest, BadListsAreRefusedWithThePlace) {
    struct Case {
        const char* vehicles;
        const char* message;
    } cases[] = {
        {"", "/vehicles: expected a list of vehicles"},
        {R"({"name": "T", "model": "m.json", "price": 0, "spec": [1]})", "/vehicles/0/spec: expected one value per stat bar (2)"},
        {R"({"name": "T", "model": "m.json", "price": 0, "spec": [1, 101]})", "/vehicles/0/spec: bar lengths are whole percents"},
        {R"({"name": "T", "model": "m.json", "price": -5, "spec": [1, 2]})", "/vehicles/0/price"},
        {R"({"name": "T", "price": 0, "spec": [1, 2]})", "/vehicles/0/model: expected a string"},
    };
    for (const Case& c : cases) {
        try {
            expand(c.vehicles);
            ADD_FAILURE() << "accepted: " << c.vehicles;
        } catch (const GarageGenError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(expandGarage("{\"vehicles\": []", "garage.json"), GarageGenError);
}

}  // namespace
