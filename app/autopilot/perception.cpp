#include "app/autopilot/perception.h"

#include <algorithm>

#include "hud/money_counter_add.h"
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
#include "platform/ui/button_navigation.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace autopilot {

namespace {

bool shown(const platform::GameObject* o) { return o && o->activeInHierarchy(); }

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
    for (const auto& [kind, object] : panels) {
        if (!shown(object)) continue;
        s.panel = kind;
        if (auto* nav = object->getComponent<platform::ButtonNavigation>()) {
            platform::Button* b = nav->firstSelected.get();
            if (b && b->gameObject().activeInHierarchy()) s.panelButton = b;
        }
        if (kind == PanelKind::Complete) {
            if (auto* counter = object->getComponent<MoneyCounterAdd>()) {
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
    if (!target && chain && chain->Arrow.get()) target = chain->Arrow->Target.get();
    if (!target) return;
    s.hasTarget = true;
    s.target = target->position();
    const platform::GameObject& o = target->gameObject();
    s.targetName = o.name();
    s.targetIsHoldZone = o.getComponent<Continue>() || o.getComponent<ContinueEnd>();
    if (s.checkpointName.empty()) s.checkpointName = s.targetName;
}

}  // namespace

Sight Perception::look(const platform::World&) {
    Sight s;
    s.timeScale = platform::Time::timeScale();
    lookAtPanels(s);
    LevelManger* level = LevelManger::instance.get();
    platform::GameObject* truck = level ? level->selectPlayer.get() : nullptr;
    if (!level || !truck) return s;
    s.inLevel = true;
    s.levelId = level;
    s.vehicleShown = truck->activeInHierarchy();
    s.controlsShown = shown(level->driveCanvas.get());
    if (UIManagerObject* ui = UIManagerObject::instance.get())
        if (platform::GameObject* controls = ui->AllControlsbuttons.get()) s.controlsShown = s.controlsShown && shown(controls);
    const platform::Transform& t = truck->transform();
    s.pose.position = t.position();
    s.pose.forward = t.forward();
    s.pose.right = t.right();
    if (auto* v = truck->getComponent<platform::VehicleController>()) s.pose.speed = v->speedKmh() / 3.6f;
    lookAtRoute(s, *level);

    if (zonesLevel_ != s.levelId || --framesToZoneRefresh_ <= 0) {
        refresh(level->CurrentLevelProperties ? &level->CurrentLevelProperties->gameObject() : nullptr);
        zonesLevel_ = s.levelId;
        framesToZoneRefresh_ = kZoneRefreshFrames;
    }
    s.holdZones = zones_;

    s.holdFill = fillOf(level->attachFiller.get());
    for (const auto& ref : bays_)
        if (TriggerParking* bay = ref.get(); bay && !bay->isPark) s.holdFill = std::max(s.holdFill, fillOf(bay->image.get()));
    for (const auto& ref : pickups_)
        if (Continue* c = ref.get()) s.holdFill = std::max(s.holdFill, fillOf(c->continueImage.get()));
    for (const auto& ref : dropOffs_)
        if (ContinueEnd* c = ref.get()) s.holdFill = std::max(s.holdFill, fillOf(c->continueImage.get()));
    for (const auto& ref : refineries_)
        if (OilRefainery* r = ref.get())
            s.fillButtonShown = s.fillButtonShown || (r->isActiveAndEnabled() && shown(r->fillingbutton.get()));
    for (const auto& ref : fuelStations_)
        if (OilParkRefainery* r = ref.get())
            s.fillParkButtonShown = s.fillParkButtonShown || (r->isActiveAndEnabled() && shown(r->fillingbutton.get()));
    return s;
}

void Perception::refresh(const platform::GameObject* group) {
    zones_.clear();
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
    if (!o.activeInHierarchy() || o.isDestroyed()) return;
    const std::string& tag = o.tag();
    if (tag == "Attach" || tag == "Park" || tag == "FuelPark")
        zones_.push_back({o.transform().position(), o.parentObject() ? o.parentObject()->name() : o.name()});
    if (auto* bay = o.getComponent<TriggerParking>()) {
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
