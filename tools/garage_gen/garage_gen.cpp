/*
 * Turns a garage description into prefab text by filling its template with one station per
 * vehicle. expandGarage parses the text and hands it to an Expander, whose run() checks the input,
 * loads the vehicle list from a fleet file if one is named, then edits a copy of the template. The
 * stations and the manager's lists are built in the same loop, so index i means the same vehicle
 * in each of them, and "#gar_..." strings link the lists to the station objects. Bad input ends in
 * a GarageGenError that names the source and the place in it.
 */
#include "tools/garage_gen/garage_gen.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "tools/expander/json_parts.h"
#include "tools/vehicle_gen/vehicle_gen.h"

namespace {

using content_json::Json;
using content_json::mesh;
using content_json::vec;

constexpr double kPi = 3.14159265358979323846;

// The rotation key is left out when no rotation is given. Keys are written in the order they are
// set here, since Json keeps insertion order.
Json placed(const std::string& name, Json position, Json rotation = nullptr) {
    Json o;
    o["name"] = name;
    o["transform"]["position"] = std::move(position);
    if (!rotation.is_null()) o["transform"]["rotation"] = std::move(rotation);
    return o;
}

// One full turn is a difference of 360 degrees between the two yaws, and its sign sets the
// direction. "enabled" is written only when the tween has to start switched off.
Json turning(double fromYaw, double toYaw, double seconds, bool enabled) {
    Json t = {{"type", "RotationTween"}};
    if (!enabled) t["enabled"] = false;
    t["fields"] = {{"from", vec(0, fromYaw, 0)},
                   {"to", vec(0, toYaw, 0)},
                   {"duration", seconds},
                   {"style", "Loop"}};
    return t;
}

class Expander {
public:
    Expander(Json doc, std::string source) : doc_(std::move(doc)), source_(std::move(source)) {}

