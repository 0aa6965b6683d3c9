#pragma once
// The world generator's inputs, read and checked: the compact world description
// (content/world/world.json) and the level routes (content/levels/routes.json).
// A fault throws WorldGenError "<file>: <json pointer>: <message>".

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace world_gen {

struct WorldGenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct P2 {
    double x = 0, z = 0;
};

// A road or track centre line with its width.
struct Polyline {
    double width = 8;
    std::vector<P2> points;
};

struct Pad {
    P2 at;
    double radius = 0;
};

struct Routes {
    std::vector<Polyline> roads;  // one per level
    std::vector<Pad> pads;
};

struct Hill {
    P2 at;
    double radius = 0, height = 0;  // a negative height is a valley
};

// A model the world may scatter or place, and the collider its scatter wants.
struct ModelInfo {
    std::string model;     // content/models/world/<model>.json
    std::string lodModel;  // empty: none
    std::string collider;  // "", "Box" or "Capsule"
    std::vector<double> size, center;
    std::vector<std::string> materials;  // material files for its slots, to tint per season
};

struct ScatterZone {
    P2 at;
    double radius = 0;
    std::vector<std::pair<std::string, double>> densities;  // model, instances per hectare
};

struct Landmark {
    std::string kind;  // refinery, trailerYard, parkingLot, farm, town
    std::string name;
    P2 at;
    double yaw = 0;
    double radius = 0;  // its flat footprint
};

struct Lake {
    bool present = false;
    P2 at;
    double radius = 0, depth = 0;
};

struct Cliff {
    P2 at;
    double yaw = 0, length = 0, drop = 0, width = 0;  // the drop lies to the right of the edge line
};

struct TerrainSettings {
    double middleRelief = 3, edgeRelief = 40;  // metres of noise amplitude
    double gentleRadius = 380;                 // where the relief starts to rise
    int octaves = 5;
    double frequency = 0.006, persistence = 0.5;
    double lowpass = 48;    // metres: the road bed's smoothing
    double maxGrade = 0.08;  // the road bed's steepest slope
};

struct EnvironmentInfo {
    std::string name, sky;
    std::vector<double> fogColor, ambient, sunColor, sunRotation;
    double fogStart = 150, fogEnd = 700, sunIntensity = 1;
    std::string groundMaterial;
    std::vector<std::string> layers;                          // four ground textures
    std::vector<std::pair<std::string, std::string>> tints;   // material file, colour
    std::string props;                                       // "", "cactus", "snowman", "lantern"
};

struct World {
    unsigned long long seed = 1;
    TerrainSettings terrain;
    std::vector<Hill> hills;
    Polyline paved;                 // the centre lines as curves, sampled every 10 m
    std::vector<Polyline> tracks;
    std::vector<Landmark> landmarks;
    Lake lake;
    std::vector<Cliff> cliffs;
    std::map<std::string, ModelInfo> models;
    std::vector<ScatterZone> scatter;
    std::vector<EnvironmentInfo> environments;
    bool scatterRenderer = true;  // false: one plain object per instance
    int coins = 36;
};

// Throws WorldGenError naming `source` and the JSON pointer of the fault.
Routes readRoutes(const std::string& text, const std::string& source);
// Also refuses landmarks off the map or on a route of `routes`.
World readWorld(const std::string& text, const std::string& source, const Routes& routes);

constexpr double kMapHalf = 512;

// The distance from `p` to the polyline's centre line.
double distanceToLine(const Polyline& line, P2 p);
// The distance from `p` to the nearest edge of any level road (negative on a road).
double distanceToRoads(const Routes& routes, P2 p);

}  // namespace world_gen
