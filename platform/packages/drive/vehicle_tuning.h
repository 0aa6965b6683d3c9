#pragma once
// VehicleTuning: everything that makes one vehicle drive the way it does, read from a data file
// below content/vehicles (asset kind "vehicle", e.g. "vehicle:vehicles/tanker_truck.json"). A file is
// checked completely when it is read: an unknown key, a value of the wrong type or an
// impossible value is a SceneError naming the file and the JSON path.
//
// Units: metres, kilograms, newtons, seconds, rpm, degrees; positions are in the vehicle
// object's local space (+X right, +Y up, +Z forward).

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/core/vec2.h"
#include "platform/core/vec3.h"

namespace platform {

class ContentFiles;
class JsonNode;

struct SuspensionTuning {
    float restLength = 0.3f;          // suspension length at rest, from the mount to the wheel centre
    float maxTravel = 0.2f;           // how far the wheel may move either way from rest
    float stiffness = 100000.0f;      // spring rate per wheel, N/m
    float compressionDamping = 8000;  // N·s/m while the spring shortens
    float reboundDamping = 12000;     // N·s/m while it extends
    float frictionSlip = 1.2f;        // grip: the tyre force limit over the wheel load
    float rollInfluence = 0.2f;       // 0..1: how much of the side force acts at the contact height
};

struct WheelTuning {
    Vec3 position;  // suspension mount
    float radius = 0.5f;
    bool steer = false;
    bool drive = false;
    bool handbrake = false;
    SuspensionTuning suspension;
};

struct EngineTuning {
    float idleRpm = 700;
    float maxRpm = 2600;
    float launchRpm = 1200;  // the engine's speed while the clutch slips at a standing start
    std::vector<Vec2> torqueCurve;  // (rpm, N·m), rpm increasing
    float engineBrakeTorque = 200;  // N·m at the flywheel with the throttle closed
    float efficiency = 0.9f;        // flywheel to wheel
    float rpmRate = 4000;           // rpm per second the reported engine speed may move
};

struct GearboxTuning {
    std::vector<float> ratios;  // forward gears, first to top
    float reverseRatio = 4.0f;
    float finalDrive = 4.0f;
    float upShiftRpm = 2200;
    float downShiftRpm = 1100;
    float shiftTime = 0.25f;  // seconds without drive while a gear changes
    float reverseSpeedKmh = 20;  // the reverse gear gives no drive beyond this
};

struct SteeringTuning {
    float maxAngle = 35;           // at a standstill
    float highSpeedAngle = 8;      // at fadeSpeedKmh and above
    float fadeSpeedKmh = 90;
    float rate = 90;               // degrees per second the wheels turn towards the input
};

struct EngineSoundTuning {
    float minPitch = 0.6f;
    float maxPitch = 1.8f;
    float idleVolume = 0.35f;
    float fullVolume = 1.0f;
};

// The plain data, copyable and safe to build on a loader thread.
struct VehicleParams {
    std::string file;  // where it was read from, for messages
    std::string name;
    float mass = 1000;
    Vec3 centerOfMass;  // local; low and central keeps a tall vehicle upright
    std::vector<WheelTuning> wheels;

    bool hasEngine = false;  // a trailer has none
    EngineTuning engine;
    GearboxTuning gearbox;
    SteeringTuning steering;
    EngineSoundTuning sound;

    float brakeForce = 30000;      // all wheels together, N
    float handbrakeForce = 20000;  // the handbrake wheels together, N
    float rollingResistance = 0.01f;  // of the weight
    float dragArea = 4.0f;            // drag coefficient times frontal area, m²
    float antiRoll = 60000;           // N/m between the two wheels of each axle

    float nitrousForce = 0;       // extra drive force while boosting, N
    float nitrousDrainRate = 20;  // nitrous units (0–100) per second of boost

    bool hasHitch = false;  // a tractor: where a trailer couples, local
    Vec3 hitch;
    bool hasKingpin = false;  // a trailer: its coupling point, local
    Vec3 kingpin;

    int drivenWheelCount() const;
};

// The loaded asset scene fields refer to (main thread only, like every Object).
class VehicleTuning final : public Object, public VehicleParams {
public:
    static void describe(TypeBuilder<VehicleTuning>& t);

    VehicleTuning() = default;
    explicit VehicleTuning(VehicleParams params) : VehicleParams(std::move(params)) {}
};

// Reads and checks a tuning document; `file` names it in messages. Throws SceneError.
VehicleParams parseVehicleTuning(const JsonNode& root, const std::string& file);

// The tuning at `path` below the content folder, read once per content folder and kept for the
// life of the process. Throws SceneError.
VehicleTuning* loadVehicleTuning(ContentFiles& files, const std::string& path);

// The "vehicle" asset kind for scene fields of type VehicleTuning.
void registerVehicleAssetKind();

}  // namespace platform