    // The settings must be read before the first call of station() or behind(), which use the
    // members set here.
    Json run() {
        if (!doc_.is_object() || !doc_.contains("prefab") || !doc_["prefab"].is_object())
            fail("", "expected {\"stations\": ..., \"vehicles\": [...], \"prefab\": {...}}");
        // This comes before the check of "vehicles" because it creates that list, replacing one
        // written in the description itself.
        if (doc_.contains("fleet")) readFleetFile();
        if (!doc_.contains("vehicles") || !doc_["vehicles"].is_array() || doc_["vehicles"].empty())
            fail("/vehicles", "expected a list of vehicles, vehicle 0 first");
        const Json stations = doc_.value("stations", Json::object());
        // A missing setting takes the fallback given here, while one of the wrong type is an
        // error.
        spacing_ = number(stations, "spacing", 16, "/stations");
        deckSeconds_ = number(stations, "deckTurnSeconds", 30, "/stations");
        orbitSeconds_ = number(stations, "orbitSeconds", 60, "/stations");
        viewYaw_ = number(stations, "viewYaw", 215, "/stations");
        focusHeight_ = number(stations, "focusHeight", 1.2, "/stations");
        if (deckSeconds_ <= 0 || orbitSeconds_ <= 0) fail("/stations", "turn times above 0");

        // The edits go into a copy. The pointers below lead into it, so changes made through them
        // are in the returned prefab, while doc_ keeps the vehicle list the loop reads.
        Json prefab = doc_["prefab"];
        Json* manager = component(prefab, "DogSelectionManager");
        if (!manager) fail("/prefab", "the root carries no DogSelectionManager");
        Json* group = byId(prefab, "gar_stations");
        if (!group) fail("/prefab", "no object with the id \"gar_stations\" to hold the stations");
        Json* camera = byId(prefab, "gar_camera");
        Json* follow = camera ? component(*camera, "SmoothFollow_CE") : nullptr;
        if (!follow) fail("/prefab", "no showroom camera \"gar_camera\" with a SmoothFollow_CE");
        // component() has added "fields" if the template had none, so this lookup finds an object
        // even when the camera relies on the defaults 10 and 5.
        const Json& cf = (*follow)["fields"];
        distance_ = number(cf, "distance", 10, "/prefab/gar_camera");
        height_ = number(cf, "height", 5, "/prefab/gar_camera");

        Json& fields = (*manager)["fields"];
        // The template's stat bars set how many values a vehicle's "spec" needs. Fleet vehicles
        // bring four, so a template used with a fleet needs four entries in "sp_bar".
        const size_t bars = fields.contains("sp_bar") ? fields["sp_bar"].size() : 0;
        Json prices = Json::array(), specs = Json::array(), models = Json::array(),
             focus = Json::array(), views = Json::array();
        Json children = Json::array();
        const Json& vehicles = doc_["vehicles"];
        for (size_t i = 0; i < vehicles.size(); ++i) {
            const std::string where = "/vehicles/" + std::to_string(i);
            const Json& v = vehicles[i];
            if (!v.is_object()) fail(where, "a vehicle is an object");
            for (const char* key : {"name", "model"})
                if (!v.contains(key) || !v[key].is_string()) fail(where + "/" + key, "expected a string");
            // A price written as 1200.0 is refused too, because it parses as a floating-point
            // number.
            if (!v.contains("price") || !v["price"].is_number_integer() || v["price"].get<int>() < 0)
                fail(where + "/price", "expected a price in coins, 0 or more");
            if (!v.contains("spec") || !v["spec"].is_array() || v["spec"].size() != bars)
                fail(where + "/spec", "expected one value per stat bar (" +
                                          std::to_string(bars) + ")");
            for (const Json& s : v["spec"])
                if (!s.is_number_integer() || s.get<int>() < 0 || s.get<int>() > 100)
                    fail(where + "/spec", "bar lengths are whole percents from 0 to 100");
            // The number forms the ids in station() and the references pushed below, so both
            // places must keep the same prefixes. Vehicle 2 has the object "gar_model2" and the
            // reference "#gar_model2".
            const std::string n = std::to_string(i);
            children.push_back(station(v, static_cast<int>(i), where));
            prices.push_back(v["price"]);
            specs.push_back({{"Values", v["spec"]}});
            models.push_back("#gar_model" + n);
            focus.push_back("#gar_focus" + n);
            views.push_back("#gar_view" + n);
        }
        (*group)["children"] = std::move(children);
        fields["SpecificationValue"] = std::move(specs);
        fields["Prices"] = std::move(prices);
        fields["selectedDogArray"] = std::move(models);
        fields["FocusPoint"] = std::move(focus);
        fields["FocusPointTarget"] = std::move(views);

        // The camera starts where it follows vehicle 0 from, so the first view does not swing in.
        (*camera)["transform"] = {{"position", behind(0, distance_, height_)},
                                  {"rotation", vec(pitch(distance_, height_), viewYaw_, 0)}};
        // The glide rises to a point above the middle of the row before it swoops down.
        if (Json* dummy = byId(prefab, "gar_dummy")) {
            // Stations stand at x = 0, spacing, 2 * spacing and so on. With three vehicles 16
            // apart the middle is 16 * 2 / 2 = 16.
            const double middle = spacing_ * static_cast<double>(vehicles.size() - 1) / 2;
            const Json back = behind(middle, distance_ + 8, height_ + 7);
            (*dummy)["transform"]["position"] = back;
            (*dummy)["transform"]["rotation"] = vec(pitch(distance_ + 8, height_ + 7), viewYaw_, 0);
        }
        return prefab;
    }

private:
    // The vehicle list from the fleet description (a path relative to this file's folder): the
    // garage shows what the gameplay scene drives, with bars made of the four qualities.
    void readFleetFile() {
        if (!doc_["fleet"].is_string()) fail("/fleet", "expected the fleet file's path");
        // source_ serves as a file path here and not just as a name in messages. An absolute fleet
        // path replaces the folder altogether.
        const std::filesystem::path path =
            std::filesystem::path(source_).parent_path() / doc_["fleet"].get<std::string>();
        std::ifstream in(path, std::ios::binary);
        if (!in) fail("/fleet", "cannot read " + path.string());
        std::stringstream text;
        text << in.rdbuf();
        Json fleet;
        try {
            fleet = Json::parse(text.str());
        } catch (const nlohmann::json::parse_error& e) {
            // The message names the fleet file, since the position in the parse error refers to
            // its text and not to the description.
            throw GarageGenError(path.string() + ": " + e.what());
        }
        Json vehicles = Json::array();
        // Errors from the fleet reader are rethrown as GarageGenError, so callers see the same
        // type as for a faulty description.
        try {
            for (const FleetVehicle& v : readFleet(fleet, path.string())) {
                Json spec = Json::array();
                // Qualities become whole percents, 0.85 giving 85. The order must match the order
                // of the bars in the template. run() checks the range afterwards, as it does for a
                // list written by hand.
                for (const double q : {v.speed, v.acceleration, v.handling, v.braking}) spec.push_back(std::lround(q * 100));
                vehicles.push_back({{"name", v.name},
                                    {"model", "models/vehicles/" + v.file + ".json"},
                                    {"lift", content_json::r2(v.lift())},
                                    {"price", v.price},
                                    {"spec", std::move(spec)}});
            }
        } catch (const VehicleGenError& e) {
            throw GarageGenError(e.what());
        }
        doc_["vehicles"] = std::move(vehicles);
    }

