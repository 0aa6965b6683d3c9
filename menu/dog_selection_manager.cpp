/*
 * Runs the garage: shows one vehicle at a time, moves the camera to it, sells it for coins and
 * passes the player on to level selection or the gameplay scene. Opening, browsing and returning
 * go through ShowDog, which brings model, price, lock state, stat bars and browse buttons in line
 * together. Its first call places the camera directly; later calls start a glide that DisableIt
 * and EnabledIt finish by timer. ActiveDog and selectedDogValue carry the current index between
 * calls, while ownership, coins and the chosen vehicle are kept through PrefsManager.
 */
#include "menu/dog_selection_manager.h"

#include <algorithm>

#include "menu/coin_balance.h"
#include "menu/filled.h"
#include "menu/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/packages/sceneloader/scene_loader.h"
#include "platform/packages/tween/tweener.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"
#include "vehicle/move.h"
#include "vehicle/smooth_follow_ce.h"

using platform::GameObject;
using platform::Ref;
using platform::setActive;

platform::Ref<DogSelectionManager> DogSelectionManager::instance;

namespace {

// Gives null both for an index outside the list and for an entry whose reference is unset, so
// callers need a single null test. The lower bound is checked before the cast, since -1 turned
// into size_t would become a huge index.
template <class T>
T* at(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size())
               ? list[static_cast<size_t>(index)].get()
               : nullptr;
}

}  // namespace

// The text doubles as the key that tells one report from another, so messages that carry a vehicle
// number are logged separately for each vehicle.
void DogSelectionManager::missing(const std::string& what) {
    reported_.error(what, platform::describeObject(this), what);
}

GameObject* DogSelectionManager::model(int index) const {
    return at(selectedDogArray, index);
}

GameObject* DogSelectionManager::focusPoint(int index) const {
    return at(FocusPoint, index);
}

// The tween sits on the focus point itself, the same object whose transform becomes the camera's
// target. Null when the point or its tween is missing; callers then skip the animation.
platform::Tweener* DogSelectionManager::focusTween(int index) const {
    GameObject* point = focusPoint(index);
    return point ? point->getComponent<platform::Tweener>() : nullptr;
}

// The constraint is looked up on the object that carries the follow script, so the two can be
// switched on and off against each other during a glide.
platform::LookAtConstraint* DogSelectionManager::cameraLook() const {
    SmoothFollow_CE* camera = cameraObject.get();
    return camera ? camera->getComponent<platform::LookAtConstraint>() : nullptr;
}

// Returns an index to open the garage on and writes a repaired value back, so the next call finds
// a valid one. With 10 vehicles a stored 11 becomes 9, with 5 vehicles it becomes 4, and a stored
// -3 becomes 0. An empty list offers nothing to repair against, so the stored value passes through
// and ShowDog reports the problem.
int DogSelectionManager::lastAcquired() {
    const int stored = PrefsManager::GetLastJeepUnlock();
    if (vehicleCount() == 0) return stored;
    if (stored >= 0 && stored < vehicleCount()) return stored;
    // The day-7 prize (vehicle 11) outruns a shorter list: the garage opens on 9, or on the last
    // vehicle when there is no vehicle 9 either.
    int fixed = stored < 0 ? 0 : 9;
    if (fixed >= vehicleCount()) fixed = lastVehicle();
    platform::log::error(platform::describeObject(this) + ": the stored last vehicle " +
                         std::to_string(stored) + " is not in the list of " +
                         std::to_string(vehicleCount()) + "; opening on " + std::to_string(fixed));
    PrefsManager::SetLastJeepUnlock(fixed);
    return fixed;
}

// The audio source is looked up on the model's first child, not on the model itself. Only the
// source's enabled flag changes; showing and hiding the model is left to ShowDog and
// hideModelsBut.
void DogSelectionManager::setModelSound(int index, bool on) {
    GameObject* m = model(index);
    platform::Transform* first = m ? m->transform().child(0) : nullptr;
    platform::AudioSource* sound =
        first ? first->gameObject().getComponent<platform::AudioSource>() : nullptr;
    if (sound)
        sound->setEnabled(on);
    else
        missing("vehicle " + std::to_string(index) +
                "'s model has no audio source on its first child");
}

