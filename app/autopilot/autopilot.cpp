/*
 * Plays a level through virtual input. Once a frame endFrame runs step, which takes a Sight of the
 * world, updates the outcome and checks the time limit. An open panel then gets the frame first, a
 * flight second, and otherwise drive picks a goal and steers to it. Axes and held buttons go out
 * under the Autopilot source, while panel and flight buttons are pressed through the tapper. The
 * activity, the timers and the list of flown legs carry over between frames, so the order of the
 * checks matters.
 */
#include "app/autopilot/autopilot.h"

#include <cmath>
#include <cstdio>

#include "app/autopilot/flight_pilot.h"
#include "level/level_manger.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace autopilot {

using platform::InputSource;
using platform::VirtualInput;

// With no default case, a compiler that checks enum switches can point out a newly added activity.
// The "?" covers a value outside the enumeration.
const char* activityName(Activity a) {
    switch (a) {
        case Activity::WaitingForLevel: return "waiting for the level";
        case Activity::Panel: return "closing a panel";
        case Activity::Driving: return "driving";
        case Activity::Approaching: return "approaching a hold zone";
        case Activity::Holding: return "holding still";
        case Activity::Filling: return "filling";
        case Activity::Waiting: return "waiting";
        case Activity::Reversing: return "reversing";
        case Activity::TakingOff: return "taking off";
        case Activity::Flying: return "flying";
        case Activity::Landing: return "landing";
        case Activity::Finished: return "finished";
        case Activity::GaveUp: return "gave up";
    }
    return "?";
}

