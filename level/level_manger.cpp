/*
 * Sets up one run in awake, then serves other components through instance. In missions the level's
 * properties give the start pose and environment; free drive uses its own marker and environment
 * group 0. Later work goes through selectPlayer, the spawned vehicle, whose parts are looked up
 * afresh on each call and may be null, so a missing part is skipped or logged. Respawns draw on
 * the static UIManagerObject::totalChance: start shows it, GamePlayRespawn spends it, and
 * ReswapnNow moves the vehicle without touching it.
 */
#include "level/level_manger.h"

#include <string>

#include "ads/data.h"
#include "ads/rewarded_ads_controller.h"
#include "hud/ui_manager_object.h"
#include "level/checkpoint.h"
#include "level/checkpoint_controller.h"
#include "level/counter_up.h"
#include "level/level_properties.h"
#include "level/time_controller.h"
#include "level/trigger_object.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/packages/minimap/minimap.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"
#include "vehicle/chase_camera_config.h"
#include "vehicle/game_controller.h"

platform::Ref<LevelManger> LevelManger::instance;

namespace {

// Level numbers past the last content group play the first one again.
constexpr int kLastContentIndex = 45;
constexpr float kCoinRefreshSeconds = 8;
// Delay before EndAnimator disables the lid's animator; a closing animation longer than this would
// be cut off.
constexpr float kLidCloseSeconds = 3;

// Asks the progress store on each call instead of caching, so coins and respawns follow the mode
// stored at that moment.
bool freeMode() { return PrefsManager::GetGameMode() == "free"; }

// Null means either an index out of range or an unset entry. With four entries, 3 is the last
// valid index, and both 4 and -1 give null.
template <class T>
T* at(const std::vector<platform::Ref<T>>& list, long index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get() : nullptr;
}

platform::Transform* transformOf(const platform::Ref<platform::GameObject>& object) {
    platform::GameObject* o = object.get();
    return o ? &o->transform() : nullptr;
}

}  // namespace

// ---- set-up

void LevelManger::awake() {
    // Set before anything is spawned or activated, so components that wake during set-up can
    // already reach the controller.
    instance = this;
    const bool free = freeMode();
    LevelProperties* props = nullptr;
    if (!free) {
        // The content group has to be chosen before the spawn, because the start marker is held in
        // its properties.
        props = chooseLevelGroup();
        CurrentLevelProperties = props;
        spawnVehicle(props ? transformOf(props->playerposition) : nullptr, "LevelProperties.playerposition");
        // Before the vehicle's own first activation, which reads it.
        if (TriggerObject* r = router(); r && props) r->isTrailer = props->isTrailor;
    } else {
        spawnVehicle(transformOf(carPositionFreeMode), "carPositionFreeMode");
    }

    coinsCounter = 0;
    // Shows the scene's value for now; start replaces it with the chances really left.
    showRespawnLabel(std::to_string(respawnText));
    // Needs the vehicle spawned above. Without one, router() is null and the arrow keeps its scene
    // value.
    if (TriggerObject* r = router()) ArrowSelectedPlayer = r->arrow;
    if (platform::Minimap* m = map.get()) m->SetTarget(selectPlayer.get());

    if (free) {
        showEnvironment(0);
        setActive(AllCoins, true);
        if (selectPlayer) placeVehicle(*startMarker());
        setActive(FreeModeTimer, true);
        setActive(hornButton, false);
        // Enabled on this branch alone; missions leave the countdown as the scene set it.
        if (TimeController* countdown = getComponent<TimeController>())
            countdown->setEnabled(true);
        else
            logError("free mode: no TimeController on the controller's object; the run has no countdown");
        setActive(freemode, true);
        // Stays null when freemode has no properties, in which case levelHasTrailer answers true.
        CurrentLevelProperties = freemode ? freemode->getComponent<LevelProperties>() : nullptr;
        if (!CurrentLevelProperties) logError("free mode: freemode is not set or has no LevelProperties");
        return;
    }

    // The environment value serves directly as an index into EnvOffRoad; a level without
    // properties gets group 0.
    showEnvironment(props ? static_cast<int>(props->CurrentLevelEnv) : 0);
    if (PrefsManager::GetLevelMode() == 0) setActive(flybutton, false);
    setActive(AllCoins, false);
}

