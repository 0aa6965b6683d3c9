#include "tools/level_gen/level_events.h"

#include "tools/level_gen/station_events.h"

namespace level_gen {

const std::map<std::string, EventBuilder>& eventKinds() {
    static const std::map<std::string, EventBuilder> kinds = {
        {"hookup", buildHookup},
        {"parkRefinery", buildParkRefinery},
        {"parking", buildParking},
        {"refinery", buildRefinery},
    };
    return kinds;
}

}  // namespace level_gen
