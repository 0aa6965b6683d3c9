// The route events with characters on the move: the chase and the race.

#include "tools/level_gen/route_events.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/level_gen/route_event_parts.h"

namespace level_gen {

using namespace route;

// The chase runs from the event's own leg through the later legs and past the finish. Measured
// from the finish, the roadblock stands at 18 m, the policemen start at 24 m, the thief's last
// waypoint is at 26 m and the hideout at 30 m. These places are all derived from the hideout's
// pose, so moving it moves them together.
void buildChase(EventSite& site) {
    allowKeys(site, {"speed"});
    // This has to run before the thief is pushed, or it would find him in site.objects and refuse
    // the event's own character.
    requireNoEnemyYet(site);
    const Leg leg = legOf(site, site.leg);
    const double w = site.roadWidth;
    // legEnds also holds the start, at index 0, so there is one leg fewer than entries and
    // legEnds[legs] is the finish.
    const size_t legs = site.legEnds.size() - 1;
    const double speed = number(site, "speed", 7, 1, 30);
    requireLength(site, leg, 30);  // the thief's head start, and room to run
    const double lane = w / 4;     // he keeps to the right half, the truck can pass him
    const std::string thiefId = site.eventId + "_thief";

    // The thief is placed on this first waypoint. His agent is given no destination, so it takes
    // the trigger around him here to send him to the next one.
    std::vector<Pose> path = {leg.at(20, lane)};
    // Each leg end is shifted sideways as seen along the leg that arrives there. With 3 legs and
    // the event on leg 1, this adds legEnds[2] and legEnds[3], which makes four waypoints with the
    // first and the last.
    for (size_t k = static_cast<size_t>(site.leg) + 1; k <= legs; ++k)
        path.push_back(site.legEnds[k].moved(0, lane));
    const Pose hideout = site.legEnds[legs].moved(30, 0);
    path.push_back(hideout.moved(-4, lane));
    // The parent sits at the origin unturned, so the waypoints' world poses are also right as
    // poses in its frame.
    Json waypoints = object("ThiefRoute", 0, 0, 0, 0);
    for (size_t k = 0; k < path.size(); ++k) {
        Json wp = at("Waypoint" + std::to_string(k), path[k], kGroundY);
        wp["id"] = site.eventId + "_wp" + std::to_string(k);
        // The last waypoint gets no trigger, which ends the chain: of four, wp0 to wp2 name wp1 to
        // wp3, and a trigger on wp3 would name an id that does not exist.
        if (k + 1 < path.size())
            wp["components"] = Json::array(
                {trigger(vec(3, 4, 3)),
                 {{"type", "WaypointReached"},
                  {"fields",
                   {{"nextDestination", idRef(site.eventId + "_wp" + std::to_string(k + 1))}}}}});
        waypoints["children"].push_back(std::move(wp));
    }
    site.objects.push_back(std::move(waypoints));

    Json thief = runner("Thief", path[0], "thief");
    thief["id"] = thiefId;
    thief["tag"] = "Enemy";
    thief["components"] = bodyParts(
        {{"type", "NavAgent"}, {"fields", {{"speed", r2(speed)}, {"angularSpeed", 360}}}});
    thief["components"].push_back(
        {{"type", "Animator"}, {"fields", {{"controller", "animator:animations/runner.json"}}}});
    // The body is 0.3 m deep, so its back is at -0.15. The bag spans -0.45 to -0.15 and lies flat
    // against it.
    thief["children"].push_back(
        part("Bag", 0, 1.2, -0.3, "roundedBox", vec(0.5, 0.6, 0.3), "gate_post"));
    site.objects.push_back(std::move(thief));

    // The pointer on a post at the left edge, 8 m into the leg: its arrow follows the thief.
    pointerOnPost(site, "ThiefPointer", leg.at(8, -(w / 2 + 1.5)), {{"type", "ArrowThiefPointer"}});

    // The hideout past the finish, and the policemen who run out to block the road before it.
    Json shed = at("Hideout", hideout, kGroundY);
    // The shed begins 1 m beyond the hideout's origin. The thief's last waypoint is 4 m before
    // that origin, so he ends 5 m short of the front wall and not inside it.
    shed["children"] =
        Json::array({part("Shed", 0, 1.5, 3, "box", vec(6, 3, 4), "cliff"),
                     part("Roof", 0, 3.15, 3, "box", vec(6.6, 0.3, 4.6), "gate_stripe")});
    site.objects.push_back(std::move(shed));
    const Pose block = hideout.moved(-12, 0);
    Json stop = at("Roadblock", block, kGroundY);
    // The middle half of the road: each policeman stops where he steps into it, in his lane.
    stop["components"] = Json::array({trigger(vec(w / 2, 4, 2)), {{"type", "PoliceManReached"}}});
    site.objects.push_back(std::move(stop));
    // Side -1 is the left policeman and 1 the right one. On a 12 m road each starts 14 m from the
    // centre line, off the road, and heads for 3 m from it, where the 6 m wide trigger box has its
    // side.
    for (int side = -1; side <= 1; side += 2) {
        const Pose from = block.moved(6, side * (w / 2 + 8));
        const Pose to = block.moved(0, side * (w / 4));
        Json police = runner(side < 0 ? "PolicemanLeft" : "PolicemanRight", from, "police");
        police["tag"] = "Police";
        // The policemen have their destination from the start, unlike the thief, so no waypoint
        // has to set them off.
        police["components"] = bodyParts(
            {{"type", "NavAgent"},
             {"fields",
              {{"speed", 2.5}, {"angularSpeed", 360}, {"destination", vec(to.x, 0, to.z)}}}});
        police["components"].push_back(
            {{"type", "Animator"},
             {"fields", {{"controller", "animator:animations/runner.json"}}}});
        police["children"].push_back(
            part("Cap", 0, 1.86, 0, "cylinder", vec(0.34, 0.1, 0.34), "police"));
        site.objects.push_back(std::move(police));
    }
}

// Builds the rival with his waypoints, boosts and finish line, then a tracker for each racer and
// the board that shows both. Both trackers get the same ranked list, so the two standings are
// measured against the same points.
void buildRace(EventSite& site) {
    allowKeys(site, {"speed", "rival"});
    requireNoEnemyYet(site);
    // The grid slot below is made from legEnds[0] and the route covers every leg, so another leg
    // number would have no effect on the layout.
    if (site.leg != 0) site.fail(site.where + "/leg", "a race starts at the start: leg 0");
    const double speed = number(site, "speed", 9, 2, 40);
    std::string rival = "Rival";
    if (site.spec.contains("rival")) {
        // The type is tested before the text is read. "You" is refused because the player's
        // tracker races under that name, and the board would show two alike.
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
    // The rival keeps to the left half of the road, clear of the player.
    const double lane = -w / 3;

    // Waypoints: the grid slot (entered at once: it sets the rival off), each leg's end, then
    // past the finish, where the rival rolls out. The finish line is the last one ranked.
    Pose start = site.legEnds[0];
    // The start pose can face another way than the first leg. Without this the lane offset would
    // be taken across the wrong direction; the pose is a copy, so the site keeps its own.
    start.heading = site.legEnds[1].heading;
    std::vector<Pose> path = {start.moved(0, lane)};
    for (size_t k = 1; k <= legs; ++k) {
        const Pose& end = site.legEnds[k];
        path.push_back(end.moved(0, lane));
    }
    // The extra point keeps the rival driving through his finish line and 25 m on, instead of
    // stopping on it.
    path.push_back(site.legEnds[legs].moved(25, lane));
    Json waypoints = object("RivalRoute", 0, 0, 0, 0);
    Json ranked = Json::array();
    for (size_t k = 0; k < path.size(); ++k) {
        const std::string id = site.eventId + "_wp" + std::to_string(k);
        Json wp =
            at(k == 0 ? std::string("Grid") : "Waypoint" + std::to_string(k), path[k], kGroundY);
        wp["id"] = id;
        if (k + 1 < path.size()) {
            wp["components"] = Json::array(
                {trigger(vec(6, 6, 6)),
                 {{"type", "WaypointReached"},
                  {"fields",
                   {{"nextDestination", idRef(site.eventId + "_wp" + std::to_string(k + 1))}}}}});
        }
        // The grid and the roll-out are left out of the ranking. With 3 legs there are five
        // waypoints, wp0 to wp4, and the ranked ones are wp1, wp2 and wp3, the last at the finish.
        if (k > 0 && k + 1 < path.size()) ranked.push_back(idRef(id));
        waypoints["children"].push_back(std::move(wp));
    }
    site.objects.push_back(std::move(waypoints));

    // The rival: a blue truck on a navigation agent, tagged "Enemy" for the waypoints.
    Json truck = at("RivalTruck", path[0], kGroundY);
    truck["id"] = rivalId;
    truck["tag"] = "Enemy";
    // The truck does not use bodyParts, whose box fits a person. This one is 8 m long and reaches
    // from 0.1 to 3.1 m above the ground.
    truck["components"] =
        Json::array({{{"type", "NavAgent"},
                      {"fields", {{"speed", r2(speed)}, {"angularSpeed", 120}, {"stepHeight", 1}}}},
                     {{"type", "BoxCollider"},
                      {"fields", {{"size", vec(2.6, 3, 8)}, {"center", vec(0, 1.6, 0)}}}},
                     {{"type", "Rigidbody"},
                      {"fields", {{"mass", 8000}, {"isKinematic", true}, {"useGravity", false}}}},
                     {{"type", "OpponentTrigger"},
                      {"fields", {{"blueNos", idRef(blueId)}, {"yellowNos", idRef(yellowId)}}}},
                     {{"type", "RacePositionTracker"},
                      {"fields", {{"racerName", rival}, {"waypoints", ranked}}}}});
    // One boost flame, inactive at first and found by OpponentTrigger through its id. The chassis
    // ends at -3.8, so the emitter sits 0.4 m behind it, and the half turn makes it blow
    // backwards.
    auto boost = [&](const char* name, const std::string& id, const char* colour, double right) {
        Json fx = object(name, right, 1.2, -4.2, 0);
        fx["id"] = id;
        fx["active"] = false;
        fx["transform"]["rotation"] = vec(0, 180, 0);
        fx["components"] =
            Json::array({{{"type", "ParticleSystem"},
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
    // A wheel 1.1 m across needs its centre at 0.55 to touch the ground, and the roll of 90
    // degrees lays its axle across the truck. The tank, pitched by 90 degrees, runs from -3.7 to
    // 1.3 and stops short of the cab's rear at 1.5.
    truck["children"] = Json::array(
        {part("Chassis", 0, 0.9, 0, "box", vec(2.4, 0.5, 7.6), "chassis"),
         part("Cab", 0, 2.1, 2.6, "roundedBox", vec(2.4, 2.0, 2.2), "paint_blue"),
         part("Windscreen", 0, 2.5, 3.72, "box", vec(2.0, 0.8, 0.05), "glass"),
         rotated(part("Tank", 0, 2.1, -1.2, "cylinder", vec(2.2, 5.0, 2.2), "paint_blue"), 90, 0,
                 0),
         rotated(part("WheelFL", -1.15, 0.55, 2.6, "wheel", vec(1.1, 0.5, 1.1), "chassis"), 0, 0,
                 90),
         rotated(part("WheelFR", 1.15, 0.55, 2.6, "wheel", vec(1.1, 0.5, 1.1), "chassis"), 0, 0,
                 90),
         rotated(part("WheelRL", -1.15, 0.55, -2.4, "wheel", vec(1.1, 0.5, 1.1), "chassis"), 0, 0,
                 90),
         rotated(part("WheelRR", 1.15, 0.55, -2.4, "wheel", vec(1.1, 0.5, 1.1), "chassis"), 0, 0,
                 90),
         boost("BlueNos", blueId, "#3FA9FF", -0.6), boost("YellowNos", yellowId, "#FFD54A", 0.6)});
    site.objects.push_back(std::move(truck));

    // Nitrous cans on the rival's line, one at the middle of each of the first two legs.
    for (size_t k = 0; k < std::min<size_t>(2, legs); ++k) {
        // A level with a single leg gets only the blue can.
        const Leg l = legOf(site, static_cast<int>(k));
        const bool blue = k == 0;
        // The cans share their names with the truck's flames but carry no id, so the references in
        // OpponentTrigger still mean the flames.
        Json can = at(blue ? "BlueNos" : "YellowNos", l.at(l.length / 2, lane), kGroundY);
        can["tag"] = blue ? "blueNos" : "yellowNos";
        can["components"] = Json::array(
            {{{"type", "SphereCollider"},
              {"fields", {{"isTrigger", true}, {"radius", 2.0}, {"center", vec(0, 1, 0)}}}},
             {{"type", "RotationTween"},
              {"fields",
               {{"from", vec(0, 0, 0)},
                {"to", vec(0, 360, 0)},
                {"duration", 2},
                {"style", "Loop"}}}}});
        can["children"] =
            Json::array({part("Can", 0, 1.0, 0, "cylinder", vec(0.7, 1.4, 0.7),
                              blue ? "nitro_blue" : "nitro_yellow"),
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
    // The order of txtRanks is the order of the rows, first place on top. Both references need the
    // ids given to the texts below.
    panel["components"] = Json::array(
        {rect({0, 1}, {0, 1}, {300, 110}),
         {{"type", "Image"}, {"fields", {{"color", "#05090DB3"}, {"raycastTarget", false}}}},
         {{"type", "RankManager"},
          {"fields",
           {{"txtRanks", Json::array({idRef(site.eventId + "_rank1", "Text"),
                                      idRef(site.eventId + "_rank2", "Text")})}}}}});
    // The rows are 46 high and their positions 50 apart, which leaves a gap of 4 between them.
    Json first = uiText("First", "1 . ", 36, "MiddleLeft", {0.5, 0.5}, 10, 25, 260, 46);
    first["id"] = site.eventId + "_rank1";
    Json second = uiText("Second", "2 . ", 36, "MiddleLeft", {0.5, 0.5}, 10, -25, 260, 46);
    second["id"] = site.eventId + "_rank2";
    panel["children"] = Json::array({std::move(first), std::move(second)});
    board["children"].push_back(std::move(panel));
    site.objects.push_back(std::move(board));
}

}  // namespace level_gen
