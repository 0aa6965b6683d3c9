#include "tools/level_gen/route_events.h"

#include <cmath>
#include <string>

#include "tools/level_gen/route_event_parts.h"

namespace level_gen {

using namespace route;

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
    sign["children"] = Json::array(
        {part("Post", 0, 1.3, 0, "box", vec(0.15, 2.6, 0.15), "chassis"),
         rotated(part("Panel", 0, 3.0, 0, "box", vec(1.3, 1.3, 0.08), "warning_sign"), 0, 0, 45),
         rotated(part("Mark", 0, 3.0, -0.05, "box", vec(0.2, 0.7, 0.02), "chassis"), 0, 0, 0)});
    warning["children"] = Json::array({std::move(sign)});
    site.objects.push_back(std::move(warning));

    // The rockfall: a cliff to the right of the road; its rocks are hidden until the truck drives
    // under them, then they fall onto the road ahead.
    const double fallAt = warnAt + 25;
    Json fall = at("Rockfall", leg.at(fallAt), kGroundY);
    fall["id"] = site.eventId + "_rockfall";
    fall["components"] =
        Json::array({trigger(vec(w, 6, 4)),
                     {{"type", "TriggerRock"}, {"fields", {{"stones", idRef(stonesId)}}}}});
    Json cliff = part("Cliff", w / 2 + 7, 5, 8, "box", vec(10, 10, 30), "cliff");
    Json stones = object("Stones", 0, 0, 0, 0);
    stones["id"] = stonesId;
    stones["active"] = false;
    stones["children"] = Json::array();
    for (int k = 0; k < rocks; ++k) {
        // Spread over the right half of the road, 4 to 15 m ahead, high enough to be seen falling.
        const double ahead = 4 + 11.0 * k / std::max(1, rocks - 1);
        const double right = (k % 3) * (w / 6) + 0.5;
        Json rock =
            object("Rock" + std::to_string(k + 1), right, 9 + (k % 2) * 2.5, ahead, 37.0 * k);
        rock["components"] = Json::array(
            {{{"type", "ModelRenderer"}, {"fields", {{"model", "model:models/rock.json"}}}},
             {{"type", "SphereCollider"},
              {"fields", {{"radius", 1.0}, {"center", vec(0, 0.6, 0)}}}},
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
        {trigger(vec(w, 6, 4)),
         {{"type", "TriggerGate"}, {"fields", {{"rotation", idRef(swingId, "RotationTween")}}}}});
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
        boom["children"].push_back(part("Stripe" + std::to_string(k + 1),
                                        -span / 2 + 1.5 + k * (span - 3) / 3, 0, 0, "box",
                                        vec(0.8, 0.32, 0.32), "gate_stripe"));
    swing["children"] = Json::array({std::move(boom)});
    gate["children"] = Json::array(
        {part("Post", w / 2 + 0.5, 0.9, 0, "box", vec(0.7, 1.8, 0.7), "gate_post"),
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
        Json::array({trigger(vec(w, 6, 3)),
                     {{"type", "ScreenShotTaker"}, {"fields", {{"camera", idRef(cameraId)}}}}});
    site.objects.push_back(std::move(spot));

    // The photographer stands at the right edge 16 m on, facing back at the spot; the photo
    // camera is at his lens, above every other camera while it is shown.
    const Pose stand = leg.at(photoAt + 16, w / 2 + 3);
    const Pose target = leg.at(photoAt + 4);
    const double yaw = std::atan2(target.x - stand.x, target.z - stand.z) * 180 / kPi;
    const double lens = 2.2;
    const double pitch =
        std::atan2(lens - 1.5, std::hypot(target.x - stand.x, target.z - stand.z)) * 180 / kPi;
    Json photographer = object("Photographer", stand.x, kGroundY, stand.z, yaw);
    Json person = figure("Person", {-0.9, 0, 0}, "shirt_red");
    person["transform"]["position"] = vec(-0.9, 0, -0.4);
    photographer["children"] = Json::array(
        {std::move(person),
         rotated(part("LegLeft", -0.25, 0.95, 0.1, "cylinder", vec(0.06, 1.9, 0.06), "chassis"), 0,
                 0, 8),
         rotated(part("LegRight", 0.25, 0.95, 0.1, "cylinder", vec(0.06, 1.9, 0.06), "chassis"), 0,
                 0, -8),
         rotated(part("LegBack", 0, 0.95, -0.25, "cylinder", vec(0.06, 1.9, 0.06), "chassis"), -8,
                 0, 0),
         part("Body", 0, lens, 0, "box", vec(0.5, 0.35, 0.3), "chassis"),
         rotated(part("Lens", 0, lens, 0.25, "cylinder", vec(0.2, 0.25, 0.2), "glass"), 90, 0, 0)});
    site.objects.push_back(std::move(photographer));

    Json camera = object("PhotoCamera", stand.x, lens, stand.z, yaw);
    camera["id"] = cameraId;
    camera["active"] = false;
    camera["transform"]["rotation"] = vec(r2(pitch), r2(yaw), 0);
    camera["components"] = Json::array(
        {{{"type", "Camera"},
          {"fields", {{"fieldOfView", 45}, {"nearClip", 0.3}, {"farClip", 900}, {"depth", 5}}}}});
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
        site.fail(site.where + "/dropLeg", "a leg after the pick-up's, from " +
                                               std::to_string(site.leg + 1) + " to " +
                                               std::to_string(legs - 1));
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
    site.objects.push_back(holdZone("PickupZone", site.eventId + "_pickup", leg.at(pickAt), w,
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
    fill["components"] = Json::array({rect({0.5, 0.5}, {0.5, 0.5}, {160, 160}),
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
        site.fail(site.where + "/leg",
                  "the last leg ends at the finish, in no bend: a leg from 0 to " +
                      std::to_string(static_cast<int>(legs) - 2));
    const Pose& bend = site.legEnds[static_cast<size_t>(site.leg) + 1];
    double turn =
        std::fmod(site.legEnds[static_cast<size_t>(site.leg) + 2].heading - bend.heading, 360);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    if (std::abs(turn) < 5)
        site.fail(site.where + "/leg", "leg " + std::to_string(site.leg) + " ends in no bend (" +
                                           shown(turn) + " degrees)");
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
        {{"type", "ArrowMovement"},
         {"fields", {{"scrollSpeed", 0.5}, {"rend", "material:materials/chevrons.json"}}}});
    const double back = right ? -0.06 : 0.06;  // just behind the board's face
    sign["children"] = Json::array(
        {std::move(board), part("Backing", 0, 2.2, back, "box", vec(6.2, 1.7, 0.05), "chassis"),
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
         rotated(part("Barrel", 1.2, 0.45, 0.6, "cylinder", vec(0.6, 0.9, 0.6), "chassis"), 80, 0,
                 0),
         part("Beacon", 0, 3.5, 0, "sphere", vec(0.5, 0.5, 0.5), "hazard_light"),
         part("Pole", 0, 1.6, -0.6, "cylinder", vec(0.08, 3.2, 0.08), "chassis")});
    site.objects.push_back(std::move(proof));

    // The pointer at the left edge, 5 m into the leg, finds the proof 2 s into the level.
    pointerOnPost(site, "ProofPointer", leg.at(5, -(w / 2 + 1.5)),
                  {{"type", "ArrowPointer"}, {"fields", {{"isInvestigatedLevel", true}}}});
}

}  // namespace level_gen
