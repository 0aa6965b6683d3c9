#include "tools/level_gen/level_events.h"

#include "tools/level_gen/route_events.h"

namespace level_gen {

const std::map<std::string, EventBuilder>& eventKinds() {
    static const std::map<std::string, EventBuilder> kinds = {
        {"arrows", buildArrows},
        {"chase", buildChase},
        {"gate", buildGate},
        {"landslide", buildLandslide},
        {"photo", buildPhoto},
        {"pickup", buildPickup},
        {"proof", buildProof},
        {"race", buildRace},
    };
    return kinds;
}

}  // namespace level_gen
