/*
 * Links the kind names a description may use to the builder functions that expand them, and checks
 * an event's keys against a list passed by the caller. A new kind needs an entry in the table
 * here.
 */
#include "tools/level_gen/level_events.h"

#include <algorithm>

#include "tools/level_gen/route_events.h"
#include "tools/level_gen/station_events.h"

namespace level_gen {

// Every key but "kind", "leg" and the kind's own is refused: a misspelt key would be ignored.
void allowKeys(EventSite& site, std::initializer_list<const char*> own) {
    for (auto it = site.spec.begin(); it != site.spec.end(); ++it) {
        const std::string& key = it.key();
        if (key == "kind" || key == "leg") continue;
        // Comparing through the std::string key compares the text, not the pointers.
        if (std::find_if(own.begin(), own.end(), [&](const char* k) { return key == k; }) !=
            own.end())
            continue;
        std::string known;
        for (const char* k : own) known += std::string(known.empty() ? "" : ", ") + "\"" + k + "\"";
        // The first unknown key ends the check, since fail throws.
        site.fail(site.where + "/" + key,
                  "not a key of the kind \"" + site.spec["kind"].get<std::string>() +
                      "\" (its keys: " + (known.empty() ? "none" : known) + ")");
    }
}

const std::map<std::string, EventBuilder>& eventKinds() {
    // Built on the first call and kept, so the returned reference stays valid afterwards.
    static const std::map<std::string, EventBuilder> kinds = {
        {"arrows", buildArrows},
        {"chase", buildChase},
        {"gate", buildGate},
        {"hookup", buildHookup},
        {"landslide", buildLandslide},
        {"parkRefinery", buildParkRefinery},
        {"parking", buildParking},
        {"photo", buildPhoto},
        {"pickup", buildPickup},
        {"proof", buildProof},
        {"race", buildRace},
        {"refinery", buildRefinery},
    };
    return kinds;
}

}  // namespace level_gen
