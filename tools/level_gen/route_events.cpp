#include "tools/level_gen/route_events.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace level_gen {

namespace {

// The leg an event stands on, walked from its start along its heading.
struct Leg {
    Pose from;
    double length = 0;
    // `ahead` metres into the leg and `right` metres to the right of its centre line.
    Pose at(double ahead, double right = 0) const { return from.moved(ahead, right); }
};

Leg legOf(const EventSite& site, int leg) {
    Pose a = site.legEnds[static_cast<size_t>(leg)];
    const Pose& b = site.legEnds[static_cast<size_t>(leg) + 1];
    a.heading = b.heading;  // the start pose still faces along the leg before
    return {a, std::hypot(b.x - a.x, b.z - a.z)};
}

// Every key but "kind", "leg" and the kind's own is refused: a misspelt key would be ignored.
void allowKeys(EventSite& site, std::initializer_list<const char*> own) {
    for (auto it = site.spec.begin(); it != site.spec.end(); ++it) {
        const std::string& key = it.key();
        if (key == "kind" || key == "leg") continue;
        if (std::find_if(own.begin(), own.end(), [&](const char* k) { return key == k; }) != own.end())
            continue;
        std::string known;
        for (const char* k : own) known += std::string(known.empty() ? "" : ", ") + "\"" + k + "\"";
        site.fail(site.where + "/" + key,
                  "not a key of the kind \"" + site.spec["kind"].get<std::string>() + "\" (its keys: " +
                      (known.empty() ? "none" : known) + ")");
    }
}

std::string shown(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

double number(EventSite& site, const char* key, double fallback, double lo, double hi) {
    if (!site.spec.contains(key)) return fallback;
    const Json& v = site.spec[key];
    if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
        site.fail(site.where + "/" + key, "a number from " + shown(lo) + " to " + shown(hi));
    return v.get<double>();
}

// Metres into a leg: far enough from both ends that the event's objects stay on that leg.
void requireLength(EventSite& site, const Leg& leg, double metres) {
    if (leg.length < metres)
        site.fail(site.where + "/leg", "leg " + std::to_string(site.leg) + " is too short (" +
                                          std::to_string(static_cast<int>(leg.length)) + " m) for a " +
                                          site.spec["kind"].get<std::string>() + " event");
}

double along(EventSite& site, const char* key, double fallback, const Leg& leg, double before,
             double after) {
    requireLength(site, leg, before + after + 1);
    // Without the key the event goes to its usual place, or as near to it as the leg allows.
    if (!site.spec.contains(key)) return std::clamp(fallback, before, leg.length - after);
    const Json& v = site.spec[key];
    if (!v.is_number() || v.get<double>() < before || v.get<double>() > leg.length - after)
        site.fail(site.where + "/" + key, "metres into the leg, from " + shown(before) + " to " +
                                              shown(std::floor(leg.length - after)));
    return v.get<double>();
}

std::string idRef(const std::string& id, const char* type = nullptr) {
    return "#" + id + (type ? std::string(":") + type : std::string());
}

Json at(const std::string& name, const Pose& p, double y) { return objectAt(name, p, y); }

// A grey-box part in its parent's frame.
Json part(const std::string& name, double x, double y, double z, const char* primitive, Json size,
          const char* material) {
    Json o = object(name, x, y, z, 0);
    o["components"] = mesh(primitive, std::move(size), material);
    return o;
}

Json rotated(Json o, double pitch, double yaw, double roll) {
    o["transform"]["rotation"] = vec(pitch, yaw, roll);
    return o;
}

// A standing figure, 1.8 m tall, its feet at its origin.
Json figure(const std::string& name, const Pose& p, const char* shirt) {
    Json o = at(name, p, kGroundY);
    o["children"] = Json::array({part("Legs", 0, 0.45, 0, "box", vec(0.4, 0.9, 0.25), "chassis"),
                                 part("Body", 0, 1.2, 0, "roundedBox", vec(0.55, 0.65, 0.3), shirt),
                                 part("Head", 0, 1.68, 0, "sphere", vec(0.3, 0.32, 0.3), "skin")});
    return o;
}

Json trigger(const Json& size) { return level_gen::trigger(size, vec(0, size[1].get<double>() / 2, 0)); }

// UI pieces of a level's own canvas.
Json rect(Json anchorMin, Json anchorMax, Json sizeDelta) {
    return {{"type", "RectTransform"},
            {"fields",
             {{"anchorMin", std::move(anchorMin)},
              {"anchorMax", std::move(anchorMax)},
              {"sizeDelta", std::move(sizeDelta)}}}};
}
Json canvas(const std::string& name, int sortingOrder) {
    Json o;
    o["name"] = name;
    o["components"] = Json::array(
        {{{"type", "Canvas"}, {"fields", {{"sortingOrder", sortingOrder}, {"matchWidthOrHeight", 1}}}},
         rect({0, 0}, {1, 1}, {0, 0})});
    o["children"] = Json::array();
    return o;
}
Json uiText(const std::string& name, const std::string& text, int fontSize, const char* alignment,
            Json anchor, double x, double y, double w, double h) {
    Json o;
    o["name"] = name;
    o["transform"] = {{"position", vec(x, y, 0)}};
    o["components"] = Json::array(
        {rect(anchor, anchor, {w, h}),
         {{"type", "Text"},
          {"fields",
           {{"text", text},
            {"fontSize", fontSize},
            {"alignment", alignment},
            {"color", "#FFFFFF"},
            {"raycastTarget", false}}}}});
    return o;
}
Json screenFade(const std::string& name, const std::string& id, const char* colour) {
    Json o;
    o["id"] = id;
    o["name"] = name;
    o["active"] = false;
    o["components"] =
        Json::array({rect({0, 0}, {1, 1}, {0, 0}),
                     {{"type", "Image"}, {"fields", {{"color", colour}, {"raycastTarget", false}}}}});
    return o;
}

// A hold zone on the road: its child 0 is the marker the zone hides while the truck is inside.
Json holdZone(const std::string& name, const std::string& id, const Pose& p, double width,
              Json component) {
    Json zone = at(name, p, kGroundY);
    zone["id"] = id;
    zone["components"] = Json::array({trigger(vec(width - 2, 6, 10)), std::move(component)});
    Json marker = object("Marker", 0, 0, 0, 0);
    marker["children"] =
        Json::array({part("Pad", 0, 0.035, 0, "box", vec(width - 2, 0.05, 10), "passenger_zone"),
                     part("PostLeft", -(width / 2 - 0.5), 1.5, 0, "cylinder", vec(0.2, 3, 0.2), "passenger_zone"),
                     part("PostRight", width / 2 - 0.5, 1.5, 0, "cylinder", vec(0.2, 3, 0.2), "passenger_zone"),
                     part("Banner", 0, 3.2, 0, "box", vec(width - 1, 0.5, 0.1), "passenger_zone")});
    zone["children"] = Json::array({std::move(marker)});
    return zone;
}

// A running figure: its arms hang from the shoulders so an animator can swing them.
Json runner(const std::string& name, const Pose& p, const char* shirt) {
    Json o = figure(name, p, shirt);
    for (int side = -1; side <= 1; side += 2) {
        Json arm = object(side < 0 ? "ArmLeft" : "ArmRight", side * 0.35, 1.48, 0, 0);
        arm["children"] = Json::array({part("Sleeve", 0, -0.32, 0, "box", vec(0.14, 0.64, 0.14), shirt)});
        o["children"].push_back(std::move(arm));
    }
    return o;
}

// A kinematic body and a solid box, so the trigger volumes notice the figure walking in.
Json bodyParts(Json navAgent) {
    return Json::array(
        {std::move(navAgent),
         {{"type", "BoxCollider"}, {"fields", {{"size", vec(0.7, 1.8, 0.5)}, {"center", vec(0, 0.9, 0)}}}},
         {{"type", "Rigidbody"}, {"fields", {{"mass", 80}, {"isKinematic", true}, {"useGravity", false}}}}});
}

// An arrow on a post: `pointer` turns the arrow (the object beside the post, not the post).
void pointerOnPost(EventSite& site, const std::string& name, const Pose& post, Json pointer) {
    Json sign = at(name + "Post", post, kGroundY);
    sign["children"] = Json::array({part("Post", 0, 1.6, 0, "box", vec(0.15, 3.2, 0.15), "chassis")});
    site.objects.push_back(std::move(sign));
    Json arrow = at(name, post, 3.8);
    arrow["components"] = Json::array({std::move(pointer)});
    arrow["children"] = Json::array({part("Shaft", 0, 0, -0.3, "box", vec(0.3, 0.3, 1.6), "arrow"),
                                     rotated(part("Head", 0, 0, 0.9, "cone", vec(0.9, 0.8, 0.9), "arrow"), 90, 0, 0)});
    site.objects.push_back(std::move(arrow));
}

}  // namespace

void buildLandslide(EventSite& site) {
    allowKeys(site, {"at", "rocks"});
    const Leg leg = legOf(site, site.leg);
    const double w = site.roadWidth;
    const double warnAt = along(site, "at", 15, leg, 5, 40);
    const int rocks = static_cast<int>(number(site, "rocks", 6, 2, 12));
    const std::string stonesId = site.eventId + "_stones";

    // The warning sign stands at the right edge, where the volume spans the road.
    Json warning = at("LandslideWarning", leg.at(warnAt), kGroundY);
    warning["id"] = site.eventId + "_warning";
    warning["components"] = Json::array({trigger(vec(w, 6, 3)), {{"type", "LandSlidingWarning"}}});
    Json sign = object("Sign", w / 2 + 1.5, 0, 0, 0);
    sign["children"] =
        Json::array({part("Post", 0, 1.3, 0, "box", vec(0.15, 2.6, 0.15), "chassis"),
                     rotated(part("Panel", 0, 3.0, 0, "box", vec(1.3, 1.3, 0.08), "warning_sign"), 0, 0, 45),
                     rotated(part("Mark", 0, 3.0, -0.05, "box", vec(0.2, 0.7, 0.02), "chassis"), 0, 0, 0)});
    warning["children"] = Json::array({std::move(sign)});
    site.objects.push_back(std::move(warning));

    // The rockfall: a cliff to the right of the road; its rocks are hidden until the truck drives
    // under them, then they fall onto the road ahead.
    const double fallAt = warnAt + 25;
    Json fall = at("Rockfall", leg.at(fallAt), kGroundY);
    fall["id"] = site.eventId + "_rockfall";
    fall["components"] = Json::array({trigger(vec(w, 6, 4)), {{"type", "TriggerRock"}, {"fields", {{"stones", idRef(stonesId)}}}}});
    Json cliff = part("Cliff", w / 2 + 7, 5, 8, "box", vec(10, 10, 30), "cliff");
    Json stones = object("Stones", 0, 0, 0, 0);
    stones["id"] = stonesId;
    stones["active"] = false;
    stones["children"] = Json::array();
    for (int k = 0; k < rocks; ++k) {
        // Spread over the right half of the road, 4 to 15 m ahead, high enough to be seen falling.
        const double ahead = 4 + 11.0 * k / std::max(1, rocks - 1);
        const double right = (k % 3) * (w / 6) + 0.5;
        Json rock = object("Rock" + std::to_string(k + 1), right, 9 + (k % 2) * 2.5, ahead, 37.0 * k);
        rock["components"] = Json::array(
            {{{"type", "ModelRenderer"}, {"fields", {{"model", "model:models/rock.json"}}}},
             {{"type", "SphereCollider"}, {"fields", {{"radius", 1.0}, {"center", vec(0, 0.6, 0)}}}},
             {{"type", "Rigidbody"}, {"fields", {{"mass", 300}, {"isKinematic", true}}}}});
        stones["children"].push_back(std::move(rock));
    }
    fall["children"] = Json::array({std::move(cliff), std::move(stones)});
    site.objects.push_back(std::move(fall));
}

void buildGate(EventSite& site) {
    allowKeys(site, {"at"});
    const Leg leg = legOf(site, site.leg);
    const double w = site.roadWidth;
    const double gateAt = along(site, "at", 30, leg, 16, 6);
    const std::string swingId = site.eventId + "_swing";

    Json sensor = at("GateSensor", leg.at(gateAt - 14), kGroundY);
    sensor["id"] = site.eventId + "_sensor";
    sensor["components"] = Json::array(
        {trigger(vec(w, 6, 4)), {{"type", "TriggerGate"}, {"fields", {{"rotation", idRef(swingId, "RotationTween")}}}}});
    site.objects.push_back(std::move(sensor));

    // The boom hangs across the road from a post at the right edge and swings up about the road's
    // direction, its far end resting on a fork at the left edge.
    const double span = w + 1;
    Json gate = at("Gate", leg.at(gateAt), kGroundY);
    gate["id"] = site.eventId + "_gate";
    Json swing = object("Swing", w / 2 + 0.5, 1.6, 0, 0);
    swing["id"] = swingId;
    swing["components"] = Json::array({{{"type", "RotationTween"},
                                        {"enabled", false},
                                        {"fields",
                                         {{"from", vec(0, 0, 0)},
                                          {"to", vec(0, 0, -80)},
                                          {"duration", 1.5},
                                          {"style", "Once"},
                                          {"playOnEnable", false}}}}});
    Json boom = object("Boom", -span / 2, 0, 0, 0);
    boom["children"] = Json::array({part("Arm", 0, 0, 0, "box", vec(span, 0.3, 0.3), "gate_bar")});
    for (int k = 0; k < 4; ++k)
        boom["children"].push_back(
            part("Stripe" + std::to_string(k + 1), -span / 2 + 1.5 + k * (span - 3) / 3, 0, 0, "box",
                 vec(0.8, 0.32, 0.32), "gate_stripe"));
    swing["children"] = Json::array({std::move(boom)});
    gate["children"] =
        Json::array({part("Post", w / 2 + 0.5, 0.9, 0, "box", vec(0.7, 1.8, 0.7), "gate_post"),
                     std::move(swing),
                     part("Rest", -(w / 2 + 0.5), 0.7, 0, "box", vec(0.25, 1.4, 0.25), "gate_post")});
    site.objects.push_back(std::move(gate));
}

void buildPhoto(EventSite& site) {
    allowKeys(site, {"at"});
    const Leg leg = legOf(site, site.leg);
    const double w = site.roadWidth;
    const double photoAt = along(site, "at", 30, leg, 5, 20);
    const std::string cameraId = site.eventId + "_camera";

    Json spot = at("PhotoSpot", leg.at(photoAt), kGroundY);
    spot["id"] = site.eventId + "_spot";
    spot["components"] =
        Json::array({trigger(vec(w, 6, 3)), {{"type", "ScreenShotTaker"}, {"fields", {{"camera", idRef(cameraId)}}}}});
    site.objects.push_back(std::move(spot));

    // The photographer stands at the right edge 16 m on, facing back at the spot; the photo
    // camera is at his lens, above every other camera while it is shown.
    const Pose stand = leg.at(photoAt + 16, w / 2 + 3);
    const Pose target = leg.at(photoAt + 4);
    const double yaw = std::atan2(target.x - stand.x, target.z - stand.z) * 180 / kPi;
    const double lens = 2.2;
    const double pitch = std::atan2(lens - 1.5, std::hypot(target.x - stand.x, target.z - stand.z)) * 180 / kPi;
    Json photographer = object("Photographer", stand.x, kGroundY, stand.z, yaw);
    Json person = figure("Person", {-0.9, 0, 0}, "shirt_red");
    person["transform"]["position"] = vec(-0.9, 0, -0.4);
    photographer["children"] = Json::array(
        {std::move(person),
         rotated(part("LegLeft", -0.25, 0.95, 0.1, "cylinder", vec(0.06, 1.9, 0.06), "chassis"), 0, 0, 8),
         rotated(part("LegRight", 0.25, 0.95, 0.1, "cylinder", vec(0.06, 1.9, 0.06), "chassis"), 0, 0, -8),
         rotated(part("LegBack", 0, 0.95, -0.25, "cylinder", vec(0.06, 1.9, 0.06), "chassis"), -8, 0, 0),
         part("Body", 0, lens, 0, "box", vec(0.5, 0.35, 0.3), "chassis"),
         rotated(part("Lens", 0, lens, 0.25, "cylinder", vec(0.2, 0.25, 0.2), "glass"), 90, 0, 0)});
    site.objects.push_back(std::move(photographer));

    Json camera = object("PhotoCamera", stand.x, lens, stand.z, yaw);
    camera["id"] = cameraId;
    camera["active"] = false;
    camera["transform"]["rotation"] = vec(r2(pitch), r2(yaw), 0);
    camera["components"] = Json::array(
        {{{"type", "Camera"}, {"fields", {{"fieldOfView", 45}, {"nearClip", 0.3}, {"farClip", 900}, {"depth", 5}}}}});
    site.objects.push_back(std::move(camera));
}

void buildPickup(EventSite& site) {
    allowKeys(site, {"at", "dropLeg", "dropAt"});
    const size_t legs = site.legEnds.size() - 1;
    const double w = site.roadWidth;
    const Leg leg = legOf(site, site.leg);
    const double pickAt = along(site, "at", 35, leg, 8, 8);
    const Json dropLegJson = site.spec.value("dropLeg", Json(static_cast<int>(legs) - 1));
    if (!dropLegJson.is_number_integer() || dropLegJson.get<int>() <= site.leg ||
        dropLegJson.get<size_t>() >= legs)
        site.fail(site.where + "/dropLeg",
                  "a leg after the pick-up's, from " + std::to_string(site.leg + 1) + " to " + std::to_string(legs - 1));
    const int dropLeg = dropLegJson.get<int>();
    const Leg drop = legOf(site, dropLeg);
    const double dropAt = along(site, "dropAt", 30, drop, 8, 8);
    const std::string dropId = site.eventId + "_drop";
    const std::string arrivedId = site.eventId + "_arrived";
    const std::string boardedFadeId = site.eventId + "_boardedFade";
    const std::string dropFadeId = site.eventId + "_dropFade";
    const std::string gauge = idRef(site.eventId + "_gauge", "Image");

    // The passenger waits beside the pick-up zone; once aboard he is hidden, and shown again at
    // the destination a second after the drop-off.
    site.objects.push_back(holdZone(
        "PickupZone", site.eventId + "_pickup", leg.at(pickAt), w,
        {{"type", "Continue"},
         {"fields",
          {{"continueImage", gauge},
           {"FadeImage", idRef(boardedFadeId, "Image")},
           {"controller", idRef(dropId)},
           {"pessanger", idRef(site.eventId + "_passenger")}}}}));
    Json passenger = figure("Passenger", leg.at(pickAt, w / 2 + 1.5), "shirt_green");
    passenger["id"] = site.eventId + "_passenger";
    passenger["transform"]["rotation"] = vec(0, r2(leg.from.heading - 90), 0);
    site.objects.push_back(std::move(passenger));

    Json dropZone = holdZone("DropZone", dropId, drop.at(dropAt), w,
                             {{"type", "ContinueEnd"},
                              {"fields",
                               {{"continueImage", gauge},
                                {"fade", idRef(dropFadeId, "Image")},
                                {"controller", idRef(arrivedId)}}}});
    dropZone["active"] = false;
    site.objects.push_back(std::move(dropZone));
    Json arrived = figure("Arrived", drop.at(dropAt + 3, w / 2 + 2), "shirt_green");
    arrived["id"] = arrivedId;
    arrived["active"] = false;
    arrived["transform"]["rotation"] = vec(0, r2(drop.from.heading + 90), 0);
    site.objects.push_back(std::move(arrived));

    // The hold gauge both zones fill (drawn like the trailer hookup's), and the fades: a short dim
    // as the passenger boards, the screen going dark at the destination.
    Json ui = canvas("PassengerCanvas", 5);
    Json fill;
    fill["id"] = site.eventId + "_gauge";
    fill["name"] = "HoldGauge";
    fill["active"] = false;
    fill["components"] = Json::array(
        {rect({0.5, 0.5}, {0.5, 0.5}, {160, 160}),
         {{"type", "Image"},
          {"fields",
           {{"color", "#2FBF71"},
            {"raycastTarget", false},
            {"type", "Filled"},
            {"fillMethod", "Radial360"},
            {"fillOrigin", 2},
            {"fillAmount", 0}}}}});
    ui["children"].push_back(std::move(fill));
    ui["children"].push_back(screenFade("BoardedFade", boardedFadeId, "#05090D80"));
    ui["children"].push_back(screenFade("DropFade", dropFadeId, "#05090DC0"));
    site.objects.push_back(std::move(ui));
}

void buildArrows(EventSite& site) {
    allowKeys(site, {});
    const size_t legs = site.legEnds.size() - 1;
    if (static_cast<size_t>(site.leg) + 1 >= legs)
        site.fail(site.where + "/leg", "the last leg ends at the finish, in no bend: a leg from 0 to " +
                                          std::to_string(static_cast<int>(legs) - 2));
    const Pose& bend = site.legEnds[static_cast<size_t>(site.leg) + 1];
    double turn = std::fmod(site.legEnds[static_cast<size_t>(site.leg) + 2].heading - bend.heading, 360);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    if (std::abs(turn) < 5)
        site.fail(site.where + "/leg", "leg " + std::to_string(site.leg) + " ends in no bend (" + shown(turn) +
                                          " degrees)");
    const bool right = turn > 0;
    const double w = site.roadWidth;

    // Ahead of the bend on its outside, clear of the road turning away. The board's face looks
    // back at the truck either way round; its texture's arrows point and move towards -U, which
    // faces the driver's right on a board turned round, his left on one that is not.
    const Pose at = bend.moved(16, (right ? -1 : 1) * (w / 2 + 3));
    Json sign = object("BendSign", at.x, kGroundY, at.z, bend.heading + (right ? 180 : 0));
    sign["id"] = site.eventId + "_sign";
    Json board = object("Board", 0, 2.2, 0, 0);
    board["transform"]["rotation"] = vec(right ? 90 : -90, 0, 0);
    board["components"] = mesh("plane", vec(6, 0, 1.5), "chevrons");
    board["components"].push_back(
        {{"type", "ArrowMovement"}, {"fields", {{"scrollSpeed", 0.5}, {"rend", "material:materials/chevrons.json"}}}});
    const double back = right ? -0.06 : 0.06;  // just behind the board's face
    sign["children"] = Json::array({std::move(board),
                                    part("Backing", 0, 2.2, back, "box", vec(6.2, 1.7, 0.05), "chassis"),
                                    part("PostLeft", -2.6, 0.75, back, "box", vec(0.15, 1.5, 0.15), "chassis"),
                                    part("PostRight", 2.6, 0.75, back, "box", vec(0.15, 1.5, 0.15), "chassis")});
    site.objects.push_back(std::move(sign));
}

void buildProof(EventSite& site) {
    allowKeys(site, {"at"});
    const Leg leg = legOf(site, site.leg);
    const double w = site.roadWidth;
    const double proofAt = along(site, "at", 40, leg, 15, 5);

    // The evidence off the right side of the road: a dropped crate by a burnt-out barrel, with a
    // beacon above it so it is seen from the road.
    Json proof = at("Proof", leg.at(proofAt, w / 2 + 8), kGroundY);
    proof["id"] = site.eventId + "_proof";
    proof["tag"] = "Proof";
    proof["children"] = Json::array(
        {rotated(part("Crate", 0, 0.4, 0, "roundedBox", vec(1.2, 0.8, 0.9), "gate_post"), 0, 25, 0),
         rotated(part("Barrel", 1.2, 0.45, 0.6, "cylinder", vec(0.6, 0.9, 0.6), "chassis"), 80, 0, 0),
         part("Beacon", 0, 3.5, 0, "sphere", vec(0.5, 0.5, 0.5), "hazard_light"),
         part("Pole", 0, 1.6, -0.6, "cylinder", vec(0.08, 3.2, 0.08), "chassis")});
    site.objects.push_back(std::move(proof));

    // The pointer at the left edge, 5 m into the leg, finds the proof 2 s into the level.
    pointerOnPost(site, "ProofPointer", leg.at(5, -(w / 2 + 1.5)),
                  {{"type", "ArrowPointer"}, {"fields", {{"isInvestigatedLevel", true}}}});
}

void buildChase(EventSite& site) {
    allowKeys(site, {"speed"});
    const Leg leg = legOf(site, site.leg);
    const double w = site.roadWidth;
    const size_t legs = site.legEnds.size() - 1;
    const double speed = number(site, "speed", 7, 1, 30);
    requireLength(site, leg, 30);  // the thief's head start, and room to run
    const double lane = w / 4;        // he keeps to the right half, the truck can pass him
    const std::string thiefId = site.eventId + "_thief";

    std::vector<Pose> route = {leg.at(20, lane)};
    for (size_t k = static_cast<size_t>(site.leg) + 1; k <= legs; ++k) route.push_back(site.legEnds[k].moved(0, lane));
    const Pose hideout = site.legEnds[legs].moved(30, 0);
    route.push_back(hideout.moved(-4, lane));
    Json waypoints = object("ThiefRoute", 0, 0, 0, 0);
    for (size_t k = 0; k < route.size(); ++k) {
        Json wp = at("Waypoint" + std::to_string(k), route[k], kGroundY);
        wp["id"] = site.eventId + "_wp" + std::to_string(k);
        if (k + 1 < route.size())
            wp["components"] = Json::array(
                {trigger(vec(3, 4, 3)),
                 {{"type", "WaypointReached"},
                  {"fields", {{"nextDestination", idRef(site.eventId + "_wp" + std::to_string(k + 1))}}}}});
        waypoints["children"].push_back(std::move(wp));
    }
    site.objects.push_back(std::move(waypoints));

    Json thief = runner("Thief", route[0], "thief");
    thief["id"] = thiefId;
    thief["tag"] = "Enemy";
    thief["components"] = bodyParts({{"type", "NavAgent"}, {"fields", {{"speed", r2(speed)}, {"angularSpeed", 360}}}});
    thief["components"].push_back({{"type", "Animator"}, {"fields", {{"controller", "animator:animations/policeman.json"}}}});
    thief["children"].push_back(part("Bag", 0, 1.2, -0.3, "roundedBox", vec(0.5, 0.6, 0.3), "gate_post"));
    site.objects.push_back(std::move(thief));

    // The pointer on a post at the left edge, 8 m into the leg: its arrow follows the thief.
    pointerOnPost(site, "ThiefPointer", leg.at(8, -(w / 2 + 1.5)), {{"type", "ArrowThiefPointer"}});

    // The hideout past the finish, and the policemen who run out to block the road before it.
    Json shed = at("Hideout", hideout, kGroundY);
    shed["children"] = Json::array({part("Shed", 0, 1.5, 3, "box", vec(6, 3, 4), "cliff"),
                                    part("Roof", 0, 3.15, 3, "box", vec(6.6, 0.3, 4.6), "gate_stripe")});
    site.objects.push_back(std::move(shed));
    const Pose block = hideout.moved(-12, 0);
    Json stop = at("Roadblock", block, kGroundY);
    // The middle half of the road: each policeman stops where he steps into it, in his lane.
    stop["components"] = Json::array({trigger(vec(w / 2, 4, 2)), {{"type", "PoliceManReached"}}});
    site.objects.push_back(std::move(stop));
    for (int side = -1; side <= 1; side += 2) {
        const Pose from = block.moved(6, side * (w / 2 + 8));
        const Pose to = block.moved(0, side * (w / 4));
        Json police = runner(side < 0 ? "PolicemanLeft" : "PolicemanRight", from, "police");
        police["tag"] = "Police";
        police["components"] = bodyParts(
            {{"type", "NavAgent"}, {"fields", {{"speed", 2.5}, {"angularSpeed", 360}, {"destination", vec(to.x, 0, to.z)}}}});
        police["components"].push_back({{"type", "Animator"}, {"fields", {{"controller", "animator:animations/policeman.json"}}}});
        police["children"].push_back(part("Cap", 0, 1.86, 0, "cylinder", vec(0.34, 0.1, 0.34), "police"));
        site.objects.push_back(std::move(police));
    }
}

void buildRace(EventSite& site) {
    allowKeys(site, {"speed", "rival"});
    if (site.leg != 0) site.fail(site.where + "/leg", "a race starts at the start: leg 0");
    const double speed = number(site, "speed", 9, 2, 40);
    std::string rival = "Rival";
    if (site.spec.contains("rival")) {
        if (!site.spec["rival"].is_string() || site.spec["rival"].get<std::string>().empty() ||
            site.spec["rival"].get<std::string>() == "You")
            site.fail(site.where + "/rival", "the rival's name, a text other than \"You\"");
        rival = site.spec["rival"].get<std::string>();
    }
    const double w = site.roadWidth;
    const size_t legs = site.legEnds.size() - 1;
    const std::string rivalId = site.eventId + "_rival";
    const std::string blueId = site.eventId + "_blueNos";
    const std::string yellowId = site.eventId + "_yellowNos";
    const double lane = -w / 3;  // the rival keeps to the left half of the road, clear of the player

    // Waypoints: the grid slot (entered at once: it sets the rival off), each leg's end, then
    // past the finish, where the rival rolls out. The finish line is the last one ranked.
    Pose start = site.legEnds[0];
    start.heading = site.legEnds[1].heading;
    std::vector<Pose> route = {start.moved(0, lane)};
    for (size_t k = 1; k <= legs; ++k) {
        const Pose& end = site.legEnds[k];
        route.push_back(end.moved(0, lane));
    }
    route.push_back(site.legEnds[legs].moved(25, lane));
    Json waypoints = object("RivalRoute", 0, 0, 0, 0);
    Json ranked = Json::array();
    for (size_t k = 0; k < route.size(); ++k) {
        const std::string id = site.eventId + "_wp" + std::to_string(k);
        Json wp = at(k == 0 ? std::string("Grid") : "Waypoint" + std::to_string(k), route[k], kGroundY);
        wp["id"] = id;
        if (k + 1 < route.size()) {
            wp["components"] = Json::array(
                {trigger(vec(6, 6, 6)),
                 {{"type", "WaypointReached"},
                  {"fields", {{"nextDestination", idRef(site.eventId + "_wp" + std::to_string(k + 1))}}}}});
        }
        if (k > 0 && k + 1 < route.size()) ranked.push_back(idRef(id));
        waypoints["children"].push_back(std::move(wp));
    }
    site.objects.push_back(std::move(waypoints));

    // The rival: a blue truck on a navigation agent, tagged "Enemy" for the waypoints.
    Json truck = at("RivalTruck", route[0], kGroundY);
    truck["id"] = rivalId;
    truck["tag"] = "Enemy";
    truck["components"] = Json::array(
        {{{"type", "NavAgent"}, {"fields", {{"speed", r2(speed)}, {"angularSpeed", 120}, {"stepHeight", 1}}}},
         {{"type", "BoxCollider"}, {"fields", {{"size", vec(2.6, 3, 8)}, {"center", vec(0, 1.6, 0)}}}},
         {{"type", "Rigidbody"}, {"fields", {{"mass", 8000}, {"isKinematic", true}, {"useGravity", false}}}},
         {{"type", "OpponentTrigger"}, {"fields", {{"blueNos", idRef(blueId)}, {"yellowNos", idRef(yellowId)}}}},
         {{"type", "RacePositionTracker"}, {"fields", {{"racerName", rival}, {"waypoints", ranked}}}}});
    auto boost = [&](const char* name, const std::string& id, const char* colour, double right) {
        Json fx = object(name, right, 1.2, -4.2, 0);
        fx["id"] = id;
        fx["active"] = false;
        fx["transform"]["rotation"] = vec(0, 180, 0);
        fx["components"] = Json::array({{{"type", "ParticleSystem"},
                                         {"fields",
                                          {{"emissionRate", 80},
                                           {"startSpeed", 6},
                                           {"startSize", 0.6},
                                           {"startLifetime", 0.5},
                                           {"coneAngle", 10},
                                           {"startColor", colour},
                                           {"randomSeed", 7}}}},
                                        {{"type", "ParticleRenderer"}, {"fields", {{"blend", "Additive"}}}}});
        return fx;
    };
    truck["children"] =
        Json::array({part("Chassis", 0, 0.9, 0, "box", vec(2.4, 0.5, 7.6), "chassis"),
                     part("Cab", 0, 2.1, 2.6, "roundedBox", vec(2.4, 2.0, 2.2), "paint_blue"),
                     part("Windscreen", 0, 2.5, 3.72, "box", vec(2.0, 0.8, 0.05), "glass"),
                     rotated(part("Tank", 0, 2.1, -1.2, "cylinder", vec(2.2, 5.0, 2.2), "paint_blue"), 90, 0, 0),
                     rotated(part("WheelFL", -1.15, 0.55, 2.6, "wheel", vec(1.1, 0.5, 1.1), "chassis"), 0, 0, 90),
                     rotated(part("WheelFR", 1.15, 0.55, 2.6, "wheel", vec(1.1, 0.5, 1.1), "chassis"), 0, 0, 90),
                     rotated(part("WheelRL", -1.15, 0.55, -2.4, "wheel", vec(1.1, 0.5, 1.1), "chassis"), 0, 0, 90),
                     rotated(part("WheelRR", 1.15, 0.55, -2.4, "wheel", vec(1.1, 0.5, 1.1), "chassis"), 0, 0, 90),
                     boost("BlueNos", blueId, "#3FA9FF", -0.6),
                     boost("YellowNos", yellowId, "#FFD54A", 0.6)});
    site.objects.push_back(std::move(truck));

    // Nitrous cans on the rival's line, one at the middle of each of the first two legs.
    for (size_t k = 0; k < std::min<size_t>(2, legs); ++k) {
        const Leg l = legOf(site, static_cast<int>(k));
        const bool blue = k == 0;
        Json can = at(blue ? "BlueNos" : "YellowNos", l.at(l.length / 2, lane), kGroundY);
        can["tag"] = blue ? "blueNos" : "yellowNos";
        can["components"] = Json::array(
            {{{"type", "SphereCollider"}, {"fields", {{"isTrigger", true}, {"radius", 2.0}, {"center", vec(0, 1, 0)}}}},
             {{"type", "RotationTween"},
              {"fields", {{"from", vec(0, 0, 0)}, {"to", vec(0, 360, 0)}, {"duration", 2}, {"style", "Loop"}}}}});
        can["children"] = Json::array(
            {part("Can", 0, 1.0, 0, "cylinder", vec(0.7, 1.4, 0.7), blue ? "nitro_blue" : "nitro_yellow"),
             part("Cap", 0, 1.85, 0, "cylinder", vec(0.35, 0.3, 0.35), "chassis")});
        site.objects.push_back(std::move(can));
    }

    // The rival's finish line on the finish (the level's own appears only after the chain).
    Json line = at("RivalFinishLine", site.legEnds[legs], kGroundY);
    line["tag"] = "Finish";
    line["components"] = Json::array({trigger(vec(w, 6, 6))});
    site.objects.push_back(std::move(line));

    // The player's standing follows the level's vehicle over the same waypoints.
    Json you = object("YouTracker", 0, 0, 0, 0);
    you["components"] = Json::array(
        {{{"type", "RacePositionTracker"},
          {"fields", {{"racerName", "You"}, {"waypoints", ranked}, {"trackLevelVehicle", true}}}}});
    site.objects.push_back(std::move(you));

    // The standings at the top left, under the pause and respawn buttons, clear of the road ahead.
    Json board = canvas("StandingsCanvas", 5);
    Json panel;
    panel["name"] = "Standings";
    panel["transform"] = {{"position", vec(190, -215, 0)}};
    panel["components"] = Json::array(
        {rect({0, 1}, {0, 1}, {300, 110}),
         {{"type", "Image"}, {"fields", {{"color", "#05090DB3"}, {"raycastTarget", false}}}},
         {{"type", "RankManager"},
          {"fields",
           {{"txtRanks", Json::array({idRef(site.eventId + "_rank1", "Text"), idRef(site.eventId + "_rank2", "Text")})}}}}});
    Json first = uiText("First", "1 . ", 36, "MiddleLeft", {0.5, 0.5}, 10, 25, 260, 46);
    first["id"] = site.eventId + "_rank1";
    Json second = uiText("Second", "2 . ", 36, "MiddleLeft", {0.5, 0.5}, 10, -25, 260, 46);
    second["id"] = site.eventId + "_rank2";
    panel["children"] = Json::array({std::move(first), std::move(second)});
    board["children"].push_back(std::move(panel));
    site.objects.push_back(std::move(board));
}

}  // namespace level_gen