// Maps the stored level, counted from 1, to a group counted from 0: level 12 gives index 11, level
// 46 gives 45, and 47 or above gives 0. The result is null only when group 0 is unusable as well,
// and awake then carries on without properties.
LevelProperties* LevelManger::chooseLevelGroup() {
    int level = PrefsManager::GetCurrentLevel();
    if (level <= 0) {
        logError("stored level " + std::to_string(level) + " is not a level number; playing level 1");
        level = 1;
    }
    // Set before the lookups so their log lines name the level. It keeps the stored number even
    // when the index wraps to 0.
    where_ = "level " + std::to_string(level);
    int index = level - 1;
    if (index > kLastContentIndex) index = 0;

    platform::GameObject* group = at(AllLevelContent, index);
    LevelProperties* props = group ? group->getComponent<LevelProperties>() : nullptr;
    if (!props) {
        if (!group)
            logError(where_ + ": AllLevelContent has no group " + std::to_string(index) + " (" +
                     std::to_string(AllLevelContent.size()) + " groups); playing group 0");
        else
            logError(where_ + ": content group '" + group->name() + "' has no LevelProperties; playing group 0");
        // If group 0 was the one that failed, a second lookup would give the same result.
        if (index != 0) {
            index = 0;
            group = at(AllLevelContent, 0);
            props = group ? group->getComponent<LevelProperties>() : nullptr;
            if (!props) logError(where_ + ": group 0 is missing or has no LevelProperties either");
        }
    }
    // Records the group really played, so after a wrap or a fallback this is 0, not the stored
    // level minus one.
    currentLevel = index;
    // Only the final choice is switched on; a group rejected above is left as it was.
    if (group) group->setActive(true);
    return props;
}

// An index out of range and an unset entry both fall back to vehicle 0. Null comes back only when
// that is missing too.
platform::GameObject* LevelManger::vehicleTemplate() {
    const int index = PrefsManager::GetSelectedPlayerValue();
    if (platform::GameObject* t = at(Players, index)) return t;
    logError(where_ + ": vehicle index " + std::to_string(index) + " has no template in Players (" +
             std::to_string(Players.size()) + " templates); spawning vehicle 0");
    platform::GameObject* first = at(Players, 0);
    if (!first) logError(where_ + ": Players has no vehicle 0 either; no vehicle is spawned");
    return first;
}

// With no template selectPlayer stays unset, which is why later code checks it before use.
// markerName serves only the log message.
void LevelManger::spawnVehicle(platform::Transform* marker, const char* markerName) {
    platform::GameObject* original = vehicleTemplate();
    if (!original) return;
    if (!marker) {
        logError(where_ + ": " + markerName + " is not set; the vehicle starts at the controller's own pose");
        marker = &transform();
    }
    selectPlayer = world().instantiate(*original, marker->position(), marker->rotation());
}

void LevelManger::showEnvironment(int env) {
    if (env < 0 || env > 3) env = 0;
    // Switches one group on and none off, so another group left active in the scene would show as
    // well.
    if (platform::GameObject* group = at(EnvOffRoad, env))
        group->setActive(true);
    else
        logError(where_ + ": EnvOffRoad has no environment group " + std::to_string(env));
}

void LevelManger::start() {
    // totalChance is static, so the count can carry over from an earlier run; the scene's
    // respawnText is overwritten.
    respawnText = UIManagerObject::totalChance;
    showRespawnLabel(std::to_string(respawnText));
}

// OnCarAttach belongs to the class, not to one vehicle, so each subscription needs its matching
// removal or it would outlast this controller.
void LevelManger::onEnable() { TriggerObject::OnCarAttach.subscribe(this, &LevelManger::StartAttached); }
void LevelManger::onDisable() { TriggerObject::OnCarAttach.unsubscribe(this, &LevelManger::StartAttached); }

// ---- the vehicle's parts

TriggerObject* LevelManger::router() const {
    platform::GameObject* vehicle = selectPlayer.get();
    return vehicle ? vehicle->getComponentInChildren<TriggerObject>(true) : nullptr;
}

platform::Rigidbody* LevelManger::vehicleBody() const {
    platform::GameObject* vehicle = selectPlayer.get();
    return vehicle ? vehicle->getComponent<platform::Rigidbody>() : nullptr;
}

// Null when there is no vehicle, router, trailer body or Rigidbody on it; callers take that as
// nothing to hold or stop.
platform::Rigidbody* LevelManger::trailerRigidbody() const {
    TriggerObject* r = router();
    return r && r->trailerBody ? r->trailerBody->getComponent<platform::Rigidbody>() : nullptr;
}

platform::Transform* LevelManger::trailerTransform() const {
    TriggerObject* r = router();
    if (!r) return nullptr;
    // positionOfTrailer wins when set; the trailer body stands in for it otherwise.
    if (platform::Transform* t = r->positionOfTrailer.get()) return t;
    return transformOf(r->trailerBody);
}

