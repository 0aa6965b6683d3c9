#pragma once
// Mission events: the stations and route events a description lists under "events", each
// {"kind": ..., "leg": k, ...}. A kind's builder adds its objects beside the route at the end of
// leg k (or along it), and may add components to the level group.

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "tools/level_gen/json_parts.h"

namespace level_gen {

struct EventSite {
    const Json& spec;           // the event's own description
    std::string where;          // its place in the descriptions, for messages
    std::string levelId;        // "l07": prefix of every id the level's objects carry
    std::string eventId;        // levelId + "_e" + its index: prefix for the event's own ids
    int leg = 0;                // the leg it belongs to
    std::vector<Pose> legEnds;  // [0] the start, [k + 1] the end of leg k (headed along leg k)
    double roadWidth = 12;
    Json& objects;          // the level's "Events" group children
    Json& levelComponents;  // the level group's components (LevelProperties first)
    std::function<void(const std::string& where, const std::string& what)> fail;  // throws

    const Pose& legStart() const { return legEnds[static_cast<size_t>(leg)]; }
    const Pose& legEnd() const { return legEnds[static_cast<size_t>(leg) + 1]; }
};

using EventBuilder = std::function<void(EventSite&)>;

// Refuses every key of the event but "kind", "leg" and the kind's own: a misspelt key would
// otherwise be ignored.
void allowKeys(EventSite& site, std::initializer_list<const char*> own);

// Every kind a description may name.
const std::map<std::string, EventBuilder>& eventKinds();

}  // namespace level_gen
