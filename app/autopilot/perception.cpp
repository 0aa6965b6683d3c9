/*
 * Builds a fresh Sight on each look() by reading the game's own objects: panels first, then the
 * truck, the route, the hold zones, the flight and the fill gauges. Finding the zones, stations
 * and flight sensors takes a walk through the level's object tree, so refresh() does that only now
 * and then and keeps the references in member lists. What those objects show, such as fill amounts
 * and visible buttons, is read again on each look through the kept references. Objects that are
 * absent or hidden leave their part of the Sight at its defaults.
 */
#include "app/autopilot/perception.h"

#include <algorithm>

#include "hud/money_counter_add.h"
#include "hud/ui_game_controller.h"
#include "hud/ui_manager_object.h"
#include "level/checkpoint.h"
#include "level/checkpoint_controller.h"
#include "level/continue.h"
#include "level/continue_end.h"
#include "level/level_manger.h"
#include "level/level_properties.h"
#include "level/level_reference.h"
#include "level/look_at_target_controller.h"
#include "level/oil_park_refainery.h"
#include "level/oil_refainery.h"
#include "level/trigger_parking.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button_navigation.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "vehicle/game_controller.h"

namespace autopilot {

namespace {

bool shown(const platform::GameObject* o) { return o && o->activeInHierarchy(); }

platform::Button* shownButton(const platform::GameObject* o) {
    return shown(o) ? o->getComponent<platform::Button>() : nullptr;
}

// A sensor shows it was entered by switching on its child "Zone".
bool entered(const platform::GameObject* sensor) {
    // The first child called "Zone" decides. Its own active flag is read, so a hidden parent does
    // not make an entered sensor look unentered; a sensor without such a child counts as not
    // entered.
    if (!sensor) return false;
    for (const platform::Transform* child : sensor->transform().children())
        if (child->gameObject().name() == "Zone") return child->gameObject().activeSelf();
    return false;
}

// "TakeOff2" with the prefix "TakeOff" gives "2". A name without the prefix and a name that is
// only the prefix both give an empty string, which callers take as no match.
std::string legNumber(const std::string& name, const std::string& prefix) {
    return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : std::string();
}

// A hidden gauge counts as 0, so a fill amount left over on an image that was switched off is not
// taken for progress.
float fillOf(const platform::Image* image) {
    return image && image->gameObject().activeInHierarchy() ? static_cast<float>(image->fillAmount) : 0.0f;
}

void lookAtPanels(Sight& s) {
    UIManagerObject* ui = UIManagerObject::instance.get();
    if (!ui) return;
    // Topmost first: an end-of-level panel covers whatever was up before it.
    const std::pair<PanelKind, platform::GameObject*> panels[] = {
        {PanelKind::Complete, ui->levelCompleteMenu.get()}, {PanelKind::Fail, ui->levelFailMenu.get()},
        {PanelKind::Revive, ui->ReviewPanel.get()},         {PanelKind::FreeRevive, ui->freeRevivePanel.get()},
        {PanelKind::TimeUp, ui->timeUpDialog.get()},        {PanelKind::Continue, ui->ContinuePannel.get()},
        {PanelKind::Pause, ui->pauseMenu.get()},            {PanelKind::Objective, ui->ObjectivePanel.get()},
    };
    // The first shown panel in the order above wins and ends the search, so panels beneath it go
    // unreported.
    for (const auto& [kind, object] : panels) {
        if (!shown(object)) continue;
        s.panel = kind;
        // The button to press is the one the panel's navigation selects first. While that button
        // is hidden, panelButton stays unset though the panel itself is reported.
        if (auto* nav = object->getComponent<platform::ButtonNavigation>()) {
            platform::Button* b = nav->firstSelected.get();
            if (b && b->gameObject().activeInHierarchy()) s.panelButton = b;
        }
        if (kind == PanelKind::Complete) {
            if (auto* counter = object->getComponent<MoneyCounterAdd>()) {
                // The results count as final once the counter's AllButton is on screen; until then
                // the text read below may still be changing.
                s.resultsCounted = shown(counter->AllButton.get());
                if (!counter->rewradMoneyText.empty())
                    if (platform::Text* t = counter->rewradMoneyText[0].get()) s.resultsCoins = t->text;
            }
        }
        return;
    }
}

void lookAtRoute(Sight& s, LevelManger& level) {
    CheckpointController* chain = nullptr;
    if (LevelProperties* props = level.CurrentLevelProperties.get()) {
        const platform::GameObject& group = props->gameObject();
        if (auto* ref = group.getComponent<LevelReference>()) s.referenceTime = ref->referenceTime;
        chain = group.getComponentInChildren<CheckpointController>();
    }
    if (chain) {
        // The id counts from 0 and the reported number from 1, so id 0 is checkpoint 1.
        s.checkpointNumber = chain->CheckpointId + 1;
        if (Checkpoint* c = chain->CurrentCheckpoint.get()) {
            s.checkpointName = c->gameObject().name();
            s.checkpointShown = c->gameObject().activeInHierarchy();
            s.checkpoint = c->gameObject().transform().position();
        }
    }
    // The arrow the player sees: the truck's own.
    platform::Transform* target = nullptr;
    if (platform::GameObject* arrow = level.ArrowSelectedPlayer.get())
        if (auto* look = arrow->getComponent<LookAtTargetController>()) target = look->Target.get();
    // The chain's own arrow is only a fallback, used when the truck's arrow is missing or has no
    // target. With neither, the Sight keeps hasTarget unset, but the checkpoint fields filled
    // above remain.
    if (!target && chain && chain->Arrow.get()) target = chain->Arrow->Target.get();
    if (!target) return;
    s.hasTarget = true;
    s.target = target->position();
    const platform::GameObject& o = target->gameObject();
    s.targetName = o.name();
    s.targetIsHoldZone = o.getComponent<Continue>() || o.getComponent<ContinueEnd>();
    // Without a current checkpoint the target's name stands in, so there is still a place to
    // report.
    if (s.checkpointName.empty()) s.checkpointName = s.targetName;
}

}  // namespace

Sight Perception::look(const platform::World&) {
    Sight s;
    s.timeScale = platform::Time::timeScale();
    // Panels are read before the check for a level and a truck, so they are reported even when
    // look() returns early.
    lookAtPanels(s);
    LevelManger* level = LevelManger::instance.get();
    platform::GameObject* truck = level ? level->selectPlayer.get() : nullptr;
    if (!level || !truck) return s;
    s.inLevel = true;
    s.levelId = level;
    s.vehicleShown = truck->activeInHierarchy();
    s.controlsShown = shown(level->driveCanvas.get());
    // Both the drive canvas and the controls group must be visible. If the group does not exist,
    // the canvas alone decides.
    if (UIManagerObject* ui = UIManagerObject::instance.get())
        if (platform::GameObject* controls = ui->AllControlsbuttons.get()) s.controlsShown = s.controlsShown && shown(controls);
    const platform::Transform& t = truck->transform();
    s.pose.position = t.position();
    s.pose.forward = t.forward();
    s.pose.right = t.right();
    // From km/h to metres a second: 36 km/h becomes 10.
    if (auto* v = truck->getComponent<platform::VehicleController>()) s.pose.speed = v->speedKmh() / 3.6f;
    lookAtRoute(s, *level);

    // A change of level forces a new walk at once, since the kept references belong to the old
    // one. Otherwise the lists may be up to kZoneRefreshFrames looks old, and a zone that appears
    // in between is seen only at the next walk.
    if (zonesLevel_ != s.levelId || --framesToZoneRefresh_ <= 0) {
        refresh(level->CurrentLevelProperties ? &level->CurrentLevelProperties->gameObject() : nullptr);
        zonesLevel_ = s.levelId;
        framesToZoneRefresh_ = kZoneRefreshFrames;
    }
    s.holdZones = zones_;
    lookAtFlight(s);

    // The largest fill among all gauges is reported, whichever zone it belongs to: an attach gauge
    // at 0.2 and a bay at 0.7 give 0.7. This assignment comes first because the loops below only
    // raise the value.
    s.holdFill = fillOf(level->attachFiller.get());
    // isPark is tested again here because the list may predate the moment it was set; a reference
    // that resolves to null is skipped.
    for (const auto& ref : bays_)
        if (TriggerParking* bay = ref.get(); bay && !bay->isPark) s.holdFill = std::max(s.holdFill, fillOf(bay->image.get()));
    for (const auto& ref : pickups_)
        if (Continue* c = ref.get()) s.holdFill = std::max(s.holdFill, fillOf(c->continueImage.get()));
    for (const auto& ref : dropOffs_)
        if (ContinueEnd* c = ref.get()) s.holdFill = std::max(s.holdFill, fillOf(c->continueImage.get()));
    // One refinery with its button showing is enough. A disabled component does not count, even if
    // its button is still visible.
    for (const auto& ref : refineries_)
        if (OilRefainery* r = ref.get())
            s.fillButtonShown = s.fillButtonShown || (r->isActiveAndEnabled() && shown(r->fillingbutton.get()));
    for (const auto& ref : fuelStations_)
        if (OilParkRefainery* r = ref.get())
            s.fillParkButtonShown = s.fillParkButtonShown || (r->isActiveAndEnabled() && shown(r->fillingbutton.get()));
    return s;
}

void Perception::refresh(const platform::GameObject* group) {
    // The lists are emptied before the group is tested, so a level without one ends up with no
    // zones instead of the previous level's.
    zones_.clear();
    legs_.clear();
    bays_.clear();
    pickups_.clear();
    dropOffs_.clear();
    refineries_.clear();
    fuelStations_.clear();
    if (group) collect(*group);
}

// Zones and stations all live in the level's own group: walking it is far cheaper than a
// search of the whole world.
void Perception::collect(const platform::GameObject& o) {
    // An inactive object hides its whole subtree from the walk, so zones below it join the lists
    // only at a refresh after it is switched on.
    if (!o.activeInHierarchy() || o.isDestroyed()) return;
    const std::string& tag = o.tag();
    // Direct children of "FlightZones" are flight sensors and nothing else: the walk does not go
    // on into them, and tags or station components on them are ignored. The cast is needed because
    // the sensor list keeps mutable references while the walk is const.
    if (const platform::GameObject* parent = o.parentObject(); parent && parent->name() == "FlightZones") {
        collectSensor(const_cast<platform::GameObject&>(o));
        return;
    }
    // A tagged zone goes by its parent's name when it has a parent.
    if (tag == "Attach" || tag == "Park" || tag == "FuelPark")
        zones_.push_back({o.transform().position(), o.parentObject() ? o.parentObject()->name() : o.name()});
    if (auto* bay = o.getComponent<TriggerParking>()) {
        // The bay is kept even when it no longer qualifies as a zone to drive to, since its gauge
        // is looked at separately.
        bays_.emplace_back(bay);
        // A used bay loses its trigger.
        if (!bay->isPark && o.getComponent<platform::Collider>()) zones_.push_back({o.transform().position(), "ParkingBay"});
    }
    if (auto* c = o.getComponent<Continue>()) pickups_.emplace_back(c);
    if (auto* c = o.getComponent<ContinueEnd>()) dropOffs_.emplace_back(c);
    if (auto* r = o.getComponent<OilRefainery>()) refineries_.emplace_back(r);
    if (auto* r = o.getComponent<OilParkRefainery>()) fuelStations_.emplace_back(r);
    for (const platform::Transform* child : o.transform().children()) collect(child->gameObject());
}

}  // namespace autopilot

