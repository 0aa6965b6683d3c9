#include "tools/level_gen/station_events.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace level_gen {

namespace {

constexpr double kDefaultBefore = 22;
// The bay and the tank reach this far either side of the marker along the road.
constexpr double kBayAhead = 6, kBayBehind = 19;

// Every key a kind accepts; anything else is a typo worth refusing.
void onlyKeys(EventSite& site, const std::set<std::string>& own) {
    for (auto it = site.spec.begin(); it != site.spec.end(); ++it)
        if (it.key() != "kind" && it.key() != "leg" && !own.count(it.key()))
            site.fail(site.where + "/" + it.key(), "the " + site.spec["kind"].get<std::string>() +
                                                      " kind has no key '" + it.key() + "'");
}

double numberKey(EventSite& site, const char* key, double fallback) {
    if (!site.spec.contains(key)) return fallback;
    if (!site.spec[key].is_number()) site.fail(site.where + "/" + key, "expected a number");
    return site.spec[key].get<double>();
}

bool boolKey(EventSite& site, const char* key, bool fallback) {
    if (!site.spec.contains(key)) return fallback;
    if (!site.spec[key].is_boolean()) site.fail(site.where + "/" + key, "expected true or false");
    return site.spec[key].get<bool>();
}

double legLength(const EventSite& site) {
    return std::hypot(site.legEnd().x - site.legStart().x, site.legEnd().z - site.legStart().z);
}

// The marker's place: on the road, `before` metres short of the leg's end, with room for the
// whole truck and trailer on the leg.
Pose bayPose(EventSite& site) {
    const double before = numberKey(site, "before", kDefaultBefore);
    const double length = legLength(site);
    if (before < kBayAhead || before > length - kBayBehind)
        site.fail(site.where + "/before",
                  "metres before the leg's end, from " + std::to_string(static_cast<int>(kBayAhead)) + " to " +
                      std::to_string(static_cast<int>(std::max(kBayAhead, length - kBayBehind))) +
                      " on this leg (the truck and trailer need the room)");
    return site.legEnd().moved(-before, 0);
}

Json model(const char* file) {
    return {{"type", "ModelRenderer"}, {"fields", {{"model", std::string("model:models/") + file + ".json"}}}};
}

Json solid(Json size, Json center) {
    return {{"type", "BoxCollider"}, {"fields", {{"size", std::move(size)}, {"center", std::move(center)}}}};
}

// A camera at `eye` looking at `at`, both in the parent's frame (x right, z ahead).
Json lookingCamera(const std::string& name, double ex, double ey, double ez, double ax, double ay, double az) {
    const double dx = ax - ex, dy = ay - ey, dz = az - ez;
    const double yaw = std::atan2(dx, dz) * 180 / kPi;
    const double pitch = -std::atan2(dy, std::hypot(dx, dz)) * 180 / kPi;
    Json cam = object(name, ex, ey, ez, 0);
    cam["transform"]["rotation"] = vec(pitch, yaw, 0);
    cam["components"] = Json::array(
        {{{"type", "Camera"}, {"fields", {{"fieldOfView", 55}, {"nearClip", 0.3}, {"farClip", 900}, {"depth", 1}}}}});
    return cam;
}

struct Bay {
    std::string id;  // the event's id prefix
    Json group;      // at the marker, facing along the road
};

// What both refinery stations share: the bay marking, the hold zone, the marker, the tank, the
// gantry, and the station object with the hose, the fill effect, the pointer and the camera.
Bay refineryBay(EventSite& site, const char* name, const char* zoneTag) {
    const Pose at = bayPose(site);
    Bay bay{site.eventId, object(name, at.x, kGroundY, at.z, at.heading)};
    Json& parts = bay.group["children"];

    Json marking = object("Bay", 0, 0.03, -6.5, 0);
    marking["transform"]["scale"] = vec(1, 1, 1.7);
    marking["components"] = Json::array({model("parking_bay")});
    parts.push_back(std::move(marking));

    // Short and on the marker: the truck stops with its cab in it, and is then put on the marker.
    Json zone = object("Zone", 0, kGroundY, 0, 0);
    zone["tag"] = zoneTag;
    zone["components"] = Json::array({trigger(vec(site.roadWidth - 4, 4, 6), vec(0, 2, 0))});
    parts.push_back(std::move(zone));

    Json marker = object("Marker", 0, kStartY, 0, 0);
    marker["id"] = bay.id + "_marker";
    parts.push_back(std::move(marker));

    // Beside the road on the right, its outlet pipe towards the gantry.
    const double tankX = site.roadWidth / 2 + 16;
    Json tank = object("Tank", tankX, kGroundY, -6, 180);
    tank["components"] = Json::array({model("refinery_tank"), solid(vec(15, 12, 15), vec(0, 6, 0))});
    parts.push_back(std::move(tank));

    Json gantry = object("Gantry", site.roadWidth / 2 + 2, kGroundY, -1, 0);
    gantry["components"] = Json::array({model("refinery_gantry"), solid(vec(0.8, 6.2, 0.8), vec(0, 3.1, 0))});
    parts.push_back(std::move(gantry));

    // Over the tank lid of a truck held on the marker (the lid rides 1 m behind its origin).
    Json arm = object("Arm", 0, 5.7, -1, 0);
    arm["id"] = bay.id + "_arm";
    arm["active"] = false;
    arm["components"] = Json::array(
        {{{"type", "Animator"}, {"fields", {{"controller", "animator:animations/refinery_hose.json"}}}}});
    Json hose = object("Hose", 0, 0, 0, 0);
    hose["components"] = Json::array({model("refinery_hose")});
    arm["children"] = Json::array({std::move(hose)});

    Json effect = object("Effect", 0, 3.5, -1, 0);
    effect["id"] = bay.id + "_effect";
    effect["active"] = false;
    effect["transform"]["rotation"] = vec(-90, 0, 0);
    effect["components"] = Json::array({{{"type", "ParticleSystem"},
                                         {"fields",
                                          {{"emissionRate", 45},
                                           {"startSpeed", 2.5},
                                           {"startSize", 0.3},
                                           {"startLifetime", 0.9},
                                           {"coneAngle", 35},
                                           {"gravityModifier", 0.6},
                                           {"startColor", "#E0A030"},
                                           {"randomSeed", 7}}}},
                                        {{"type", "ParticleRenderer"}}});

    Json arrow = object("Arrow", 0, 6.9, -1, 0);
    arrow["id"] = bay.id + "_arrow";
    arrow["active"] = false;
    arrow["components"] = Json::array(
        {model("station_pointer"),
         {{"type", "RotationTween"},
          {"fields", {{"from", vec(0, 0, 0)}, {"to", vec(0, 360, 0)}, {"duration", 2}, {"style", "Loop"}}}}});

    // From the left and ahead: the truck, the hose over it and the tank behind.
    Json camera = lookingCamera("Camera", -12, 6.5, 10, 3, 2.5, -5);
    camera["id"] = bay.id + "_camera";
    camera["active"] = false;

    Json station = object("Station", 0, 0, 0, 0);
    station["id"] = bay.id + "_station";
    station["children"] = Json::array({std::move(arm), std::move(effect), std::move(arrow), std::move(camera)});
    parts.push_back(std::move(station));
    return bay;
}

// The station's own fields; the HUD's (fillingbutton, fillingImage, canvasControll, Image) are
// the scene's override.
Json sharedFields(const Bay& bay) {
    return {{"position", "#" + bay.id + "_marker"},
            {"animatedObject", "#" + bay.id + "_arm"},
            {"camera", "#" + bay.id + "_camera"},
            {"effect", "#" + bay.id + "_effect"},
            {"arrow", "#" + bay.id + "_arrow"}};
}

Json& stationOf(Bay& bay) { return bay.group["children"].back(); }

}  // namespace