void DogSelectionManager::hideModelsBut(int keep) {
    for (int i = 0; i < vehicleCount(); ++i)
        if (i != keep) setActive(selectedDogArray[static_cast<size_t>(i)], false);
}

void DogSelectionManager::showCoins(platform::Text* text) const {
    if (text) text->text = std::to_string(shownCoinBalance());
}

// Opens the panel, fills in its text and schedules Offsuccess to close it again. A panel without a
// text child still opens and closes, with the gap reported.
void DogSelectionManager::showMessage(const std::string& message) {
    if (!successPannel) {
        missing("successPannel is not set; no message shown");
        return;
    }
    successPannel->setActive(true);
    if (platform::Text* text = successPannel->getComponentInChildren<platform::Text>(true))
        text->text = message;
    else
        missing("successPannel has no text child");
    invoke("Offsuccess", 3);
}

void DogSelectionManager::showBrowseButton(const Ref<platform::Button>& button, bool shown) {
    if (platform::Button* b = button.get()) b->gameObject().setActive(shown);
}

// Separate from visibility: during a glide the buttons stay as showBrowseButton left them but
// cannot be pressed.
void DogSelectionManager::setBrowseInteractable(bool interactable) {
    if (platform::Button* b = nextBtn.get()) b->interactable = interactable;
    if (platform::Button* b = backBtn.get()) b->interactable = interactable;
}

void DogSelectionManager::awake() {
    instance = this;
}

void DogSelectionManager::start() {
    instance = this;
    showCoins(coinText.get());
    if (PrefsManager::GetComeForSelection() == 1) {
        // Rich after level 4: straight into the garage on vehicle 1, with the hand pointing at it.
        setActive(Env, true);
        setActive(dogSelectionCanvas, true);
        setActive(menuCanvas, false);
        setModelSound(1, false);
        ShowDog(1);
        selectedDogValue = ActiveDog;
        // Cleared once used, so a later start does not take this route unless the flag has been
        // set again.
        PrefsManager::SetComeForSelection(0);
        // ShowDog(1) has just set both buttons by the vehicle's place in the list, so hiding them
        // has to come after it.
        showBrowseButton(nextBtn, false);
        showBrowseButton(backBtn, false);
        setActive(HandImage, true);
        setActive(HandArrow, true);
    }
    // Applied on both routes, whatever time scale was in force before.
    platform::Time::setTimeScale(1);
}

// Reading the balance every frame keeps the label current whoever changed the coins, without a
// notification.
void DogSelectionManager::update() {
    showCoins(coinText.get());
}

void DogSelectionManager::RedirectToDogSelection() {
    if (PrefsManager::GetLevelMode() != 0) {
        // The winged series is always driven with vehicle 0: no garage.
        setActive(menuCanvas, false);
        PrefsManager::SetSelectedPlayerValue(0);
        setActive(levelSelectionCanvas, true);
        return;
    }
    SoundManager::PlayClick();
    setActive(Env, true);
    setActive(dogSelectionCanvas, true);
    setActive(menuCanvas, false);
    // The garage opens on the last acquired vehicle, not on the one last selected for driving. Its
    // sound is switched off before ShowDog makes the model active.
    const int last = lastAcquired();
    setModelSound(last, false);
    ShowDog(last);
    selectedDogValue = ActiveDog;
}

