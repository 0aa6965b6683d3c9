#pragma once
// Perception: fills a Sight from the running game. It only reads: the level controller's truck,
// the checkpoint chain behind the guidance arrow, the hold zones and fill indicators, the
// station buttons, the panel manager's panels, and in flight the straights' sensors, the fly and
// land buttons, the flying vehicle and the throttle slider.

#include <string>
#include <vector>

#include "app/autopilot/sight.h"
#include "platform/core/ref.h"

class TriggerParking;
class Continue;
class ContinueEnd;
class OilRefainery;
class OilParkRefainery;

namespace platform {
class GameObject;
class World;
}

namespace autopilot {

class Perception {
public:
    Sight look(const platform::World& world);
    // The next look gathers the zones and stations anew (one has just been used up).
    void invalidate() { framesToZoneRefresh_ = 0; }

private:
    // The hold zones are gathered anew every so many frames: they come and go slowly, and a
    // search of the scene every frame would cost more than the driving.
    static constexpr int kZoneRefreshFrames = 30;
    int framesToZoneRefresh_ = 0;
    const void* zonesLevel_ = nullptr;
    std::vector<HoldZone> zones_;
    std::vector<platform::Ref<TriggerParking>> bays_;
    std::vector<platform::Ref<Continue>> pickups_;
    std::vector<platform::Ref<ContinueEnd>> dropOffs_;
    std::vector<platform::Ref<OilRefainery>> refineries_;
    std::vector<platform::Ref<OilParkRefainery>> fuelStations_;
    // The flight straights' sensors, paired by their leg number.
    struct LegSensors {
        std::string name;
        platform::Ref<platform::GameObject> takeOff;
        platform::Ref<platform::GameObject> landing;
    };
    std::vector<LegSensors> legs_;

    void refresh(const platform::GameObject* group);
    void collect(const platform::GameObject& object);
    void collectSensor(platform::GameObject& sensor);
    void lookAtFlight(Sight& s) const;
};

}  // namespace autopilot