void buildRefinery(EventSite& site) {
    onlyKeys(site, {"before", "completeLevel"});
    const bool complete = boolKey(site, "completeLevel", true);
    Bay bay = refineryBay(site, "Refinery", "Park");
    Json fields = sharedFields(bay);
    fields["isOilRefinery"] = false;
    fields["isCompleteLevel"] = complete;
    stationOf(bay)["components"] = Json::array({{{"type", "OilRefainery"}, {"fields", std::move(fields)}}});
    site.objects.push_back(std::move(bay.group));
}

void buildParkRefinery(EventSite& site) {
    onlyKeys(site, {"before", "completeLevel"});
    const bool complete = boolKey(site, "completeLevel", true);
    Bay bay = refineryBay(site, "ParkRefinery", "FuelPark");
    // The gantry's status lamp: amber while the hose goes on, green while it pumps.
    Json& station = stationOf(bay);
    const double postX = site.roadWidth / 2 + 2;
    Json waiting = object("LampWaiting", postX, 6.5, -1, 0);
    waiting["id"] = bay.id + "_lampWaiting";
    waiting["active"] = false;
    waiting["components"] = mesh("sphere", vec(0.7, 0.7, 0.7), "hazard_light");
    Json pumping = object("LampPumping", postX, 6.5, -1, 0);
    pumping["id"] = bay.id + "_lampPumping";
    pumping["active"] = false;
    pumping["components"] = mesh("sphere", vec(0.7, 0.7, 0.7), "arrow");
    station["children"].push_back(std::move(waiting));
    station["children"].push_back(std::move(pumping));

    Json fields = sharedFields(bay);
    fields["oldmesh"] = "#" + bay.id + "_lampWaiting";
    fields["newmesh"] = "#" + bay.id + "_lampPumping";
    fields["isCompleteLevel"] = complete;
    fields["isChangeMesh"] = true;
    fields["isAnimateObject"] = true;
    fields["isPatrollevel"] = true;
    station["components"] = Json::array({{{"type", "OilParkRefainery"}, {"fields", std::move(fields)}}});
    site.objects.push_back(std::move(bay.group));
}

}  // namespace level_gen
