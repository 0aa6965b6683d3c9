// The content check's look at a vehicle template: everything the level controller, the trigger
// router, the cameras and flight reach on the spawned vehicle without looking first.

#include <array>
#include <string>
#include <string_view>

#include "platform/scene/scene_data.h"
#include "tools/content_check/content_checker.h"
#include "tools/content_check/scene_lookup.h"

namespace {

using content_lookup::componentOf;
using content_lookup::fieldOf;

// The router's vehicle parts: bodies the level controller, flight and the stations switch.
// (`positionOfTrailer` and `attachFiller` are filled at first activation; `ObjectToFly` only
// by the winged series' templates.)
constexpr std::array<std::string_view, 14> kBodyFields = {
    "coinEffect", "flycarBody", "chassieBody", "trailerBody", "wings", "arrow", "lightbody",
    "flyCoinEffect", "chassieJoint", "truckKnob", "secondTrailer", "water", "CheckpointEffect", "lapobject"};

struct Required {
    std::string_view component;
    std::string_view field;  // a reference the component needs, or empty
};
constexpr Required kRequired[] = {
    {"Rigidbody", ""},           {"VehicleController", "tuning"}, {"ChaseCameraConfig", ""},
    {"VehicleViewConfig", "driverView"}, {"WingsController", "wings"},
};

bool set(const platform::Value* v) { return v && v->pendingRefIndex() >= 0; }

}  // namespace

void ContentChecker::checkVehicleTemplate(const std::string& file, const std::string& path, const std::string& label,
                                          const std::string& name, const platform::ObjectData& root) {
    ++checks;
    auto problem = [&](const std::string& message) { problems_.push_back({file, path, message}); };
    const std::string what = label + ": vehicle template '" + name + "'";
    if (const platform::ComponentData* router = componentOf(root, "TriggerObject")) {
        for (std::string_view field : kBodyFields)
            if (!set(fieldOf(*router, field)))
                problem(what + ": TriggerObject." + std::string(field) + " is not set");
    }
    for (const Required& r : kRequired) {
        const platform::ComponentData* c = componentOf(root, r.component);
        if (!c)
            problem(what + ": no " + std::string(r.component) + " at its root");
        else if (!r.field.empty() && !set(fieldOf(*c, r.field)))
            problem(what + ": " + std::string(r.component) + "." + std::string(r.field) + " is not set");
    }
}
