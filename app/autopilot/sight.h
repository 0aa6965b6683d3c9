#pragma once
// Sight: one frame of what the player can see of a level: the truck and its speed, where the
// guidance arrow points, the hold zones on the road, the fill indicators, the station buttons
// and the panel on top. Read-only; Perception fills it.

#include <string>
#include <vector>

#include "app/autopilot/steering.h"

namespace platform {
class Button;
class GameObject;
class Slider;
}

namespace autopilot {

enum class PanelKind { None, Objective, Pause, Continue, TimeUp, Revive, FreeRevive, Fail, Complete };
const char* panelName(PanelKind kind);

// A place on the road where the truck must stand still until something fills.
struct HoldZone {
    platform::Vec3 position;
    std::string name;
};

// A straight the truck may fly along: its take-off sensor near the start and its landing sensor
// near the end (both on the ground), and whether each has been entered (its zone shows).
struct FlightLeg {
    std::string name;  // the take-off sensor's, e.g. "TakeOff4"
    std::string landingName;
    platform::Vec3 takeOff;
    platform::Vec3 landing;
    bool takeOffEntered = false;
    bool landingEntered = false;
};

// What a pilot sees in flight: the flying vehicle, the flight controls and the fly button.
struct FlightView {
    std::vector<FlightLeg> legs;
    platform::Button* flyButton = nullptr;  // shown on the driving controls
    bool airborne = false;    // a flying vehicle is in the air under the stick
    bool descending = false;  // the land button was pressed: it falls to the ground
    Pose flyer;               // its pose; speed is along its nose
    platform::Vec3 flyerUp{0, 1, 0};
    platform::Button* landButton = nullptr;  // shown on the flight controls
    platform::Slider* throttle = nullptr;    // the flight controls' slider, when on screen
    float throttleValue = 0;
    platform::Button* infoButton = nullptr;  // the flight controls' info panel's "Ok", when up
};

struct Sight {
    bool inLevel = false;  // a gameplay scene with its truck
    const void* levelId = nullptr;  // changes when the gameplay scene is loaded again

    bool vehicleShown = false;  // hidden during the hookup cut-scene
    bool controlsShown = false;  // the driving controls are on screen
    Pose pose;

    bool hasTarget = false;
    platform::Vec3 target;
    std::string targetName;
    bool targetIsHoldZone = false;  // the arrow points at a pick-up or drop-off zone
    int checkpointNumber = 0;       // 1-based: the checkpoint the chain waits for
    std::string checkpointName;
    // The current checkpoint when it stands on the road, shown: the way to a target further
    // on (a drop-off zone the arrow points at) goes through it.
    bool checkpointShown = false;
    platform::Vec3 checkpoint;

    std::vector<HoldZone> holdZones;
    float holdFill = 0;  // the largest fill of any hold indicator on screen, 0..1

    bool fillButtonShown = false;      // the refinery's: hold "Filling"
    bool fillParkButtonShown = false;  // the fuel station's: press "FillingPark"

    PanelKind panel = PanelKind::None;
    platform::Button* panelButton = nullptr;  // the button a player would press on it
    bool resultsCounted = false;  // the complete panel shows its buttons: counting is done
    std::string resultsCoins;     // the complete panel's picked-up coins as shown

    FlightView flight;

    float timeScale = 1;
    float referenceTime = 0;  // seconds of a clean drive; 0 when the level does not say
};

}  // namespace autopilot
