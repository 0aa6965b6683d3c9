#pragma once
// Expands the fleet description (content/vehicles/fleet.json) into every vehicle's files: its
// model (models/vehicles/<file>.json), its tuning (vehicles/<file>.json) and its template
// (prefabs/vehicles/<file>.json, from the description's shared prefab), plus the hookup
// cut-scene's look-alike table for the level generator. A fleet line holds the vehicle's body
// style and proportions, its colours, its price and four qualities (0-100); the tuning is derived
// from the qualities so that a higher bar drives measurably better. Same input, same bytes out.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

class VehicleGenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One fleet line, checked, with the layout every generated file agrees on (metres, the vehicle
// object's local space: +X right, +Y up, +Z forward).
struct FleetVehicle {
    int index = 0;
    std::string name;    // the garage station's and the template root's name
    std::string file;    // base name of the generated files
    std::string prefix;  // of the ids inside its template
    std::string title;   // the tuning's and the model's display name
    std::string style;
    double length = 0, width = 0, cabHeight = 0, wheelRadius = 0, mass = 0;
    std::vector<double> axles;  // wheel z positions, the steered front axle first
    bool allWheelDrive = false;
    std::string paint, accent;
    int price = 0;
    double speed = 0, acceleration = 0, handling = 0, braking = 0;  // 0..1

    // Derived layout.
    double mountY = 0, restLength = 0, sag = 0, wheelY = 0;  // wheelY: wheel centre at rest
    double deckY = 0, cabTop = 0, cabFront = 0, cabRear = 0, topY = 0;
    double hitchY = 0, hitchZ = 0;
    double wheelTrack = 0, wheelWidth = 0;
    double suspensionStiffness = 0;

    double wheelbase() const { return axles.front() - axles.back(); }
    double lift() const { return wheelRadius - wheelY; }  // origin above the ground at rest
    bool smallCamera() const { return length < 6.6; }
};

struct GeneratedFile {
    std::string path;  // relative to the output root
    std::string text;
};

// Reads and checks the fleet; `source` names the file in messages ("<source>: <pointer>: ...").
std::vector<FleetVehicle> readFleet(const nlohmann::ordered_json& doc, const std::string& source);

nlohmann::ordered_json vehicleModel(const FleetVehicle& v);
nlohmann::ordered_json vehicleTuning(const FleetVehicle& v);
// The shared template (ids "veh_...") made this vehicle's.
nlohmann::ordered_json vehicleTemplate(const FleetVehicle& v, const nlohmann::ordered_json& prefab,
                                       const std::string& source);
// The C++ table the level generator's hookup dummies are built from, in garage order.
std::string lookAlikeTable(const std::vector<FleetVehicle>& fleet);

// Every generated file for a fleet description's text.
std::vector<GeneratedFile> expandFleet(const std::string& text, const std::string& source);