    // Since this does not return, callers go on without a branch of their own, for instance using
    // a pointer right after its null check. A message reads like "garage.json: /vehicles/2/price:
    // expected ...".
    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw GarageGenError(source_ + ": " + (where.empty() ? "/" : where) + ": " + what);
    }
    double number(const Json& j, const char* key, double fallback, const std::string& where) const {
        if (!j.is_object() || !j.contains(key)) return fallback;
        if (!j[key].is_number()) fail(where + "/" + key, "expected a number");
        return j[key].get<double>();
    }
    // Looks only at the object's own components, not at its children, and returns the first of the
    // type. It adds an empty "fields" when there is none, so callers can index it directly.
    static Json* component(Json& object, const std::string& type) {
        if (!object.contains("components")) return nullptr;
        for (Json& c : object["components"])
            if (c.value("type", "") == type) {
                if (!c.contains("fields")) c["fields"] = Json::object();
                return &c;
            }
        return nullptr;
    }
    // Searches depth first, starting with the object itself. The first match wins, and null means
    // the id is nowhere in the tree.
    static Json* byId(Json& object, const std::string& id) {
        if (object.value("id", "") == id) return &object;
        if (object.contains("children"))
            for (Json& child : object["children"])
                if (Json* found = byId(child, id)) return found;
        return nullptr;
    }
    // The downward tilt in degrees that looks from a point `up` above and `across` away back at
    // the focus: 10 across and 5 up give about 26.57.
    double pitch(double across, double up) const { return std::atan2(up, across) * 180 / kPi; }
    // A point `across` metres behind a focus point at `x` (seen along the view yaw), `up` above it.
    Json behind(double x, double across, double up) const {
        // The view direction is (sin yaw, cos yaw) in x and z, and stepping back subtracts it.
        // With yaw 215, x 0, across 10, up 5 and focus height 1.2 the result is about (5.74, 6.2,
        // 8.19).
        const double yaw = viewYaw_ * kPi / 180;
        return vec(x - std::sin(yaw) * across, focusHeight_ + up, -std::cos(yaw) * across);
    }