platform::Animator* LevelManger::lidAnimator() const {
    TriggerObject* r = router();
    platform::Animator* lid = r && r->truckKnob ? r->truckKnob->getComponent<platform::Animator>() : nullptr;
    // The message is logged here, so callers just skip the lid on null.
    if (!lid) logError(where_ + ": the vehicle's TriggerObject.truckKnob is not set or has no Animator");
    return lid;
}

// Without properties a trailer is assumed. That costs nothing when there is none, since the
// trailer lookups return null and are skipped.
bool LevelManger::levelHasTrailer() const {
    const LevelProperties* props = CurrentLevelProperties.get();
    return props ? props->isTrailor : true;
}

// Falls back to the controller's own transform and so never returns null; callers dereference the
// result unchecked.
platform::Transform* LevelManger::startMarker() const {
    platform::Transform* marker =
        freeMode() ? transformOf(carPositionFreeMode)
                   : (CurrentLevelProperties ? transformOf(CurrentLevelProperties->playerposition) : nullptr);
    return marker ? marker : &transform();
}

// Changes the pose only. Velocities are left alone, so ReswapnNow zeroes them before it calls
// this.
void LevelManger::placeVehicle(const platform::Transform& marker) {
    if (platform::GameObject* vehicle = selectPlayer.get())
        vehicle->transform().setPositionAndRotation(marker.position(), marker.rotation());
}

// Straightens the trailer relative to its parent: sideways offset and rotation are cleared, while
// height and distance are kept. A local position of (0.4, 1, -6) becomes (0, 1, -6).
void LevelManger::reseatTrailer() {
    platform::Transform* trailer = trailerTransform();
    if (!trailer) return;
    const platform::Vec3 p = trailer->localPosition();
    trailer->setLocalPosition({0, p.y, p.z});
    trailer->setLocalRotation(platform::Quat::identity());
}

void LevelManger::showRespawnLabel(const std::string& text) {
    platform::Text* label = textRespawn ? textRespawn->getComponent<platform::Text>() : nullptr;
    if (label) label->text = text;
}

void LevelManger::logError(const std::string& what) const { platform::log::error("LevelManger: " + what); }

// ---- hookup and stations

void LevelManger::StartAttached() {
    // Canvas and camera stay off during the hookup until EndAttach switches them back on.
    setActive(driveCanvas, false);
    setActive(driveCamera, false);
}

void LevelManger::EndAttach(platform::Transform* position, bool isSecondTrailer) {
    if (position) placeVehicle(*position);
    else logError(where_ + ": EndAttach without a marker; the vehicle stays where it is");
    if (TriggerObject* r = router()) {
        // Not null here: router() finds its result through selectPlayer, so a router implies a
        // vehicle.
        platform::GameObject* vehicle = selectPlayer.get();
        ChaseCameraConfig* camera = vehicle->getComponentInChildren<ChaseCameraConfig>(true);
        // The camera settings have to go with the trailer that is switched on, so both are chosen
        // in the same branch.
        if (isSecondTrailer) {
            setActive(r->secondTrailer, true);
            if (camera) camera->SetSecondCameraSettings();
        } else {
            setActive(r->trailerBody, true);
            if (camera) camera->SetCameraSettings();
        }
        if (!camera) logError(where_ + ": the vehicle has no ChaseCameraConfig; the camera keeps its settings");
    }
    // Activated after the move and the trailer switch, so the vehicle appears in its final state.
    // This and the next two lines run even without a router, which gives the controls back in that
    // case too.
    setActive(selectPlayer, true);
    setActive(driveCanvas, true);
    setActive(driveCamera, true);
}

void LevelManger::holdAtStation(platform::Transform* position) {
    if (!position) {
        logError(where_ + ": SetPosition without a marker; the vehicle is not held");
        return;
    }
    placeVehicle(*position);
    // A kinematic body ignores gravity and forces, so the vehicle and trailer stay put until
    // AfterRefaineryProcess clears both flags.
    if (platform::Rigidbody* body = vehicleBody()) body->isKinematic = true;
    if (platform::Rigidbody* body = trailerRigidbody()) body->isKinematic = true;
    reseatTrailer();
}

void LevelManger::SetPosition(platform::Transform* position) {
    holdAtStation(position);
    // The missing marker is already logged by holdAtStation; returning keeps the lid closed for a
    // vehicle that isn't held.
    if (!position) return;
    if (platform::Animator* lid = lidAnimator()) {
        // EndAnimator leaves the animator disabled after a station, so it has to be enabled again
        // before the lid can move. Open and Close are set as opposites here and in
        // AfterRefaineryProcess.
        lid->setEnabled(true);
        lid->SetBool("Open", true);
        lid->SetBool("Close", false);
    }
}