namespace autopilot {

void Perception::collectSensor(platform::GameObject& sensor) {
    const std::string& name = sensor.name();
    std::string leg = legNumber(name, "TakeOff");
    const bool takeOff = !leg.empty();
    if (!takeOff) leg = legNumber(name, "Landing");
    if (leg.empty()) return;
    // The two ends of a straight meet through their shared suffix, in whichever order the walk
    // finds them: "TakeOff2" opens the entry "2" and "Landing2" fills its other half. A second
    // sensor of the same name replaces the first.
    auto it = std::find_if(legs_.begin(), legs_.end(), [&](const LegSensors& l) { return l.name == leg; });
    if (it == legs_.end()) it = legs_.insert(legs_.end(), LegSensors{leg, nullptr, nullptr});
    (takeOff ? it->takeOff : it->landing) = &sensor;
}

void Perception::lookAtFlight(Sight& s) const {
    FlightView& f = s.flight;
    for (const LegSensors& l : legs_) {
        const platform::GameObject* up = l.takeOff.get();
        const platform::GameObject* down = l.landing.get();
        // A straight with only one of its sensors found is left out, as there would be no
        // direction to fly.
        if (!up || !down) continue;
        f.legs.push_back({up->name(), down->name(), up->transform().position(), down->transform().position(), entered(up), entered(down)});
    }
    GameController* flight = GameController::instance.get();
    // The straights stay in the view without a flight controller; only the buttons and the flyer
    // are left unset.
    if (!flight) return;
    f.flyButton = shownButton(flight->flybutton.get());
    f.landButton = shownButton(flight->land_button.get());
    if (platform::GameObject* flyer = flight->flyingObject.get(); flyer && !flyer->isDestroyed()) {
        // With a flying object present exactly one of the two flags is set, by isfly; without one
        // neither is touched.
        f.airborne = flight->isfly;
        f.descending = !flight->isfly;
        const platform::Transform& t = flyer->transform();
        f.flyer.position = t.position();
        f.flyer.forward = t.forward();
        f.flyer.right = t.right();
        f.flyerUp = t.up();
        // Speed is the part of the velocity along the nose, so falling or sliding sideways adds
        // nothing: velocity (0, -3, 20) with the nose along z gives 20, and moving backwards gives
        // a negative speed.
        if (auto* body = flyer->getComponent<platform::Rigidbody>())
            f.flyer.speed = platform::Vec3::dot(body->velocity(), f.flyer.forward.normalized());
    }
    if (LevelManger* level = LevelManger::instance.get())
        if (platform::Slider* slider = level->slider.get(); slider && slider->gameObject().activeInHierarchy()) {
            // The throttle is offered only while its slider is visible, so a null throttle means
            // there is nothing to drag.
            f.throttle = slider;
            f.throttleValue = slider->value;
        }
    // Only direct children of a visible info panel are searched for "Ok", and the button is set
    // only if it is itself showing.
    if (platform::GameObject* canvas = flight->fly_canvas.get(); shown(canvas))
        if (auto* controls = canvas->getComponent<UIGameController>(); controls && shown(controls->InfoPanel.get()))
            for (const platform::Transform* child : controls->InfoPanel->transform().children())
                if (child->gameObject().name() == "Ok") f.infoButton = shownButton(&child->gameObject());
}

}  // namespace autopilot