// Makes val the current vehicle. The camera part reads ActiveDog as the outgoing vehicle, so
// ActiveDog may only change after it. A missing camera, mover or focus point costs the movement
// but not the rest of the display.
void DogSelectionManager::ShowDog(int val) {
    if (vehicleCount() == 0) {
        missing("selectedDogArray is empty; there is no vehicle to show");
        return;
    }
    if (val < 0 || val > lastVehicle()) {
        // With 12 vehicles, -1 becomes 0 and 15 becomes 11. The empty-list return above ensures
        // that lastVehicle() is at least 0, which std::clamp needs for valid bounds.
        const int fixed = std::clamp(val, 0, lastVehicle());
        platform::log::error(platform::describeObject(this) + ": vehicle " + std::to_string(val) +
                             " is not in the list of " + std::to_string(vehicleCount()) +
                             "; showing " + std::to_string(fixed));
        val = fixed;
    }
    GameObject* point = focusPoint(val);
    if (!point) missing("FocusPoint has no entry for vehicle " + std::to_string(val));
    SmoothFollow_CE* camera = cameraObject.get();
    if (!camera) missing("cameraObject is not set; the showroom camera does not move");
    platform::LookAtConstraint* look = cameraLook();
    if (camera && !look) missing("cameraObject has no look-at constraint");

    // The first display has no earlier vehicle to glide from: the follow script gets its target at
    // once, the look-at constraint goes off and the other models disappear immediately.
    if (isFirstVehicle) {
        if (camera) {
            camera->target = point ? &point->transform() : nullptr;
            camera->setEnabled(true);
        }
        if (platform::Tweener* tween = focusTween(val)) tween->setEnabled(true);
        if (look) look->setEnabled(false);
        isFirstVehicle = false;
        hideModelsBut(val);
    } else {
        // Stopped and rewound so that the focus point waits at the start of its motion during the
        // glide; EnabledIt sets it going again.
        if (platform::Tweener* tween = focusTween(val)) {
            tween->setEnabled(false);
            tween->ResetToBeginning();
        }
        // The camera keeps looking at the vehicle shown so far until the mover takes over.
        GameObject* shown = model(ActiveDog);
        // Relies on ActiveDog still holding the old index: going from 3 to 4, this aims at model
        // 3.
        constraintSource.sourceTransform = shown ? &shown->transform() : nullptr;
        constraintSource.weight = 1;
        // An existing source in slot 0 is overwritten, so browsing does not add another source
        // with every vehicle.
        if (look) {
            if (look->sourceCount() > 0)
                look->SetSource(0, constraintSource);
            else
                look->AddSource(constraintSource);
        }
        // The new target is handed over while the follow script is off, so that it does not
        // compete with the mover for the camera. EnabledIt turns it back on.
        if (camera) {
            camera->target = point ? &point->transform() : nullptr;
            camera->setEnabled(false);
        }
        // The mover gets its targets before it is enabled further down. They belong to the
        // incoming vehicle, while the constraint set above still holds the outgoing one.
        if (Move* mover = MoveObject.get()) {
            mover->DummyTarget = dummyTarget;
            mover->currentObject = at(FocusPointTarget, val);
            mover->constraintObject = model(val);
        } else {
            missing("MoveObject is not set; the camera does not glide");
        }
        if (look) look->setEnabled(true);
        // Blocked until EnabledIt runs, because another step during the glide would change
        // ActiveDog and the mover's targets while the two delayed calls are still pending.
        setBrowseInteractable(false);
        if (Move* mover = MoveObject.get()) mover->setEnabled(true);
        // The delays fix the order: DisableIt at 1 hides the old model during the glide, EnabledIt
        // at 2 ends it. Until DisableIt runs, the old and the new model are both active.
        invoke("EnabledIt", 2);
        invoke("DisableIt", 1);
    }

    ActiveDog = val;
    // A vehicle without a price entry shows 0, but that does not make it free: UnlockSelectedDog
    // refuses an index beyond Prices.
    const bool priced = val < static_cast<int>(Prices.size());
    if (!priced) missing("Prices has no entry for vehicle " + std::to_string(val));
    const int price = priced ? Prices[static_cast<size_t>(val)] : 0;
    GameObject* priceTag = nullptr;
    if (platform::Text* text = PriceText.get()) {
        text->text = std::to_string(price);
        // The tag to show or hide is the label's parent, so whatever surrounds the number goes
        // with it.
        platform::Transform* parent = text->transform().parent();
        priceTag = parent ? &parent->gameObject() : nullptr;
    }

    // Vehicle 0 counts as owned whatever the store says; UnlockDog applies the same rule.
    if (val == 0 || PrefsManager::GetPlayerState(val) == 1) {
        setActive(lockSprite, false);
        if (priceTag) priceTag->setActive(false);
        setActive(Play, true);
        setActive(unlockPlayerButton, false);
    } else {
        if (priceTag) priceTag->setActive(true);
        setActive(lockSprite, true);
        setActive(Play, false);
        setActive(unlockPlayerButton, true);
    }
    // Stored even when locked; the hidden play button keeps a locked vehicle out of a level.
    PrefsManager::SetSelectedPlayerValue(val);
    setActive(selectedDogArray[static_cast<size_t>(val)], true);

    // Null for a vehicle without a stats entry. The loop then sets each bar to 0, so no bar keeps
    // the previous vehicle's value.
    const Specification* spec = val < static_cast<int>(SpecificationValue.size())
                                    ? &SpecificationValue[static_cast<size_t>(val)]
                                    : nullptr;
    for (size_t i = 0; i < sp_bar.size(); ++i) {
        filled* bar = sp_bar[i] ? sp_bar[i]->getComponent<filled>() : nullptr;
        if (!bar) {
            missing("sp_bar " + std::to_string(i) + " has no bar filler");
            continue;
        }
        if (!spec || i >= spec->Values.size()) {
            missing("SpecificationValue has no value " + std::to_string(i) + " for vehicle " +
                    std::to_string(val));
            bar->SetEndpoint(0);
            continue;
        }
        bar->SetEndpoint(spec->Values[i]);
    }

    // With 12 vehicles, 11 hides the next button, 0 hides the back button and those between show
    // both.
    if (val == lastVehicle()) {
        showBrowseButton(nextBtn, false);
        showBrowseButton(backBtn, true);
    } else {
        showBrowseButton(nextBtn, true);
        showBrowseButton(backBtn, val != 0);
    }
    // Matches ActiveDog from here on. The next and back handlers step from this field and test it
    // again as soon as ShowDog returns.
    selectedDogValue = val;
}