// The flag's value is not read: picking this overload is what leaves the lid alone, so true and
// false act the same.
void LevelManger::SetPosition(platform::Transform* position, bool) { holdAtStation(position); }

void LevelManger::AfterRefaineryProcess() {
    if (platform::Rigidbody* body = vehicleBody()) body->isKinematic = false;
    if (platform::Rigidbody* body = trailerRigidbody()) body->isKinematic = false;
    if (platform::Animator* lid = lidAnimator()) {
        lid->SetBool("Open", false);
        lid->SetBool("Close", true);
    }
    // The animator must keep running for the lid to close, so it is disabled after a delay and not
    // here.
    invoke("EndAnimator", kLidCloseSeconds);
}

void LevelManger::EndAnimator() {
    if (platform::Animator* lid = lidAnimator()) lid->setEnabled(false);
}

// ---- coins

void LevelManger::AddCoins(int coinstoAdd) {
    // Counts the run's coins in both modes. With 40 shown and 1000 stored, a pickup of 10 shows 50
    // and, in free drive, stores 1010 at once.
    coinsCounter += coinstoAdd;
    if (UIManagerObject* ui = UIManagerObject::instance.get()) ui->UpdateCoinValue(coinsCounter);
    // Missions bank the level's coins on the complete screen; free drive banks each pickup.
    if (freeMode()) PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + coinstoAdd);
}

platform::Routine LevelManger::ActiveCoin() {
    // The loop has no exit of its own and runs for as long as the routine is kept alive.
    for (;;) {
        // The wait comes first, so nothing reappears in the first eight seconds. AllCoins is
        // resolved again on each round and may be unset.
        co_await platform::WaitForSeconds{kCoinRefreshSeconds};
        if (platform::GameObject* coins = AllCoins.get())
            for (platform::Transform* coin : coins->transform().children()) coin->gameObject().setActive(true);
    }
}

// ---- respawn

void LevelManger::GamePlayRespawn() {
    // With one chance left this still respawns at once and the count drops to 0; the next call
    // takes the ad path.
    if (UIManagerObject::totalChance <= 0) {
        // The reward, when granted, respawns through ReswapnNow.
        Data::AdType = 5;
        if (RewardedAdsController* ads = RewardedAdsController::Instance.get())
            ads->ShowRewardedAd();
        else
            logError("no RewardedAdsController to show the revive video");
    } else {
        ReswapnNow();
        --UIManagerObject::totalChance;
        showRespawnLabel(std::to_string(UIManagerObject::totalChance));
    }
    // Tested again after the decrement, so "Ad" replaces the "0" just written.
    if (UIManagerObject::totalChance <= 0) showRespawnLabel("Ad");
}

// Ends any flight, stops the bodies, moves the vehicle and then clears the fail screen. Stopping
// comes before the move because a new pose doesn't cancel speed, and the vehicle would drive off
// from the checkpoint with its old velocity.
void LevelManger::ReswapnNow() {
    // A revive after a crash in the air brings the truck back, not the wreck.
    if (GameController* flight = GameController::instance.get()) flight->BackToGround();
    const bool free = freeMode();
    const CheckpointController* checkpoints = world().findObjectOfType<CheckpointController>();
    // Free drive may have no checkpoints, so only missions report it.
    if (!checkpoints && !free) logError(where_ + ": no CheckpointController in the scene; respawning at the start");

    if (platform::Rigidbody* body = vehicleBody(); body && body->velocity().magnitude() > 0) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        // Free drive tries the trailer whatever its properties say; trailerRigidbody returns null
        // where there is none.
        if (free || levelHasTrailer()) {
            if (platform::Rigidbody* trailer = trailerRigidbody()) {
                trailer->setVelocity({0, 0, 0});
                trailer->setAngularVelocity({0, 0, 0});
            }
        }
    }

    // Ids count from 1, and 0 means no checkpoint: id 3 reads entry 2. With five entries, id 6
    // finds nothing, is logged and leads to the start marker.
    const int k = checkpoints ? checkpoints->CheckpointId : 0;
    const Checkpoint* last = k != 0 && checkpoints ? at(checkpoints->CheckpointsList, k - 1) : nullptr;
    // checkpoints can't be null inside this branch, since a nonzero k was read from it.
    if (k != 0 && !last)
        logError(where_ + ": CheckpointsList has no entry " + std::to_string(k - 1) + " (" +
                 std::to_string(checkpoints->CheckpointsList.size()) + " entries); respawning at the start");
    if (last && selectPlayer) {
        platform::Transform& vehicle = selectPlayer->transform();
        placeVehicle(last->transform());
        // Back along the route: the checkpoints face the way the vehicle came from.
        vehicle.rotate(platform::Vec3::up(), 180, platform::Space::World);
        // Takes out any sideways swing the trailer still has from before the respawn.
        if (levelHasTrailer()) reseatTrailer();
    } else if (selectPlayer) {
        placeVehicle(*startMarker());
    }

    if (UIManagerObject* ui = UIManagerObject::instance.get()) {
        ui->HideLevelFail();
        setActive(ui->ReviewPanel, false);
        // Set after each respawn, whether it was paid for with a chance or with an ad.
        ui->isReceivedReward = true;
    }
}

