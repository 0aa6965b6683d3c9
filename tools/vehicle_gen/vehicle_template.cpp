// A vehicle's template: the shared prefab (ids "veh_..."), its ids given the vehicle's prefix and
// its body-dependent places (collider, coupling, tank lid, arrow, effects, wings, driver's eye)
// moved onto the vehicle's body.
#include <cmath>
#include <cstdio>

#include "tools/expander/json_parts.h"
#include "tools/vehicle_gen/vehicle_gen.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kTemplatePrefix = "veh_";

using content_json::r2;
using content_json::vec;

class Retemplater {
public:
    Retemplater(const FleetVehicle& v, std::string source) : v_(v), source_(std::move(source)) {}

    Json run(Json prefab) {
        rename(prefab);
        prefab["id"] = v_.prefix + "_root";
        prefab["name"] = v_.name;
        const double bottom = v_.deckY - 0.35;
        const double length = v_.length - 0.6;
        fields(component(prefab, "BoxCollider", "root")) = {
            {"size", vec(v_.width - 0.1, v_.topY - bottom, length)}, {"center", vec(0, (v_.topY + bottom) / 2, 0)}};
        fields(component(prefab, "VehicleController", "root"))["tuning"] = "vehicle:vehicles/" + v_.file + ".json";
        fields(component(prefab, "ChaseCameraConfig", "root"))["isSmallTruck"] = v_.smallCamera();

        Json& chassis = byId(prefab, "chassis");
        Json& model = child(chassis, "Model", "chassis");
        fields(component(model, "ModelRenderer", "chassis/Model"))["model"] =
            "model:models/vehicles/" + v_.file + ".json";

        const double w = v_.width / 2;
        place(byId(prefab, "trailer"), 0, v_.hitchY + kKingpinDrop, v_.hitchZ - kKingpinAhead);
        place(byId(prefab, "joint"), 0, v_.hitchY + 0.05, v_.hitchZ + 0.2);
        place(byId(prefab, "knob"), 0, v_.topY - 0.4, -1.0);
        place(byId(prefab, "arrow"), 0, v_.topY + 2.2, 1.0);
        place(byId(prefab, "coinEffect"), 0, v_.topY - 0.2, 0);
        place(byId(prefab, "flyCoinEffect"), 0, v_.topY + 0.8, 0);
        place(byId(prefab, "checkpointEffect"), 0, v_.topY - 0.9, 0);
        place(byId(prefab, "water"), 0, v_.wheelY, 0);
        place(byId(prefab, "lap"), 0, v_.topY + 4.0, 0);
        place(byId(prefab, "driverView"), 0, v_.cabTop - 0.45, (v_.cabFront + v_.cabRear) / 2 + 0.15);

        Json& wings = byId(prefab, "wings");
        place(child(wings, "WingLeft", "wings"), -w, 0, 0);
        place(child(wings, "WingRight", "wings"), w, 0, 0);
        place(byId(prefab, "flameLeft"), -w - 3.0, 0, -0.5);
        place(byId(prefab, "flameRight"), w + 3.0, 0, -0.5);

        Json& fly = byId(prefab, "flyBody");
        place(child(fly, "Fin", "flyBody"), 0, v_.topY + 0.2, v_.axles.back() + 0.3);
        Json& belly = fields(component(child(fly, "Belly", "flyBody"), "MeshFilter", "flyBody/Belly"));
        belly["size"] = vec(v_.width - 0.3, 0.4, length - 0.6);

        Json& lights = byId(prefab, "lightBody");
        place(child(lights, "NavLeft", "lightBody"), -w - 1.3, 0.6, -0.5);
        place(child(lights, "NavRight", "lightBody"), w + 1.3, 0.6, -0.5);
        return prefab;
    }

    // The trailer's coupling point relative to its origin (vehicles/trailer.json's kingpin).
    static constexpr double kKingpinDrop = 1.2, kKingpinAhead = 4.0;

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw VehicleGenError(source_ + ": /prefab: " + what);
    }
    void rename(Json& j) const {
        if (j.is_object()) {
            for (auto& [key, value] : j.items()) {
                if (key == "id" && value.is_string()) {
                    const std::string id = value.get<std::string>();
                    if (id.rfind(kTemplatePrefix, 0) == 0) value = v_.prefix + "_" + id.substr(4);
                } else {
                    rename(value);
                }
            }
        } else if (j.is_array()) {
            for (Json& e : j) rename(e);
        } else if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if (s.rfind(std::string("#") + kTemplatePrefix, 0) == 0) j = "#" + v_.prefix + "_" + s.substr(5);
        }
    }
    static Json* find(Json& o, const std::string& id) {
        if (o.value("id", "") == id) return &o;
        if (o.contains("children"))
            for (Json& c : o["children"])
                if (Json* f = find(c, id)) return f;
        return nullptr;
    }
    Json& byId(Json& root, const std::string& id) const {
        Json* found = find(root, v_.prefix + "_" + id);
        if (!found) fail(std::string("no object with the id \"") + kTemplatePrefix + id + "\"");
        return *found;
    }
    Json& child(Json& o, const std::string& name, const std::string& where) const {
        if (o.contains("children"))
            for (Json& c : o["children"])
                if (c.value("name", "") == name) return c;
        fail(where + " has no child \"" + name + "\"");
    }
    Json& component(Json& o, const std::string& type, const std::string& where) const {
        if (o.contains("components"))
            for (Json& c : o["components"])
                if (c.value("type", "") == type) return c;
        fail(where + " carries no " + type);
    }
    static Json& fields(Json& component) {
        if (!component.contains("fields")) component["fields"] = Json::object();
        return component["fields"];
    }
    static void place(Json& o, double x, double y, double z) { o["transform"]["position"] = vec(x, y, z); }

    const FleetVehicle& v_;
    std::string source_;
};

}  // namespace

Json vehicleTemplate(const FleetVehicle& v, const Json& prefab, const std::string& source) {
    return Retemplater(v, source).run(prefab);
}

std::string lookAlikeTable(const std::vector<FleetVehicle>& fleet) {
    // The trailer model hangs 1.1 m below and 0.4 m behind the trailer's origin, the second
    // trailer 12.5 m behind the first (the shared template's Trailer/Model and SecondTrailer).
    std::string out =
        "// Generated by tools/vehicle_gen from content/vehicles/fleet.json: do not edit.\n"
        "// The fleet in garage order: model, the trailer model's height and distance behind the\n"
        "// truck's origin, the second trailer's, and the origin's height above the ground at rest.\n";
    for (const FleetVehicle& v : fleet) {
        const double y = v.hitchY + Retemplater::kKingpinDrop, z = v.hitchZ - Retemplater::kKingpinAhead;
        char line[200];
        std::snprintf(line, sizeof line, "    {\"vehicles/%s\", %.2f, %.2f, %.2f, %.2f, %.2f},\n", v.file.c_str(),
                      r2(y - 1.1), r2(z - 0.4), r2(y), r2(z - 12.5), r2(v.lift()));
        out += line;
    }
    return out;
}