// Ends the glide by handing the camera from the mover and the constraint back to the follow
// script. The tween restarted is that of ActiveDog, which by now is the vehicle that was glided
// to. Only after this can the player browse again.
void DogSelectionManager::EnabledIt() {
    if (SmoothFollow_CE* camera = cameraObject.get()) camera->setEnabled(true);
    if (Move* mover = MoveObject.get()) mover->setEnabled(false);
    if (platform::LookAtConstraint* look = cameraLook()) look->setEnabled(false);
    if (platform::Tweener* tween = focusTween(ActiveDog)) tween->setEnabled(true);
    setBrowseInteractable(true);
}

// ActiveDog already names the new vehicle when this delayed call runs, so the one hidden is the
// model the camera is leaving.
void DogSelectionManager::DisableIt() {
    hideModelsBut(ActiveDog);
}

// ShowDog updates selectedDogValue, so the second test sees the new index: with 12 vehicles,
// stepping from 10 to 11 leaves the next button hidden as ShowDog set it. On the last vehicle a
// press only clicks.
void DogSelectionManager::OnNextPressed() {
    SoundManager::PlayClick();
    if (selectedDogValue < lastVehicle()) {
        ShowDog(selectedDogValue + 1);
        if (selectedDogValue != lastVehicle()) showBrowseButton(nextBtn, true);
        showBrowseButton(backBtn, true);
    }
}

// Mirror of OnNextPressed, stopping at vehicle 0. Arriving there also turns that model's sound on;
// the other callers of setModelSound turn it off for the vehicle the garage opens on.
void DogSelectionManager::OnBackPressed() {
    SoundManager::PlayClick();
    if (selectedDogValue > 0) {
        ShowDog(selectedDogValue - 1);
        if (selectedDogValue == 0) {
            setModelSound(0, true);
            showBrowseButton(backBtn, false);
        } else {
            showBrowseButton(backBtn, true);
        }
        showBrowseButton(nextBtn, true);
    }
}

// Takes the price from the list for the vehicle on display. Without an entry the purchase is
// refused instead of going through at the 0 that ShowDog displays.
void DogSelectionManager::UnlockSelectedDog() {
    if (ActiveDog < 0 || ActiveDog >= static_cast<int>(Prices.size())) {
        missing("Prices has no entry for vehicle " + std::to_string(ActiveDog) +
                "; it cannot be bought");
        return;
    }
    UnlockDog(Prices[static_cast<size_t>(ActiveDog)]);
}

