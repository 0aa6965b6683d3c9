/*
 * Checks the values of an event's description and builds the JSON pieces that the route events are
 * put together from. A builder turns its leg number into a pose and a length with legOf, then
 * reads its keys through number and along, which pass a bad value to site.fail. The pieces build
 * on each other: a runner is a figure with arms, and a figure is a placed object with parts. They
 * are returned for the caller to tag, extend and push, except that pointerOnPost pushes its own
 * two objects. The shared state is site.objects, so requireNoEnemyYet sees just what was pushed
 * before it is called.
 */
#include "tools/level_gen/route_event_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace level_gen::route {

// Leg k runs from legEnds[k] to legEnds[k + 1], so `leg` must lie from 0 to legEnds.size() - 2.
// The length is the straight distance on the ground plane: from (0, 0) to (30, 40) it is 50.
Leg legOf(const EventSite& site, int leg) {
    Pose a = site.legEnds[static_cast<size_t>(leg)];
    const Pose& b = site.legEnds[static_cast<size_t>(leg) + 1];
    a.heading = b.heading;  // the start pose still faces along the leg before
    return {a, std::hypot(b.x - a.x, b.z - a.z)};
}

// %g drops trailing zeros, so a message says 30 or 2.5 where std::to_string would say 30.000000.
std::string shown(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Both bounds are allowed values. The fallback is returned unchecked, so the caller has to pick
// one that fits.
double number(EventSite& site, const char* key, double fallback, double lo, double hi) {
    if (!site.spec.contains(key)) return fallback;
    const Json& v = site.spec[key];
    // The type test comes first, because reading a text as a double would throw the JSON library's
    // own error instead of naming the key.
    if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
        site.fail(site.where + "/" + key, "a number from " + shown(lo) + " to " + shown(hi));
    return v.get<double>();
}

// A leg of exactly `metres` passes. The message cuts the length to whole metres, so 29.8 shows as
// 29.
void requireLength(EventSite& site, const Leg& leg, double metres) {
    if (leg.length < metres)
        site.fail(site.where + "/leg", "leg " + std::to_string(site.leg) + " is too short (" +
                                           std::to_string(static_cast<int>(leg.length)) +
                                           " m) for a " + site.spec["kind"].get<std::string>() +
                                           " event");
}

// Far enough from both ends of the leg that the event's objects stay on it.
double along(EventSite& site, const char* key, double fallback, const Leg& leg, double before,
             double after) {
    // The extra metre keeps the allowed range at least 1 m long, and std::clamp needs its lower
    // bound not above its upper. A gate has 16 before, 6 after and a usual place of 30: a 32 m leg
    // puts it at 26, and one under 23 m is refused.
    requireLength(site, leg, before + after + 1);
    // Without the key the event goes to its usual place, or as near to it as the leg allows.
    if (!site.spec.contains(key)) return std::clamp(fallback, before, leg.length - after);
    const Json& v = site.spec[key];
    // The message rounds the upper limit down, so the number it quotes is accepted: with a limit
    // of 44.7 it says 44.
    if (!v.is_number() || v.get<double>() < before || v.get<double>() > leg.length - after)
        site.fail(site.where + "/" + key, "metres into the leg, from " + shown(before) + " to " +
                                              shown(std::floor(leg.length - after)));
    return v.get<double>();
}

// Only the top-level objects are looked at, not their children. An object without a tag counts as
// having an empty one.
void requireNoEnemyYet(EventSite& site) {
    for (const Json& o : site.objects)
        if (o.value("tag", "") == "Enemy")
            site.fail(
                site.where + "/kind",
                "the level already has a character tagged \"Enemy\" (" +
                    o["name"].get<std::string>() +
                    "): waypoints, pointers and trackers find the first one, so a level holds one");
}

std::string idRef(const std::string& id, const char* type) {
    return "#" + id + (type ? std::string(":") + type : std::string());
}

Json at(const std::string& name, const Pose& p, double y) {
    return objectAt(name, p, y);
}

// A grey-box part in its parent's frame.
Json part(const std::string& name, double x, double y, double z, const char* primitive, Json size,
          const char* material) {
    // The position is the middle of the primitive, so a post 3.2 m high needs y = 1.6 to stand on
    // its parent's ground.
    Json o = object(name, x, y, z, 0);
    o["components"] = mesh(primitive, std::move(size), material);
    return o;
}

// Replaces the whole rotation, so a heading the object already had must be passed again as `yaw`.
Json rotated(Json o, double pitch, double yaw, double roll) {
    o["transform"]["rotation"] = vec(pitch, yaw, roll);
    return o;
}

// A standing figure, 1.8 m tall, its feet at its origin.
Json figure(const std::string& name, const Pose& p, const char* shirt) {
    Json o = at(name, p, kGroundY);
    // The parts overlap slightly so that no gap shows: the legs end at 0.9, the body spans 0.875
    // to 1.525 and the head starts at 1.52.
    o["children"] = Json::array({part("Legs", 0, 0.45, 0, "box", vec(0.4, 0.9, 0.25), "chassis"),
                                 part("Body", 0, 1.2, 0, "roundedBox", vec(0.55, 0.65, 0.3), shirt),
                                 part("Head", 0, 1.68, 0, "sphere", vec(0.3, 0.32, 0.3), "skin")});
    return o;
}

Json trigger(const Json& size) {
    // The namespace is spelled out because this function hides the two-argument one. Raising the
    // centre by half the height puts the box on the ground: a height of 4 gives a centre at 2.
    return level_gen::trigger(size, vec(0, size[1].get<double>() / 2, 0));
}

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
    o["components"] =
        Json::array({{{"type", "Canvas"},
                      {"fields", {{"sortingOrder", sortingOrder}, {"matchWidthOrHeight", 1}}}},
                     rect({0, 0}, {1, 1}, {0, 0})});
    // The empty list lets callers push their pieces straight away.
    o["children"] = Json::array();
    return o;
}
Json uiText(const std::string& name, const std::string& text, int fontSize, const char* alignment,
            Json anchor, double x, double y, double w, double h) {
    Json o;
    o["name"] = name;
    o["transform"] = {{"position", vec(x, y, 0)}};
    // The same anchor serves as both corners, so w and h are the text's full size.
    o["components"] = Json::array({rect(anchor, anchor, {w, h}),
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
    // Starts inactive; whoever shows it finds it by `id`, which must match the reference in that
    // component's fields.
    o["active"] = false;
    o["components"] = Json::array(
        {rect({0, 0}, {1, 1}, {0, 0}),
         {{"type", "Image"}, {"fields", {{"color", colour}, {"raycastTarget", false}}}}});
    return o;
}

// A hold zone on the road: its child 0 is the marker the zone hides while the truck is inside.
Json holdZone(const std::string& name, const std::string& id, const Pose& p, double width,
              Json component) {
    Json zone = at(name, p, kGroundY);
    zone["id"] = id;
    // The zone stays 1 m clear of each road edge. On a 12 m road it is 10 m wide, and the posts at
    // 5.5 m from the centre stand just outside it.
    zone["components"] = Json::array({trigger(vec(width - 2, 6, 10)), std::move(component)});
    // All visible pieces hang under this one object, so hiding it hides them together while the
    // zone and its trigger stay active.
    Json marker = object("Marker", 0, 0, 0, 0);
    marker["children"] = Json::array(
        {part("Pad", 0, 0.035, 0, "box", vec(width - 2, 0.05, 10), "passenger_zone"),
         part("PostLeft", -(width / 2 - 0.5), 1.5, 0, "cylinder", vec(0.2, 3, 0.2),
              "passenger_zone"),
         part("PostRight", width / 2 - 0.5, 1.5, 0, "cylinder", vec(0.2, 3, 0.2), "passenger_zone"),
         part("Banner", 0, 3.2, 0, "box", vec(width - 1, 0.5, 0.1), "passenger_zone")});
    zone["children"] = Json::array({std::move(marker)});
    return zone;
}

// A running figure: its arms hang from the shoulders so an animator can swing them.
Json runner(const std::string& name, const Pose& p, const char* shirt) {
    Json o = figure(name, p, shirt);
    for (int side = -1; side <= 1; side += 2) {
        // The arm's origin is the shoulder, and the sleeve hangs from 0 to -0.64 below it, so
        // turning the arm swings it from its top end.
        Json arm = object(side < 0 ? "ArmLeft" : "ArmRight", side * 0.35, 1.48, 0, 0);
        arm["children"] =
            Json::array({part("Sleeve", 0, -0.32, 0, "box", vec(0.14, 0.64, 0.14), shirt)});
        o["children"].push_back(std::move(arm));
    }
    return o;
}

// A kinematic body and a solid box, so the trigger volumes notice the figure walking in.
Json bodyParts(Json navAgent) {
    // The agent comes first and callers append further components. The box reaches from the feet
    // to 1.8 m, and being kinematic without gravity leaves the movement to the agent.
    return Json::array(
        {std::move(navAgent),
         {{"type", "BoxCollider"},
          {"fields", {{"size", vec(0.7, 1.8, 0.5)}, {"center", vec(0, 0.9, 0)}}}},
         {{"type", "Rigidbody"},
          {"fields", {{"mass", 80}, {"isKinematic", true}, {"useGravity", false}}}}});
}

// An arrow on a post: `pointer` turns the arrow (the object beside the post, not the post).
void pointerOnPost(EventSite& site, const std::string& name, const Pose& post, Json pointer) {
    Json sign = at(name + "Post", post, kGroundY);
    sign["children"] =
        Json::array({part("Post", 0, 1.6, 0, "box", vec(0.15, 3.2, 0.15), "chassis")});
    site.objects.push_back(std::move(sign));
    // The arrow is an object of its own, so the post does not turn with it. At 3.8 m it clears the
    // post's top at 3.2, and the head starts at 0.5 where the shaft ends, pointing forward.
    Json arrow = at(name, post, 3.8);
    arrow["components"] = Json::array({std::move(pointer)});
    arrow["children"] = Json::array(
        {part("Shaft", 0, 0, -0.3, "box", vec(0.3, 0.3, 1.6), "arrow"),
         rotated(part("Head", 0, 0, 0.9, "cone", vec(0.9, 0.8, 0.9), "arrow"), 90, 0, 0)});
    site.objects.push_back(std::move(arrow));
}

}  // namespace level_gen::route