// ---- scene controls

void LevelManger::ResetPlayer() {
    platform::GameObject* vehicle = selectPlayer.get();
    if (!vehicle) return;
    platform::Transform& t = vehicle->transform();
    const platform::Vec3 p = t.position();
    const float heading = t.eulerAngles().y;
    // Lifts the vehicle 5 units and keeps only its heading, so one lying on its roof comes down
    // upright: (10, 2, 7) with angles (0, 90, 180) becomes (10, 7, 7) with (0, 90, 0). Velocity
    // and the chance count stay as they were.
    t.setPositionAndRotation({p.x, p.y + 5, p.z}, platform::Quat::euler(0, heading, 0));
}

void LevelManger::FlybuttonHandler() { setActive(flybutton, true); }
void LevelManger::FlyEndEnable() { setActive(flyendButton, true); }

void LevelManger::RemoveAudioSource() {
    // The component is disabled, not destroyed, so it can be enabled again later.
    if (platform::AudioSource* source = getComponent<platform::AudioSource>()) source->setEnabled(false);
}

// SetPosition is registered twice under one name, so each entry spells out its signature; the bare
// member pointer would be ambiguous between the overloads.
void LevelManger::describe(platform::TypeBuilder<LevelManger>& t) {
    t.staticField("instance", &LevelManger::instance)
        .field("Players", &LevelManger::Players)
        .field("AllLevelContent", &LevelManger::AllLevelContent)
        .field("CurrentLevelProperties", &LevelManger::CurrentLevelProperties)
        .field("selectPlayer", &LevelManger::selectPlayer)
        .field("currentLevel", &LevelManger::currentLevel)
        .field("AllCoins", &LevelManger::AllCoins)
        .field("carPositionFreeMode", &LevelManger::carPositionFreeMode)
        .field("freemode", &LevelManger::freemode)
        .field("slider", &LevelManger::slider)
        .field("EnvOffRoad", &LevelManger::EnvOffRoad)
        .field("ArrowSelectedPlayer", &LevelManger::ArrowSelectedPlayer)
        .field("driveCanvas", &LevelManger::driveCanvas)
        .field("driveCamera", &LevelManger::driveCamera)
        .field("flybutton", &LevelManger::flybutton)
        .field("flyendButton", &LevelManger::flyendButton)
        .field("map", &LevelManger::map)
        .field("attachFiller", &LevelManger::attachFiller)
        .field("coinsCounter", &LevelManger::coinsCounter)
        .field("counterUp", &LevelManger::counterUp)
        .field("cameraSettarget", &LevelManger::cameraSettarget)
        .field("textRespawn", &LevelManger::textRespawn)
        .field("FreeModeTimer", &LevelManger::FreeModeTimer)
        .field("hornButton", &LevelManger::hornButton)
        .field("respawnText", &LevelManger::respawnText)
        .op("StartAttached", &LevelManger::StartAttached)
        .op("EndAttach", &LevelManger::EndAttach)
        .op<void(platform::Transform*)>("SetPosition", &LevelManger::SetPosition)
        .op<void(platform::Transform*, bool)>("SetPosition", &LevelManger::SetPosition)
        .op("AfterRefaineryProcess", &LevelManger::AfterRefaineryProcess)
        .op("EndAnimator", &LevelManger::EndAnimator)
        .op("AddCoins", &LevelManger::AddCoins)
        .op("GamePlayRespawn", &LevelManger::GamePlayRespawn)
        .op("ReswapnNow", &LevelManger::ReswapnNow)
        .op("ResetPlayer", &LevelManger::ResetPlayer)
        .op("FlybuttonHandler", &LevelManger::FlybuttonHandler)
        .op("FlyEndEnable", &LevelManger::FlyEndEnable)
        .op("RemoveAudioSource", &LevelManger::RemoveAudioSource)
        // A scene that wants the coins back every few seconds starts the refresh with this.
        .opFn("ActiveCoin", [](LevelManger& self) { self.startRoutine(self.ActiveCoin()); });
}
