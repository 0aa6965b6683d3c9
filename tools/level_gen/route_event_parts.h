#pragma once
// What the route event builders share: walking a leg, checking an event's keys, and the
// grey-box pieces (parts, figures, pointers on posts, hold zones, a level's own canvas).

#include <initializer_list>
#include <string>

#include "tools/level_gen/json_parts.h"
#include "tools/level_gen/level_events.h"

namespace level_gen::route {

// The leg an event stands on, walked from its start along its heading.
struct Leg {
    Pose from;
    double length = 0;
    // `ahead` metres into the leg and `right` metres to the right of its centre line.
    Pose at(double ahead, double right = 0) const { return from.moved(ahead, right); }
};
Leg legOf(const EventSite& site, int leg);

std::string shown(double v);
// The number under `key` (`fallback` without it), refused outside lo..hi.
double number(EventSite& site, const char* key, double fallback, double lo, double hi);
void requireLength(EventSite& site, const Leg& leg, double metres);
// Metres into a leg under `key`: at least `before` from its start and `after` from its end.
double along(EventSite& site, const char* key, double fallback, const Leg& leg, double before,
             double after);
// The waypoints and pointers find their character by the tag "Enemy": one per level.
void requireNoEnemyYet(EventSite& site);

// "#id", or "#id:Type" for a component.
std::string idRef(const std::string& id, const char* type = nullptr);
Json at(const std::string& name, const Pose& p, double y);
// A grey-box part in its parent's frame.
Json part(const std::string& name, double x, double y, double z, const char* primitive, Json size,
          const char* material);
Json rotated(Json o, double pitch, double yaw, double roll);
// A standing figure, 1.8 m tall, its feet at its origin.
Json figure(const std::string& name, const Pose& p, const char* shirt);
// A running figure whose arms ("ArmLeft", "ArmRight") hang from the shoulders.
Json runner(const std::string& name, const Pose& p, const char* shirt);
// A navigation agent with a kinematic body and a solid box, so trigger volumes notice it.
Json bodyParts(Json navAgent);
// A trigger box standing on the ground.
Json trigger(const Json& size);
// A hold zone on the road: its child 0 is the marker the zone hides while the truck is inside.
Json holdZone(const std::string& name, const std::string& id, const Pose& p, double width,
              Json component);
// An arrow on a post: `pointer` turns the arrow (the object beside the post, not the post).
void pointerOnPost(EventSite& site, const std::string& name, const Pose& post, Json pointer);

// A level's own screen-space canvas and its pieces.
Json rect(Json anchorMin, Json anchorMax, Json sizeDelta);
Json canvas(const std::string& name, int sortingOrder);
Json uiText(const std::string& name, const std::string& text, int fontSize, const char* alignment,
            Json anchor, double x, double y, double w, double h);
Json screenFade(const std::string& name, const std::string& id, const char* colour);

}  // namespace level_gen::route
