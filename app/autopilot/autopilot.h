#pragma once
// Autopilot: plays the current level as a player would. Each frame, once the frame is done, it
// looks at what is on screen (Perception), decides what to do and acts only through the
// player's inputs: the "Horizontal" and "Vertical" axes and the driving controls' virtual
// buttons, and taps on the panels' buttons through pointer routing. It follows the guidance
// arrow, stops in hold zones until they fill, works the station buttons, waits out cut-scenes
// and scans, backs out when stuck, closes panels and takes revives; on a flight straight it takes
// off, flies to the landing sensor on the stick and the throttle slider and lands; on the
// results of a finished level it stops. It gives up after its limit of game time.

#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/obstacle_probe.h"
#include "app/autopilot/panel_tapper.h"
#include "app/autopilot/perception.h"
#include "app/autopilot/slider_mover.h"
#include "app/autopilot/steering.h"
#include "platform/core/world.h"

namespace platform {
class UISystem;
}

namespace autopilot {

enum class Activity {
    WaitingForLevel, Panel, Driving, Approaching, Holding, Filling, Waiting, Reversing, TakingOff, Flying, Landing,
    Finished, GaveUp
};
const char* activityName(Activity a);

struct Outcome {
    bool done() const { return finished || gaveUp; }
    bool finished = false;
    bool gaveUp = false;
    double gameTime = 0;      // scaled seconds from the level's start to its results
    float referenceTime = 0;  // the level's clean drive
    std::string coins;        // as the results panel shows them
    int attempts = 1;         // 1 + every fail it had to come back from
    platform::Vec3 stuckAt;   // where the truck stood when it gave up
    int checkpointNumber = 0;
    std::string checkpointName;
};

// The line the sweep reads: "autopilot: level 7 series 0 finished: ...".
std::string outcomeLine(int level, int series, const Outcome& outcome);

class Autopilot : public platform::FrameSubsystem {
public:
    // Without a limit it gives up after twice the level's reference time.
    Autopilot(platform::World& world, platform::UISystem& ui, std::optional<double> limitSeconds = std::nullopt);
    ~Autopilot() override;
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    const Outcome& outcome() const { return outcome_; }
    Activity activity() const { return activity_; }
    // Lets go of every input it holds (it does so by itself when it stops).
    void letGo();

    void endFrame() override;

    // Seconds of game time with the pedal down and no headway before it backs out.
    static constexpr double kStuckAfter = 1.5;
    static constexpr double kReverseFor = 1.8;
    // With no reference time to go by.
    static constexpr double kDefaultLimit = 600;

private:
    void step();
    void onNewLevel(const Sight& s);
    void handlePanel(const Sight& s);
    void drive(const Sight& s);
    // The take-off, the flight and the descent; false when there is none to handle.
    bool handleFlight(const Sight& s);
    bool takeOff(const Sight& s);
    void fly(const Sight& s);
    void apply(const DriveCommand& c);
    void setActivity(Activity a, const std::string& why);
    void finish(const Sight& s);
    void giveUp(const Sight& s);
    // The nearest hold zone between the truck and the arrow's target, if any.
    const HoldZone* zoneOnTheWay(const Sight& s) const;
    bool isFailPanel(PanelKind k) const;

    platform::World& world_;
    platform::UISystem& ui_;
    std::optional<double> limit_;
    Perception perception_;
    ObstacleProbe probe_;
    Steering steering_;
    PanelTapper tapper_;
    Outcome outcome_;
    Activity activity_ = Activity::WaitingForLevel;

    const void* level_ = nullptr;
    PanelKind lastPanel_ = PanelKind::None;
    int panelWait_ = 0;         // frames before the next tap on a panel
    double stuckFor_ = 0;       // game seconds with the pedal down and no headway
    double reverseLeft_ = 0;    // game seconds of backing out still to go
    int fillParkWait_ = 0;      // frames before the next press of "FillingPark"
    bool fillingHeld_ = false;  // "Filling" is held down
    std::string goalName_;  // where it drives to now, for the log
    SliderMover throttle_;
    std::vector<std::string> flown_;  // the legs taken off along in this level
    std::string flightLeg_;           // the leg in the air now
    int flightWait_ = 0;              // frames before the next tap on a flight button
};

}  // namespace autopilot