namespace {

// Rounds to one decimal, so 61.26 becomes "61.3". A text too long for the buffer is cut off, not
// written past its end.
std::string oneDecimal(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

}  // namespace

// A finished level reports its coins, with an empty text written as 0; an unfinished one reports
// where the truck stood and which checkpoint it was heading to.
std::string outcomeLine(int level, int series, const Outcome& o) {
    std::string line = "autopilot: level " + std::to_string(level) + " series " + std::to_string(series);
    const std::string times = "game time " + oneDecimal(o.gameTime) + " s, reference " + oneDecimal(o.referenceTime) + " s";
    if (o.finished)
        return line + " finished: " + times + ", coins " + (o.coins.empty() ? "0" : o.coins) + ", attempts " +
               std::to_string(o.attempts);
    return line + " not finished: stuck at (" + oneDecimal(o.stuckAt.x) + ", " + oneDecimal(o.stuckAt.y) + ", " +
           oneDecimal(o.stuckAt.z) + ") heading to checkpoint " + std::to_string(o.checkpointNumber) + " (" +
           o.checkpointName + "), " + times + ", attempts " + std::to_string(o.attempts);
}

Autopilot::Autopilot(platform::World& world, platform::UISystem& ui, std::optional<double> limitSeconds)
    : world_(world), ui_(ui), limit_(limitSeconds) {
    // The world is handed a plain pointer to this object, so the destructor has to take it out
    // again.
    world_.addSubsystem(this);
    platform::log::info("autopilot: on");
}

Autopilot::~Autopilot() {
    world_.removeSubsystem(this);
    letGo();
    // Updates normally come from step, which no longer runs for this object. The tapper gets one
    // last update and the throttle is updated until it is no longer busy, so that a drag is not
    // left half done.
    tapper_.update(ui_);
    while (throttle_.busy()) throttle_.update(ui_);
}

void Autopilot::letGo() {
    VirtualInput::current().releaseAll(InputSource::Autopilot);
    VirtualInput::current().setAxis(InputSource::Autopilot, "Horizontal", 0);
    VirtualInput::current().setAxis(InputSource::Autopilot, "Vertical", 0);
    // Must follow the release above: left true, drive would take the Filling button as still held
    // and not press it again.
    fillingHeld_ = false;
}

void Autopilot::endFrame() { step(); }

void Autopilot::setActivity(Activity a, const std::string& why) {
    // The same activity with a new reason also returns here, so the log gets a line for a change
    // and not one for each frame.
    if (a == activity_) return;
    // Holds and cut-scenes use up zones and stations: look for them afresh on the way in and out.
    if (a == Activity::Holding || a == Activity::Waiting || activity_ == Activity::Holding || activity_ == Activity::Waiting)
        perception_.invalidate();
    activity_ = a;
    platform::log::info(std::string("autopilot: ") + activityName(a) + (why.empty() ? "" : " (" + why + ")"));
}

bool Autopilot::isFailPanel(PanelKind k) const {
    return k == PanelKind::Fail || k == PanelKind::Revive || k == PanelKind::FreeRevive || k == PanelKind::TimeUp;
}

void Autopilot::step() {
    // These updates come before the early returns, so a press or drag begun in an earlier frame
    // can go on even after the outcome is done.
    tapper_.update(ui_);
    throttle_.update(ui_);
    if (outcome_.done()) return;
    const Sight s = perception_.look(world_);
    if (!s.inLevel) {
        setActivity(Activity::WaitingForLevel, "");
        return;
    }
    if (s.levelId != level_) onNewLevel(s);
    // The level is over once its results are up: their counting is not play.
    if (s.panel != PanelKind::Complete) outcome_.gameTime += platform::Time::deltaTime();
    outcome_.referenceTime = s.referenceTime;
    outcome_.checkpointNumber = s.checkpointNumber;
    outcome_.checkpointName = s.checkpointName;

    // A fail flow begins: one more attempt, whether it ends in a revive or a replay.
    if (isFailPanel(s.panel) && !isFailPanel(lastPanel_)) {
        // Counted on the change from no fail panel to a fail panel. Fail followed directly by
        // Revive is one attempt, because lastPanel_ is already a fail panel by then.
        ++outcome_.attempts;
        platform::log::info(std::string("autopilot: failed (") + panelName(s.panel) + " panel), attempt " +
                            std::to_string(outcome_.attempts));
    }
    lastPanel_ = s.panel;

    // A given limit wins, then twice the reference time, then kDefaultLimit. A reference of 90 s
    // allows 180 s, and exactly 180 s still plays on because the test is strict.
    const double limit = limit_ ? *limit_ : (s.referenceTime > 0 ? 2.0 * s.referenceTime : kDefaultLimit);
    if (outcome_.gameTime > limit && s.panel != PanelKind::Complete) {
        giveUp(s);
        return;
    }
    if (s.panel != PanelKind::None) {
        handlePanel(s);
        return;
    }
    // True means that the flight code used this frame; drive must not write its own axis values
    // over it.
    if (handleFlight(s)) return;
    drive(s);
}

void Autopilot::onNewLevel(const Sight& s) {
    level_ = s.levelId;
    stuckFor_ = reverseLeft_ = 0;
    flown_.clear();
    flightLeg_.clear();
    probe_.forget();
    platform::log::info("autopilot: level in play, reference time " + oneDecimal(s.referenceTime) + " s");
}

void Autopilot::handlePanel(const Sight& s) {
    // Let go first, so the truck does not keep its pedal and steering while a panel is up.
    letGo();
    if (s.panel == PanelKind::Complete) {
        setActivity(Activity::Finished, "results on screen");
        // The coins are read once the counting has ended. Until then the activity already says
        // Finished, but the outcome is not marked so.
        if (s.resultsCounted) finish(s);
        return;
    }
    setActivity(Activity::Panel, panelName(s.panel));
    // The free revive plays itself out; the others wait for a press.
    if (!s.panelButton) return;
    // Counts frames, not seconds: after a tap, the next 20 frames with a button on show pass
    // without a press, and after a refusal 10.
    if (panelWait_ > 0) {
        --panelWait_;
        return;
    }
    // A Busy result sets no wait and logs nothing, so the press is tried again on the next frame.
    const PanelTapper::Result r = tapper_.tap(ui_, *s.panelButton);
    if (r == PanelTapper::Result::Tapped) {
        platform::log::info(std::string("autopilot: tap ") + s.panelButton->gameObject().path() + " on the " +
                            panelName(s.panel) + " panel");
        // Give the panel time to react before pressing again.
        panelWait_ = 20;
    } else if (r != PanelTapper::Result::Busy) {
        platform::log::debug("autopilot: cannot tap " + s.panelButton->gameObject().path() + ": " + tapper_.lastRefusal());
        panelWait_ = 10;
    }
}

// Returns the nearest hold zone that passes the distance and direction tests, or null. Within 3 m
// the direction is ignored, since a zone the truck stands on can lie at an odd bearing. The
// pointer refers into s.holdZones and is good for as long as that Sight.
const HoldZone* Autopilot::zoneOnTheWay(const Sight& s) const {
    const HoldZone* best = nullptr;
    float bestDistance = 0;
    const float toTarget = s.hasTarget ? Steering::groundDistance(s.pose.position, s.target) : 1e9f;
    for (const HoldZone& z : s.holdZones) {
        const float d = Steering::groundDistance(s.pose.position, z.position);
        // With the target 30 m away, a zone at 33 m stays and one at 35 m is dropped. Without a
        // target, toTarget is 1e9 and the 70 m limit decides alone.
        if (d > 70 || d > toTarget + 4) continue;
        // Behind the truck, or far off to the side: not the road it is on.
        if (d > 3 && std::fabs(Steering::bearing(s.pose, z.position)) > 50) continue;
        if (!best || d < bestDistance) {
            best = &z;
            bestDistance = d;
        }
    }
    return best;
}

// The first case that applies takes the frame: station buttons, controls away, an indicator
// filling, a reverse under way. After those a goal is chosen and steered to.
void Autopilot::drive(const Sight& s) {
    VirtualInput& input = VirtualInput::current();
    // Station buttons come up while the driving controls are away.
    if (s.fillButtonShown || s.fillParkButtonShown) {
        setActivity(Activity::Filling, s.fillButtonShown ? "Filling" : "FillingPark");
        input.setAxis(InputSource::Autopilot, "Horizontal", 0);
        input.setAxis(InputSource::Autopilot, "Vertical", 0);
        // Filling is pressed once and stays held across frames, with fillingHeld_ as the record of
        // it. FillingPark is tapped instead, and again after 30 frames if its button is still
        // shown.
        if (s.fillButtonShown && !fillingHeld_) {
            input.pressButton(InputSource::Autopilot, "Filling");
            fillingHeld_ = true;
        }
        if (s.fillParkButtonShown && --fillParkWait_ <= 0) {
            input.tapButton(InputSource::Autopilot, "FillingPark");
            fillParkWait_ = 30;
        }
        return;
    }
    // Filling's button has left the screen, so the held press has to end before the truck drives
    // on.
    if (fillingHeld_) {
        input.releaseButton(InputSource::Autopilot, "Filling");
        fillingHeld_ = false;
    }
    if (!s.vehicleShown || !s.controlsShown || s.timeScale < 0.01f) {
        setActivity(Activity::Waiting, !s.vehicleShown ? "cut-scene" : !s.controlsShown ? "controls away" : "game frozen");
        apply(Steering::hold());
        // Standing still on purpose must not count towards being stuck.
        stuckFor_ = 0;
        return;
    }
    if (s.holdFill > 0) {
        setActivity(Activity::Holding, "a fill indicator is filling");
        apply(Steering::hold());
        stuckFor_ = 0;
        return;
    }
    const double dt = platform::Time::deltaTime();
    if (reverseLeft_ > 0) {
        reverseLeft_ -= dt;
        // Without a target, the truck backs away from a point just ahead of its own nose.
        apply(Steering::reverseFrom(s.pose, s.hasTarget ? s.target : s.pose.position + s.pose.forward));
        return;
    }
    const HoldZone* zone = zoneOnTheWay(s);
    if (!zone && !s.hasTarget) {
        setActivity(Activity::Waiting, "no target");
        apply(Steering::hold());
        return;
    }
    // A zone on the way comes before the target. stop asks the steering to halt at the goal; it
    // turns false again below when a checkpoint or a runway's take-off point becomes the goal, as
    // those are driven through.
    bool stop = zone || s.targetIsHoldZone;
    platform::Vec3 goal = zone ? zone->position : s.target;
    std::string goalName = zone ? zone->name : s.targetName;
    // The arrow may point past the chain (at a drop-off far down the route): the road there
    // runs through the checkpoint on show.
    if (!zone && s.checkpointShown &&
        Steering::groundDistance(s.pose.position, s.checkpoint) + 5 < Steering::groundDistance(s.pose.position, s.target)) {
        // Taken when the checkpoint is more than 5 m nearer than the target: with the target at 60
        // m, a checkpoint at 40 m passes (45 < 60) and one at 56 m does not (61 < 60 fails).
        stop = false;
        goal = s.checkpoint;
        goalName = s.checkpointName;
    }
    if (!zone)
        if (const FlightLeg* runway = FlightPilot::runwayAhead(s, goal, flown_)) {
            stop = false;
            goal = runway->takeOff;
            goalName = runway->name;
        }
    const Activity next = zone || stop ? Activity::Approaching : Activity::Driving;
    // setActivity is silent while the activity stays the same, so a change of goal within it is
    // logged here, before goalName_ takes the new name.
    if (next == activity_ && goalName != goalName_) platform::log::info("autopilot: " + std::string(activityName(next)) + " (" + goalName + ")");
    setActivity(next, goalName);
    goalName_ = goalName;
    // The probe's last reading serves when the world has no physics; otherwise a new look replaces
    // it.
    const Clearance* room = &probe_.last();
    if (const platform::PhysicsWorld* physics = platform::PhysicsWorld::of(world_)) {
        const LevelManger* level = LevelManger::instance.get();
        room = &probe_.look(*physics, s.pose, level ? level->selectPlayer.get() : nullptr);
    }
    const DriveCommand c = steering_.towards(s.pose, goal, stop, *room);
    apply(c);
    if (platform::log::outputLevel() == platform::log::Level::Debug) {
        platform::log::debug("autopilot: to " + goalName + " bearing " +
                             oneDecimal(Steering::bearing(s.pose, goal)) + " distance " +
                             oneDecimal(Steering::groundDistance(s.pose.position, goal)) + " speed " +
                             oneDecimal(s.pose.speed) + " steer " + oneDecimal(c.steer) + " pedal " + oneDecimal(c.vertical));
    }
    // Pedal down and going nowhere: something holds the nose.
    if (c.vertical > 0.3f && std::fabs(s.pose.speed) < 0.4f) {
        // One frame with less pedal or more speed sets this back to 0, so the stall has to be
        // unbroken. Past kStuckAfter the reverse timer is set, and the reversing itself begins on
        // the next frame that reaches the check above.
        stuckFor_ += dt;
        if (stuckFor_ > kStuckAfter) {
            stuckFor_ = 0;
            reverseLeft_ = kReverseFor;
            setActivity(Activity::Reversing, "stuck");
        }
    } else {
        stuckFor_ = 0;
    }
}

// Returns true when it used the frame and false to leave it to drive. The order is the info panel,
// in the air, descending, just landed, a take-off under way, and last a new take-off.
bool Autopilot::handleFlight(const Sight& s) {
    const FlightView& f = s.flight;
    // Counts frames and is shared by the info, fly and land presses.
    if (flightWait_ > 0) --flightWait_;
    // The flight controls' info panel holds the game until it is closed.
    if (f.infoButton) {
        setActivity(Activity::Waiting, "flight info");
        letGo();
        if (flightWait_ == 0 && tapper_.tap(ui_, *f.infoButton) == PanelTapper::Result::Tapped) flightWait_ = 20;
        return true;
    }
    if (f.airborne) {
        fly(s);
        return true;
    }
    if (f.descending) {
        // The wings are folded: nothing to steer until the truck is back on the road.
        if (activity_ != Activity::Landing) setActivity(Activity::Landing, flightLeg_);
        letGo();
        return true;
    }
    // Neither airborne nor descending any more, so the truck is down. There is no return here: the
    // same frame goes on to the take-off check and can end in drive.
    if (activity_ == Activity::Landing || activity_ == Activity::Flying) {
        platform::log::info("autopilot: touched down at (" + oneDecimal(s.pose.position.x) + ", " +
                            oneDecimal(s.pose.position.z) + ")");
        flightLeg_.clear();
        setActivity(Activity::Driving, "after the flight");
    }
    if (activity_ == Activity::TakingOff) {
        // takeOff allows 60 frames for the truck to leave the ground. After that the activity goes
        // back to Driving, while the leg stays listed in flown_.
        if (flightWait_ == 0) {
            setActivity(Activity::Driving, "no take-off");
        } else if (const FlightLeg* leg = FlightPilot::leg(s.flight, flightLeg_)) {
            // Straight on down the runway while the press lands.
            apply(steering_.towards(s.pose, leg->landing, false, probe_.last()));
            return true;
        }
    }
    return takeOff(s);
}

// Presses the fly button when the pilot names a leg to take. The tap uses flyButton without a test
// of its own, so it relies on takeOffLeg giving a leg just when that button is there.
bool Autopilot::takeOff(const Sight& s) {
    if (!s.vehicleShown || !s.controlsShown || s.timeScale < 0.01f || tapper_.busy()) return false;
    const FlightLeg* leg = FlightPilot::takeOffLeg(s, flown_);
    if (!leg && platform::log::outputLevel() == platform::log::Level::Debug)
        for (const FlightLeg& l : s.flight.legs)
            platform::log::debug("autopilot: " + l.name + (l.takeOffEntered ? " entered" : " not entered") +
                                 (s.flight.flyButton ? ", fly button up" : "") + ", " +
                                 oneDecimal(Steering::groundDistance(s.pose.position, l.takeOff)) + " m off, landing at " +
                                 oneDecimal(Steering::bearing(s.pose, l.landing)) + " degrees");
    if (!leg) return false;
    const PanelTapper::Result r = tapper_.tap(ui_, *s.flight.flyButton);
    if (r != PanelTapper::Result::Tapped) {
        platform::log::debug("autopilot: cannot tap the fly button: " + tapper_.lastRefusal());
        return false;
    }
    // Noted at the press and not at the landing; takeOffLeg and runwayAhead both receive this
    // list.
    flown_.push_back(leg->name);
    flightLeg_ = leg->name;
    flightWait_ = 60;
    setActivity(Activity::TakingOff, leg->name);
    apply(steering_.towards(s.pose, leg->landing, false, probe_.last()));
    return true;
}

void Autopilot::fly(const Sight& s) {
    const FlightView& f = s.flight;
    VirtualInput& input = VirtualInput::current();
    // Buttons held from driving, such as the handbrake, are let go before the stick is set on the
    // same two axes.
    input.releaseAll(InputSource::Autopilot);
    const FlightLeg* leg = FlightPilot::leg(f, flightLeg_);
    if (!leg) {
        // Airborne without a take-off of its own (a take-off it did not make): the nearest leg.
        for (const FlightLeg& l : f.legs)
            if (!leg || Steering::groundDistance(f.flyer.position, l.landing) <
                            Steering::groundDistance(f.flyer.position, leg->landing))
                leg = &l;
        // With no legs there is nothing to steer towards, so the land button is pressed if it is
        // shown.
        if (!leg) {
            if (f.landButton && flightWait_ == 0 && tapper_.tap(ui_, *f.landButton) == PanelTapper::Result::Tapped)
                flightWait_ = 20;
            return;
        }
        // Remembered, so the following frames keep to this leg instead of choosing the nearest
        // again.
        flightLeg_ = leg->name;
    }
    if (s.timeScale < 0.01f) return;
    // Landing is left as it is, because the truck can still be airborne after the land press and
    // would otherwise be put back to Flying.
    if (activity_ != Activity::Flying && activity_ != Activity::Landing)
        setActivity(Activity::Flying, "to " + leg->landingName);
    const FlightCommand c = FlightPilot::steer(f.flyer, *leg);
    input.setAxis(InputSource::Autopilot, "Horizontal", c.horizontal);
    input.setAxis(InputSource::Autopilot, "Vertical", c.vertical);
    // The slider is dragged through the UI when it is off by more than the slack and no drag is
    // running, so small differences do not start new drags.
    if (f.throttle && std::fabs(f.throttleValue - FlightPilot::kThrottle) > FlightPilot::kThrottleSlack &&
        !throttle_.busy()) {
        if (throttle_.move(ui_, *f.throttle, FlightPilot::kThrottle) != SliderMover::Result::Started)
            platform::log::debug("autopilot: cannot move the throttle: " + throttle_.lastRefusal());
    }
    if (platform::log::outputLevel() == platform::log::Level::Debug)
        platform::log::debug("autopilot: fly height " + oneDecimal(f.flyer.position.y - FlightPilot::groundHeight(*leg, f.flyer.position)) +
                             " pitch " + oneDecimal(FlightPilot::pitch(f.flyer)) + " speed " + oneDecimal(f.flyer.speed) +
                             " throttle " + oneDecimal(f.throttleValue) + " stick " + oneDecimal(c.horizontal) + ", " +
                             oneDecimal(c.vertical));
    if (flightWait_ == 0 && FlightPilot::landNow(f, *leg) &&
        tapper_.tap(ui_, *f.landButton) == PanelTapper::Result::Tapped) {
        flightWait_ = 20;
        setActivity(Activity::Landing, leg->landingEntered ? "in the landing sensor" : "past the landing sensor");
    }
}

// Writes both axes and the handbrake on each call, so a command fully replaces the one before it
// and no old value lingers.
void Autopilot::apply(const DriveCommand& c) {
    VirtualInput& input = VirtualInput::current();
    input.setAxis(InputSource::Autopilot, "Horizontal", c.steer);
    input.setAxis(InputSource::Autopilot, "Vertical", c.vertical);
    if (c.handbrake)
        input.pressButton(InputSource::Autopilot, "Handbrake");
    else
        input.releaseButton(InputSource::Autopilot, "Handbrake");
}

void Autopilot::finish(const Sight& s) {
    outcome_.finished = true;
    outcome_.coins = s.resultsCoins;
    letGo();
    platform::log::info("autopilot: level finished");
}

void Autopilot::giveUp(const Sight& s) {
    outcome_.gaveUp = true;
    // Kept for outcomeLine, which prints it as the place where the truck got stuck.
    outcome_.stuckAt = s.pose.position;
    letGo();
    setActivity(Activity::GaveUp, "out of time");
}

}  // namespace autopilot
