#include "tools/level_gen/level_events.h"

#include "tools/level_gen/route_events.h"
#include "tools/level_gen/station_events.h"

namespace level_gen {

const std::map<std::string, EventBuilder>& eventKinds() {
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
