#include "tools/level_gen/station_events.h"

#include <algorithm>
#include <cmath>

namespace level_gen {

namespace {

constexpr double kDefaultBefore = 22;
// The bay and the tank reach this far either side of the marker along the road.
constexpr double kBayAhead = 6, kBayBehind = 19;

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

// ---- hookup

// The look-alikes of the vehicle templates, in garage order: the body's model, where its
// trailer and second trailer ride (truck's frame), and how high its origin rides above the
// ground at rest; kRideDrop puts the standing trailer's origin below the start markers' height.
struct LookAlike {
    const char* model;
    double trailerY, trailerZ, secondY, secondZ, ride;
};
constexpr LookAlike kLookAlikes[] = {
#include "tools/level_gen/look_alikes.inc"
};
constexpr double kRideDrop = -0.22;
// The siding the trailer stands on: right of the road, the truck's origin this far out.
constexpr double kSidingX = 9;

Json trailerModel(const std::string& name, double y, double z) {
    Json t = object(name, 0, y + kRideDrop, z, 0);
    t["components"] = Json::array({model("trailer")});
    return t;
}

// One dummy: [0] the truck (with its first trailer, for a second hookup) reversing onto the
// standing trailer, [1] the second trailer's camera target, [2] the standing trailer. The two
// camera targets face back along the road, so the follow camera, which keeps behind its target,
// looks from ahead of the truck back at the trailer; what they carry is turned round again.
Json dummy(const std::string& id, int v, bool second) {
    const LookAlike& look = kLookAlikes[v];
    Json d = object("Dummy" + std::to_string(v), kSidingX, kStartY, 0, 0);
    d["id"] = id + "_dummy" + std::to_string(v);
    d["active"] = false;  // the handler shows the one of the chosen vehicle
    Json hookup = object("Hookup", 0, 0, 0, 180);
    hookup["active"] = false;
    hookup["components"] = Json::array(
        {{{"type", "Animator"}, {"fields", {{"controller", "animator:animations/truck_hookup.json"}}}}});
    Json body = object("Body", 0, look.ride - kStartY, 0, 180);
    body["components"] = Json::array({model(look.model)});
    hookup["children"] = Json::array({std::move(body)});
    if (second) {
        Json towed = object("Trailer", 0, look.trailerY + look.ride - kStartY, -look.trailerZ, 180);
        towed["components"] = Json::array({model("trailer")});
        hookup["children"].push_back(std::move(towed));
    }
    Json target = object("SecondTarget", 0, look.secondY, look.secondZ + 6, 180);
    // The trailer waiting to be hooked stands on its own wheels, at the first trailer's ride
    // height wherever along the siding it waits (secondY is where it rides when towed).
    Json standing = trailerModel("StandingTrailer", look.trailerY, second ? look.secondZ : look.trailerZ);
    d["children"] = Json::array({std::move(hookup), std::move(target), std::move(standing)});
    return d;
}

Json* componentOf(Json& o, const char* type) {
    if (!o.contains("components")) return nullptr;
    for (Json& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// The first hookup the level lists: its group and its handler's fields.
Json* firstHookup(EventSite& site) {
    for (Json& o : site.objects) {
        if (o["name"] != "Hookup" || !o.contains("children")) continue;
        for (Json& c : o["children"])
            if (Json* h = componentOf(c, "TruckAttachHandler"))
                if (!h->at("fields").at("isSecondTruck").get<bool>()) return &c;
    }
    return nullptr;
}

// ---- parking

Json pathPoint(const std::string& id, int n, double x, double z) {
    Json p = object("P" + std::to_string(n), x, 0, z, 0);
    p["id"] = id + "_p" + std::to_string(n);
    return p;
}

Json limb(const char* name, double x, double y, const char* file) {
    Json l = object(name, x, y, 0, 0);
    l["components"] = Json::array({model(file)});
    return l;
}

}  // namespace

void buildHookup(EventSite& site) {
    allowKeys(site, {"before", "second"});
    const bool second = boolKey(site, "second", false);
    const size_t legs = site.legEnds.size() - 1;
    if (static_cast<size_t>(site.leg) + 1 >= legs)
        site.fail(site.where + "/leg", "a hookup stands in for a checkpoint: a leg from 0 to " +
                                           std::to_string(static_cast<int>(legs) - 2) + ", not the finish's");
    Json* first = second ? firstHookup(site) : nullptr;
    if (second && !first) site.fail(site.where + "/second", "a second hookup needs a first one listed before it");
    const Pose at = bayPose(site);
    const std::string id = site.eventId;
    Json group = object(second ? "SecondHookup" : "Hookup", at.x, kGroundY, at.z, at.heading);
    group["id"] = id + "_group";
    if (second) group["active"] = false;  // the first hookup shows it once it is under way
    Json& parts = group["children"];

    // From behind the standing trailer to ahead of where the look-alike starts reversing.
    Json siding = object("Siding", kSidingX, kGroundY + 0.021, -2, 0);
    siding["components"] = mesh("box", vec(7, 0.04, 44), "road");
    parts.push_back(std::move(siding));

    Json zone = object("Zone", 0, kGroundY, 0, 0);
    zone["id"] = id + "_zone";
    zone["tag"] = "Attach";
    zone["components"] = Json::array({trigger(vec(site.roadWidth - 2, 4, 8), vec(0, 2, 0))});
    parts.push_back(std::move(zone));

    // The chain's checkpoint here has no volume: the hookup itself moves the chain on.
    Json cp = object("Checkpoint", 0, kStartY, 0, 180);
    cp["id"] = id + "_cp";
    cp["active"] = false;
    Json ring = object("Ring", 0, kGroundY - kStartY, 0, 0);
    ring["components"] = Json::array(
        {{{"type", "ModelRenderer"},
          {"fields", {{"model", "model:models/checkpoint_ring.json"}, {"castShadows", false}}}}});
    cp["components"] = Json::array({{{"type", "Checkpoint"}}});
    // Its bonus, as every checkpoint's, met just before it.
    Json bonus = object("Bonus", 0, kGroundY - kStartY, 3, 0);
    bonus["tag"] = "CheckPoint";
    bonus["components"] = Json::array({trigger(vec(site.roadWidth, 6, 2), vec(0, 3, 0))});
    cp["children"] = Json::array({std::move(bonus), std::move(ring)});
    parts.push_back(std::move(cp));
    for (Json& c : site.levelComponents)
        if (c["type"] == "CheckpointController")
            c["fields"]["CheckpointsList"][static_cast<size_t>(site.leg)] = "#" + id + "_cp:Checkpoint";

    Json marker = object("TruckPosition", kSidingX, kStartY, 0, 0);
    marker["id"] = id + "_truck";
    parts.push_back(std::move(marker));

    Json dummies = object("Dummies", 0, 0, 0, 0);
    Json list = Json::array();
    for (int v = 0; v < static_cast<int>(std::size(kLookAlikes)); ++v) {
        dummies["children"].push_back(dummy(id, v, second));
        list.push_back("#" + id + "_dummy" + std::to_string(v));
    }

    // Set behind the trailer's spot; the handler gives it the reversing truck to follow.
    Json camera = object("Camera", kSidingX - 6, 7, -24, 0);
    camera["id"] = id + "_camera";
    camera["active"] = false;
    camera["components"] = Json::array(
        {{{"type", "Camera"}, {"fields", {{"fieldOfView", 55}, {"nearClip", 0.3}, {"farClip", 900}, {"depth", 1}}}},
         {{"type", "SmoothFollowController"},
          {"fields", {{"distance", 16}, {"height", 7}, {"heightRatio", 0.05}, {"rotationDamping", 2}, {"heightDamping", 2}}}}});

    // Its cut-scene parts are its children: a handler switched off takes them along.
    Json handler = object("Handler", 0, 0, 0, 0);
    handler["id"] = id + "_handler";
    handler["children"] = Json::array({std::move(dummies), std::move(camera)});
    Json fields = {{"DummiesTruck", std::move(list)},
                   {"camera", "#" + id + "_camera"},
                   {"truckPosition", "#" + id + "_truck"},
                   {"isSecondTruck", second}};
    if (second) {
        // Leaving the first handler enabled would run its cut-scene again: this one hides it.
        fields["showArrows"] = "#" + id + "_truck";
        fields["hideArrows"] = "#" + first->at("id").get<std::string>();
        Json& firstFields = (*componentOf(*first, "TruckAttachHandler"))["fields"];
        firstFields["showArrows"] = "#" + id + "_group";
    } else {
        fields["hideArrows"] = "#" + id + "_zone";
    }
    handler["components"] = Json::array({{{"type", "TruckAttachHandler"}, {"fields", std::move(fields)}}});
    parts.push_back(std::move(handler));
    site.objects.push_back(std::move(group));
}

void buildParking(EventSite& site) {
    allowKeys(site, {"before"});
    const Pose at = bayPose(site);
    const std::string id = site.eventId;
    Json group = object("Parking", at.x, kGroundY, at.z, at.heading);
    Json& parts = group["children"];

    Json lines = object("Lines", 0, 0.03, -6.5, 0);
    lines["transform"]["scale"] = vec(1, 1, 1.7);
    lines["components"] = Json::array({model("parking_bay")});
    parts.push_back(std::move(lines));

    // The bay: its trigger, its marking (hidden for the scan) and, first, the scan's light.
    Json bay = object("Bay", 0, 0.07, -6.5, 0);
    bay["id"] = id + "_bay";
    Json bayParts = mesh("box", vec(4.4, 0.02, 22), "bay_target");
    bayParts.push_back(trigger(vec(4.4, 4, 22), vec(0, 2, 0)));
    bayParts.push_back({{"type", "TriggerParking"},
                        {"fields",
                         {{"playerPosition", "#" + id + "_marker"},
                          {"securityGuard", "#" + id + "_guard"},
                          {"gate", "#" + id + "_gate"}}}});
    bay["components"] = std::move(bayParts);
    Json beam = object("ScanLight", 0, 2.2, 0, 0);
    beam["active"] = false;
    beam["components"] = mesh("box", vec(4.6, 4.4, 23), "scan_beam");
    beam["components"][1]["fields"]["castShadows"] = false;
    bay["children"] = Json::array({std::move(beam)});
    parts.push_back(std::move(bay));

    Json marker = object("Marker", 0, kStartY, 0, 0);
    marker["id"] = id + "_marker";
    parts.push_back(std::move(marker));

    // Round the held truck and trailer: down the right, a look at the rear, up the left.
    const double side = 3.4;
    const double pts[][2] = {{side, 5}, {side, -19}, {0, -22}, {-side, -19}, {-side, 5}, {0, 7}};
    constexpr int kRear = 2;
    Json path = object("GuardPath", 0, 0, 0, 0);
    Json refs = Json::array();
    for (int n = 0; n < 6; ++n) {
        path["children"].push_back(pathPoint(id, n, pts[n][0], pts[n][1]));
        refs.push_back("#" + id + "_p" + std::to_string(n));
    }
    path["id"] = id + "_path";
    path["components"] = Json::array({{{"type", "SplinePath"}, {"fields", {{"points", std::move(refs)}}}}});
    parts.push_back(std::move(path));

    const std::string bayOps = "#" + id + "_bay:TriggerParking";
    Json guard = object("Guard", pts[0][0], kGroundY, pts[0][1], 180);
    guard["id"] = id + "_guard";
    guard["components"] = Json::array(
        {model("security_guard"),
         {{"type", "Animator"}, {"fields", {{"controller", "animator:animations/guard.json"}}}},
         {{"type", "PathFollower"},
          {"enabled", false},
          {"fields",
           {{"path", "#" + id + "_path:SplinePath"},
            {"speed", 4.5},
            {"loop", false},
            {"orientToPath", true},
            {"events",
             Json::array({{{"point", kRear}, {"onReached", Json::array({{{"target", bayOps}, {"op", "Pause"}, {"arg", 2}}})}},
                          {{"point", 5},
                           {"onReached", Json::array({{{"target", bayOps}, {"op", "FinishSecurityScan"}}})}}})}}}}});
    guard["children"] = Json::array({limb("LegLeft", -0.12, 0.9, "guard_limb"), limb("LegRight", 0.12, 0.9, "guard_limb"),
                                     limb("ArmLeft", -0.36, 1.55, "guard_limb"),
                                     limb("ArmRight", 0.36, 1.55, "guard_scanner_arm")});
    parts.push_back(std::move(guard));

    // Across the road ahead of the bay, hinged on the left edge.
    Json gate = object("Gate", -site.roadWidth / 2 + 0.2, kGroundY, 9, 0);
    gate["id"] = id + "_gate";
    gate["components"] = Json::array(
        {model("gate_post"), {{"type", "Animator"}, {"fields", {{"controller", "animator:animations/bay_gate.json"}}}}});
    Json boom = object("Boom", 0, 1.2, 0, 0);
    boom["components"] = Json::array({model("gate_boom")});
    Json lamp = object("Lamp", 0, 0.3, 0, 0);
    lamp["active"] = false;
    lamp["components"] = mesh("sphere", vec(0.3, 0.3, 0.3), "hazard_light");
    boom["children"] = Json::array({std::move(lamp)});
    gate["children"] = Json::array({std::move(boom)});
    parts.push_back(std::move(gate));
    site.objects.push_back(std::move(group));
}

void buildRefinery(EventSite& site) {
    allowKeys(site, {"before", "completeLevel"});
    const bool complete = boolKey(site, "completeLevel", true);
    Bay bay = refineryBay(site, "Refinery", "Park");
    Json fields = sharedFields(bay);
    fields["isOilRefinery"] = false;
    fields["isCompleteLevel"] = complete;
    stationOf(bay)["components"] = Json::array({{{"type", "OilRefainery"}, {"fields", std::move(fields)}}});
    site.objects.push_back(std::move(bay.group));
}

void buildParkRefinery(EventSite& site) {
    allowKeys(site, {"before", "completeLevel"});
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