    // Builds one station at its place in the row. Everything below the root is placed relative to
    // its parent, so only the root's x depends on the index.
    Json station(const Json& v, int index, const std::string& where) const {
        const std::string n = std::to_string(index);
        const double x = spacing_ * index;
        const double lift = number(v, "lift", 1, where);
        Json s = placed(v["name"].get<std::string>(), vec(x, 0, 0));

        // The glow disc is 10.4 wide and the plinth 9.8, which leaves a ring of 0.3 showing around
        // it. The plinth's centre at 0.17 plus half its height of 0.3 gives 0.32, the height of
        // the deck.
        Json glow = placed("Glow", vec(0, 0.03, 0));
        glow["components"] = mesh("cylinder", vec(10.4, 0.06, 10.4), "garage_glow", false);
        Json plinth = placed("Plinth", vec(0, 0.17, 0));
        plinth["components"] = mesh("cylinder", vec(9.8, 0.3, 9.8), "garage_plinth");

        Json top = placed("Top", vec(0, 0.05, 0));
        top["components"] = mesh("cylinder", vec(9, 0.1, 9), "garage_deck");
        Json stripe = placed("Stripe", vec(0, 0.11, 0));
        stripe["components"] = mesh("box", vec(8.6, 0.02, 0.3), "garage_glow", false);
        Json cross = placed("Cross", vec(0, 0.11, 0), vec(0, 90, 0));
        cross["components"] = mesh("box", vec(8.6, 0.02, 0.3), "garage_glow", false);

        Json sound = {{"name", "Sound"},
                      {"components",
                       Json::array({{{"type", "AudioSource"},
                                     {"fields",
                                      {{"clip", "clip:" + v.value("sound", "sounds/engine.wav")},
                                       {"loop", true},
                                       {"playOnAwake", true},
                                       {"volume", 0.2}}}}})}};
        Json body = {{"name", "Body"},
                     {"components",
                      Json::array({{{"type", "ModelRenderer"},
                                    {"fields", {{"model", "model:" + v["model"].get<std::string>()}}}}})}};
        // The model stands on the deck's top, 0.1 above the deck's origin, raised by its lift.
        // With a lift of 1 that is 0.32 + 0.1 + 1 = 1.42 above the station's root.
        Json model = placed("Model", vec(0, 0.1 + lift, 0));
        model["id"] = "gar_model" + n;
        // Models start inactive, vehicle 0 included. The sound and the body are children of this
        // object and so hang on its flag.
        model["active"] = false;
        model["children"] = Json::array({std::move(sound), std::move(body)});

        Json deck = placed("Deck", vec(0, 0.32, 0));
        deck["id"] = "gar_deck" + n;
        deck["components"] = Json::array({turning(0, -360, deckSeconds_, true)});
        // The stripes and the model are children of the deck because the tween sits on the deck
        // and has to carry them round.
        deck["children"] = Json::array({std::move(top), std::move(stripe), std::move(cross), std::move(model)});

        Json focus = placed("FocusPoint", vec(0, focusHeight_, 0), vec(0, viewYaw_, 0));
        focus["id"] = "gar_focus" + n;
        // The orbit starts at the yaw the focus point already has, so switching it on causes no
        // jump. The end is not wrapped: from 215 it runs to 575, a full turn.
        focus["components"] = Json::array({turning(viewYaw_, viewYaw_ + 360, orbitSeconds_, false)});

        // Where the follow camera sits on the focus point at its start: the glide ends there.
        Json view = {{"name", "FocusPointTarget"}, {"id", "gar_view" + n}};
        // x is 0 because the view is a child of a station that already stands at its own x. It
        // uses the same distance, height and yaw as the camera's start in run().
        Json at = behind(0, distance_, height_);
        view["transform"] = {{"position", at}, {"rotation", vec(pitch(distance_, height_), viewYaw_, 0)}};

        s["children"] = Json::array({std::move(glow), std::move(plinth), std::move(deck),
                                     std::move(focus), std::move(view)});
        return s;
    }

    Json doc_;
    std::string source_;
    // These match the fallbacks in run(), which overwrites them before they are used. A changed
    // default has to be changed there as well.
    double spacing_ = 16, deckSeconds_ = 30, orbitSeconds_ = 60, viewYaw_ = 215, focusHeight_ = 1.2;
    double distance_ = 10, height_ = 5;
};

}  // namespace

// The text is indented by one space per level and ends with a newline.
std::string expandGarage(const std::string& descriptionText, const std::string& source) {
    Json doc;
    try {
        doc = Json::parse(descriptionText);
    } catch (const nlohmann::json::parse_error& e) {
        throw GarageGenError(source + ": " + e.what());
    }
    return Expander(std::move(doc), source).run().dump(1) + "\n";
}