// dogVal is the price, not an index; the vehicle bought is ActiveDog. A balance equal to the price
// is enough: 5000 coins against 5000 leaves 0, while 4999 opens the notCash panel and stores
// nothing.
void DogSelectionManager::UnlockDog(int dogVal) {
    SoundManager::PlayClick();
    // A second press of buy (in the same frame as the first) finds the vehicle owned.
    if (ActiveDog == 0 || PrefsManager::GetPlayerState(ActiveDog) == 1) return;
    const int coins = shownCoinBalance();
    if (coins < dogVal) {
        setActive(notCash, true);
        return;
    }
    PrefsManager::SetPlayerState(ActiveDog, 1);
    PrefsManager::SetCoinsValue(coins - dogVal);
    Success_purchase();
    // From now on lastAcquired returns this vehicle, so the garage opens on it.
    PrefsManager::SetLastJeepUnlock(ActiveDog);
}

// Repeats the owned-vehicle branch of ShowDog on the controls alone; calling ShowDog here would
// start another camera glide to the vehicle already on display.
void DogSelectionManager::Success_purchase() {
    showMessage("You have successfully Unlocked RevEzedir.");
    setActive(lockSprite, false);
    setActive(Play, true);
    setActive(unlockPlayerButton, false);
    showCoins(coinText.get());
    if (platform::Text* text = PriceText.get())
        if (platform::Transform* parent = text->transform().parent())
            parent->gameObject().setActive(false);
}

void DogSelectionManager::Offsuccess() {
    setActive(successPannel, false);
}

void DogSelectionManager::OffNoCash() {
    setActive(notCash, false);
}

// Clears the showroom before moving on. The models are hidden apart from Env, so coming back needs
// ShowDog to activate one again.
void DogSelectionManager::Ps_PlayEvent() {
    SoundManager::PlayClick();
    setActive(Env, false);
    hideModelsBut(-1);
    // Written once here, because update refreshes only coinText.
    showCoins(ls_cointext.get());
    SelectDogPlay();
    setActive(dogSelectionCanvas, false);
}

// Level selection opens in both modes; in free mode the gameplay scene starts loading straight
// away.
void DogSelectionManager::SelectDogPlay() {
    SoundManager::PlayClick();
    setActive(levelSelectionCanvas, true);
    // Free drive has no level to choose.
    if (PrefsManager::GetGameMode() == "free") LoadGamePlay();
}

// The level is stored before loading begins, so the new scene can find it there.
void DogSelectionManager::SetLevelValue(int lValue) {
    SoundManager::PlayClick();
    PrefsManager::SetCurrentLevel(lValue);
    LoadGamePlay();
}

void DogSelectionManager::LoadGamePlay() {
    loadGamePlayScene();
}

// Skips both garage and level choice by storing level 1 of series 0 itself. The mode string has to
// keep this spelling, which LevelSelecionHandler::ModeSelected stores too.
void DogSelectionManager::ForTutorialPlay() {
    setActive(levelSelectionCanvas, true);
    setActive(menuCanvas, false);
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetCurrentLevel(1);
    PrefsManager::SetLevelMode(0);
    loadGamePlayScene();
}

// The common end of every route from this class into gameplay. The loader is searched for below
// the LOADING panel, so that panel both covers the wait and supplies the component that does the
// work.
void DogSelectionManager::loadGamePlayScene() {
    if (!LOADING) {
        missing("LOADING is not set; the gameplay scene cannot load");
        return;
    }
    LOADING->setActive(true);
    platform::SceneLoader* loader = LOADING->getComponentInChildren<platform::SceneLoader>(true);
    if (!loader) {
        missing("no SceneLoader on LOADING; the gameplay scene cannot load");
        return;
    }
    loader->LoadScene("GamePlayOffroad");
}

// Switches off garage and level selection alike, so it serves as the way back from either.
void DogSelectionManager::BackToMainCanvas() {
    SoundManager::PlayClick();
    setActive(dogSelectionCanvas, false);
    setActive(levelSelectionCanvas, false);
    setActive(menuCanvas, true);
    hideModelsBut(-1);
    setActive(Env, false);
}

// Returns to the last acquired vehicle, not to the one just taken to level selection: leaving with
// 2 when 5 was acquired last comes back on 5. ShowDog then stores 5 as the selected vehicle as
// well.
void DogSelectionManager::BackFromLevelScreen() {
    setActive(Env, true);
    SoundManager::PlayClick();
    setActive(levelSelectionCanvas, false);
    setActive(dogSelectionCanvas, true);
    ShowDog(lastAcquired());
}

void DogSelectionManager::ShowVideoAds() {}

// Adds to the balance as shownCoinBalance reports it, the same figure that purchases are checked
// against.
void DogSelectionManager::GiveVideoReward() {
    PrefsManager::SetCoinsValue(shownCoinBalance() + 500);
    showMessage("    You are rewarded 500 coins.");
    showCoins(coinText.get());
}

// EnabledIt, DisableIt and Offsuccess are also passed to invoke as text, so renaming one means
// changing the string here and at its invoke call together.
void DogSelectionManager::describe(platform::TypeBuilder<DogSelectionManager>& t) {
    t.field("SpecificationValue", &DogSelectionManager::SpecificationValue)
        .field("sp_bar", &DogSelectionManager::sp_bar)
        .field("Prices", &DogSelectionManager::Prices)
        .field("selectedDogValue", &DogSelectionManager::selectedDogValue)
        .field("selectedDogArray", &DogSelectionManager::selectedDogArray)
        .field("FocusPoint", &DogSelectionManager::FocusPoint)
        .field("FocusPointTarget", &DogSelectionManager::FocusPointTarget)
        .field("nextBtn", &DogSelectionManager::nextBtn)
        .field("backBtn", &DogSelectionManager::backBtn)
        .field("dogSelectionCanvas", &DogSelectionManager::dogSelectionCanvas)
        .field("menuCanvas", &DogSelectionManager::menuCanvas)
        .field("levelSelectionCanvas", &DogSelectionManager::levelSelectionCanvas)
        .field("lockSprite", &DogSelectionManager::lockSprite)
        .field("LOADING", &DogSelectionManager::LOADING)
        .field("Play", &DogSelectionManager::Play)
        .field("notCash", &DogSelectionManager::notCash)
        .field("successPannel", &DogSelectionManager::successPannel)
        .field("unlockPlayerButton", &DogSelectionManager::unlockPlayerButton)
        .field("HandImage", &DogSelectionManager::HandImage)
        .field("HandArrow", &DogSelectionManager::HandArrow)
        .field("coinText", &DogSelectionManager::coinText)
        .field("ls_cointext", &DogSelectionManager::ls_cointext)
        .field("PriceText", &DogSelectionManager::PriceText)
        .field("ActiveDog", &DogSelectionManager::ActiveDog)
        .field("Env", &DogSelectionManager::Env)
        .field("dummyTarget", &DogSelectionManager::dummyTarget)
        .field("MoveObject", &DogSelectionManager::MoveObject)
        .field("cameraObject", &DogSelectionManager::cameraObject)
        .staticField("instance", &DogSelectionManager::instance)
        .field("isFirstVehicle", &DogSelectionManager::isFirstVehicle)
        .field("constraintSource", &DogSelectionManager::constraintSource)
        .op("OnNextPressed", &DogSelectionManager::OnNextPressed)
        .op("OnBackPressed", &DogSelectionManager::OnBackPressed)
        .op("UnlockSelectedDog", &DogSelectionManager::UnlockSelectedDog)
        .op("OffNoCash", &DogSelectionManager::OffNoCash)
        .op("Ps_PlayEvent", &DogSelectionManager::Ps_PlayEvent)
        .op("BackToMainCanvas", &DogSelectionManager::BackToMainCanvas)
        .op("BackFromLevelScreen", &DogSelectionManager::BackFromLevelScreen)
        .op("SetLevelValue", &DogSelectionManager::SetLevelValue)
        .op("ForTutorialPlay", &DogSelectionManager::ForTutorialPlay)
        .op("ShowVideoAds", &DogSelectionManager::ShowVideoAds)
        .op("GiveVideoReward", &DogSelectionManager::GiveVideoReward)
        .op("RedirectToDogSelection", &DogSelectionManager::RedirectToDogSelection)
        .op("ShowDog", &DogSelectionManager::ShowDog)
        .op("UnlockDog", &DogSelectionManager::UnlockDog)
        .op("Success_purchase", &DogSelectionManager::Success_purchase)
        .op("SelectDogPlay", &DogSelectionManager::SelectDogPlay)
        .op("LoadGamePlay", &DogSelectionManager::LoadGamePlay)
        .op("EnabledIt", &DogSelectionManager::EnabledIt)
        .op("DisableIt", &DogSelectionManager::DisableIt)
        .op("Offsuccess", &DogSelectionManager::Offsuccess);
}
