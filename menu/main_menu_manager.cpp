/*
 * Runs the main menu: start() turns the stored preferences into volume, graphics quality, control
 * marks and dialogs, and the settings operations write the player's changes back to PrefsManager.
 * The coin label is redrawn from shownCoinBalance() each frame, so a prize only has to be stored.
 * The mode buttons store the game mode first and then hand over to DogSelectionManager. Panels are
 * switched through setActive, which skips an unset one, so a missing panel does not stop the rest
 * of an operation.
 */
#include "menu/main_menu_manager.h"

#include <limits>
#include <string>

#include "ads/ad_network_zel.h"
#include "menu/coin_balance.h"
#include "menu/dog_selection_manager.h"
#include "menu/sound_manager.h"
#include "menu/store_page.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/packages/daily/daily_rewards.h"
#include "platform/system/app_settings.h"
#include "platform/system/application.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"

// Empty until a menu has run start(); a menu that starts later takes it over.
platform::Ref<MainMenuManager> MainMenuManager::instance;

namespace {

void setActive(platform::GameObject* o, bool active) {
    if (o) o->setActive(active);
}

// Gives null for a null parent or an index past the last child, so lookups can be chained:
// childOf(childOf(dialog, 0), 1) is null as soon as one step is missing. The index must be 0 or
// more.
platform::GameObject* childOf(platform::GameObject* o, int index) {
    if (!o || index >= o->transform().childCount()) return nullptr;
    return &o->transform().child(index)->gameObject();
}

// A prize on top of the balance as the menu shows it; a balance at the top of the range stays
// there rather than wrapping round to a debt.
void addCoins(int coins) {
    const int shown = shownCoinBalance();
    // Comparing with the room left avoids forming a sum that overflows: at 2147483000 shown, room
    // is 647, so a prize of 1000 stores 2147483647, while one of 500 stores 2147483500.
    const int room = std::numeric_limits<int>::max() - shown;
    PrefsManager::SetCoinsValue(coins > room ? std::numeric_limits<int>::max() : shown + coins);
}

}  // namespace

void MainMenuManager::onEnable() {
    // Paired with onDisable(): the event is static and outlives this menu, so a subscription left
    // behind could still call Claim on a disabled or destroyed component.
    platform::DailyRewards::onClaimPrize.subscribe(this, &MainMenuManager::Claim);
    AdNetwork_Zel::HideBanner();
    AdNetwork_Zel::RectbannerHide();
}

void MainMenuManager::onDisable() {
    platform::DailyRewards::onClaimPrize.unsubscribe(this, &MainMenuManager::Claim);
}

void MainMenuManager::start() {
    instance = this;
    if (SoundManager* sounds = SoundManager::Instance.get())
        sounds->PlayAudio(sounds->menuSound.get());
    else
        platform::log::error(platform::describeObject(this) +
                             ": no SoundManager.Instance; the menu plays no music");
    // Only turns the panel on; with any other stored value it stays as the scene has it.
    if (PrefsManager::GetFirstTimeGame() == 1) setActive(dailyreward.get(), true);

    const float volume = PrefsManager::GetSound();
    platform::AudioListener::volume = volume;
    // Moves the slider without its change event, so loading the stored volume is not taken for a
    // change by the player.
    if (volume_value) volume_value->setValueWithoutNotify(volume);

    platform::Time::setTimeScale(1);
    showCoins();

    // Has to come before the two calls, and they have to keep this order: SetGraphicQuality reads
    // the flag, while SetControlls reads and then clears it. Swapped, the graphics call would find
    // it false and play a click.
    isStart = true;
    SetGraphicQuality(PrefsManager::GetGameQuality());
    SetControlls(PrefsManager::GetControlls());

    ShowPrivacyDialog();
    platform::Application::setNeverSleep(true);
}

void MainMenuManager::update() {
    showCoins();
}

void MainMenuManager::showCoins() const {
    if (CoinText) CoinText->text = std::to_string(shownCoinBalance());
}

void MainMenuManager::click() const { SoundManager::PlayClick(); }

// ---------------------------------------------------------------- settings

void MainMenuManager::SetGraphicQuality(int value) {
    // Each of 0, 2 and 5 lights one mark and clears the other two. Another value, say 3, leaves
    // the marks as they are but is still stored and applied below.
    if (value == 0 || value == 2 || value == 5) {
        setActive(lMark.get(), value == 0);
        setActive(MMark.get(), value == 2);
        setActive(HMark.get(), value == 5);
    }
    PrefsManager::SetGameQuality(value);
    platform::Application::SetQualityLevel(value);
    if (!isStart) click();
}

void MainMenuManager::SetControlls(int value) {
    // Read before the flag is cleared below, so the call from start() stays silent and later calls
    // click.
    if (!isStart) click();
    if (value == 0 || value == 1 || value == 2) {
        setActive(arrow.get(), value == 0);
        setActive(stering.get(), value == 1);
        setActive(tild.get(), value == 2);
    }
    isStart = false;
    PrefsManager::SetControlls(value);
}

void MainMenuManager::SettingVolume() {
    if (!volume_value) {
        platform::log::error(platform::describeObject(this) +
                             ": volume_value is not set; the volume stays");
        return;
    }
    // The listener volume changes at once; the stored copy is what start() applies next time.
    platform::AudioListener::volume = volume_value->value;
    PrefsManager::SetSound(volume_value->value);
}

bool MainMenuManager::switchSoundSources(bool enabled) const {
    platform::GameObject* manager = world().findWithTag("SoundManager");
    if (!manager) {
        platform::log::error(platform::describeObject(this) +
                             ": no object tagged \"SoundManager\"; its sources stay " +
                             (enabled ? "off" : "on"));
        return false;
    }
    // Either source may be absent and is then skipped. The result is still true, since false only
    // reports that the tagged object was not found.
    if (auto* music = manager->getComponent<platform::AudioSource>()) music->setEnabled(enabled);
    platform::GameObject* effects = childOf(manager, 0);
    if (auto* fx = effects ? effects->getComponent<platform::AudioSource>() : nullptr)
        fx->setEnabled(enabled);
    return true;
}

// The result of the switch is ignored, so the buttons and the stored value change even when no
// manager is found. The stored 0 becomes the listener volume at the next start().
void MainMenuManager::MuteEvent() {
    switchSoundSources(false);
    setActive(soundOn.get(), true);
    setActive(soundOff.get(), false);
    PrefsManager::SetSound(0);
}

void MainMenuManager::UnMuteEvent() {
    switchSoundSources(true);
    setActive(soundOn.get(), false);
    setActive(soundOff.get(), true);
    click();
    PrefsManager::SetSound(1);
}

void MainMenuManager::ShowSettingsPanel() {
    setActive(settingPannel.get(), true);
    click();
}

void MainMenuManager::BackfromSettingPannel() {
    setActive(settingPannel.get(), false);
    click();
}

// ---------------------------------------------------------------- privacy, quit, links

void MainMenuManager::ShowPrivacyDialog() {
    // Hides as well as shows: a stored 0 opens the dialog and anything else closes it.
    // AcceptPolicy() stores 1, which keeps it closed on later starts.
    setActive(PrivacyDialog.get(), PrefsManager::GetPrivacyPolicy() == 0);
}

void MainMenuManager::Event_Privacy() {
    if (SoundManager* sounds = SoundManager::Instance.get())
        sounds->PlayAudio(sounds->menuSound.get());
    platform::GameObject* groups = childOf(PrivacyDialog.get(), 0);
    platform::GameObject* first = childOf(groups, 0);
    platform::GameObject* second = childOf(groups, 1);
    if (!first || !second)
        platform::log::error(
            platform::describeObject(this) +
            ": PrivacyDialog lacks the button groups (children 0 and 1 of its first child)");
    setActive(first, false);
    setActive(second, true);
    setActive(PrivacyDialog.get(), true);
}

void MainMenuManager::Event_VisitWebsite() {
    click();
    platform::Application::OpenURL(platform::appSettings().privacyPolicy);
}

void MainMenuManager::AcceptPolicy() {
    click();
    PrefsManager::SetPrivacyPolicy(1);
    setActive(PrivacyDialog.get(), false);
}

void MainMenuManager::QuitBtnEvent() {
    setActive(ExitDialog.get(), true);
    click();
}

void MainMenuManager::Yes() {
    platform::Application::Quit();
}

void MainMenuManager::No() {
    setActive(ExitDialog.get(), false);
    click();
}

void MainMenuManager::MoreGamesEvent() {
    click();
    platform::Application::OpenURL(platform::appSettings().developerPage);
}

void MainMenuManager::RateUsButtonEvent() {
    click();
    platform::Application::OpenURL(ownStorePage());
}

// ---------------------------------------------------------------- panels and the mode choice

void MainMenuManager::PlayButtonClick() {
    // ModeSelection is a separate field from Modes, the panel that ShowModeSelection opens and
    // FreeMode closes.
    setActive(ModeSelection.get(), true);
    click();
}

void MainMenuManager::ShowModeSelection() {
    setActive(Modes.get(), true);
    click();
}

void MainMenuManager::CloseAds(platform::GameObject* objectHide) {
    setActive(objectHide, false);
    click();
}

void MainMenuManager::FreeMode() {
    click();
    setActive(Modes.get(), false);
    PrefsManager::SetGameMode("free");
    redirectToGarage();
}

void MainMenuManager::ChallangeMode(int modselect) {
    click();
    // Other values end after the click, with nothing stored. ModeSelected() makes no such check,
    // so a direct caller has to pass a valid mode itself.
    if (modselect == 0 || modselect == 1) ModeSelected(modselect);
}

void MainMenuManager::ModeSelected(int modselect) {
    // Both values are stored before the redirect, so the choice is kept even when there is no
    // garage to open.
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetLevelMode(modselect);
    redirectToGarage();
}

void MainMenuManager::redirectToGarage() const {
    if (DogSelectionManager* garage = DogSelectionManager::instance.get())
        garage->RedirectToDogSelection();
    else
        platform::log::error(
            platform::describeObject(this) +
            ": no DogSelectionManager.instance; the mode is stored but no garage opens");
}

// ---------------------------------------------------------------- prizes

void MainMenuManager::Claim(int Day) {
    // Days 1, 2, 4 and 6 add coins; days 3, 5 and 7 set one stored player state to 1 instead. Day
    // 4 on a shown balance of 500 stores 10500. A day outside 1 to 7 pays nothing.
    switch (Day) {
        case 1:
            addCoins(1000);
            break;
        case 2:
            addCoins(2000);
            break;
        case 3:
            PrefsManager::SetPlayerState(2, 1);
            break;
        case 4:
            addCoins(10000);
            break;
        case 5:
            PrefsManager::SetPlayerState(6, 1);
            break;
        case 6:
            addCoins(25000);
            break;
        case 7:
            PrefsManager::SetPlayerState(11, 1);
            break;
        default:
            break;
    }
}

// The panel opens and the coins are paid even if the message text is missing. A shown balance of
// 120 becomes 170, and offitagain() closes the panel 2 seconds later.
void MainMenuManager::RewardedToUser() {
    platform::GameObject* message = childOf(rewarded.get(), 0);
    if (auto* text = message ? message->getComponent<platform::Text>() : nullptr)
        text->text = "You are rewarded 50 Coins.";
    else
        platform::log::error(platform::describeObject(this) +
                             ": rewarded has no text on its first child");
    setActive(rewarded.get(), true);
    addCoins(50);
    // The method is named by string, so a rename has to change this text and its entry in
    // describe() too.
    invoke("offitagain", 2);
}

void MainMenuManager::offitagain() {
    setActive(rewarded.get(), false);
}

// This method, ClickSound and ButtonSound all play the same click. Each is registered under its
// own name in describe(), so dropping one breaks whatever refers to that name.
void MainMenuManager::PlayOneShot() {
    click();
}
void MainMenuManager::ClickSound() {
    click();
}
void MainMenuManager::ButtonSound() {
    click();
}

void MainMenuManager::describe(platform::TypeBuilder<MainMenuManager>& t) {
    t.field("soundOn", &MainMenuManager::soundOn)
        .field("soundOff", &MainMenuManager::soundOff)
        .field("ExitDialog", &MainMenuManager::ExitDialog)
        .field("settingPannel", &MainMenuManager::settingPannel)
        .field("Modes", &MainMenuManager::Modes)
        .field("rewarded", &MainMenuManager::rewarded)
        .field("volume_value", &MainMenuManager::volume_value)
        .field("CoinText", &MainMenuManager::CoinText)
        .staticField("instance", &MainMenuManager::instance)
        .field("lMark", &MainMenuManager::lMark)
        .field("MMark", &MainMenuManager::MMark)
        .field("HMark", &MainMenuManager::HMark)
        .field("arrow", &MainMenuManager::arrow)
        .field("stering", &MainMenuManager::stering)
        .field("tild", &MainMenuManager::tild)
        .field("ModeSelection", &MainMenuManager::ModeSelection)
        .field("isStart", &MainMenuManager::isStart)
        .field("PrivacyDialog", &MainMenuManager::PrivacyDialog)
        .field("dailyreward", &MainMenuManager::dailyreward)
        .op("SetGraphicQuality", &MainMenuManager::SetGraphicQuality)
        .op("SetControlls", &MainMenuManager::SetControlls)
        .op("SettingVolume", &MainMenuManager::SettingVolume)
        .op("MuteEvent", &MainMenuManager::MuteEvent)
        .op("UnMuteEvent", &MainMenuManager::UnMuteEvent)
        .op("ShowSettingsPanel", &MainMenuManager::ShowSettingsPanel)
        .op("BackfromSettingPannel", &MainMenuManager::BackfromSettingPannel)
        .op("ShowPrivacyDialog", &MainMenuManager::ShowPrivacyDialog)
        .op("Event_Privacy", &MainMenuManager::Event_Privacy)
        .op("Event_VisitWebsite", &MainMenuManager::Event_VisitWebsite)
        .op("AcceptPolicy", &MainMenuManager::AcceptPolicy)
        .op("QuitBtnEvent", &MainMenuManager::QuitBtnEvent)
        .op("Yes", &MainMenuManager::Yes)
        .op("No", &MainMenuManager::No)
        .op("MoreGamesEvent", &MainMenuManager::MoreGamesEvent)
        .op("RateUsButtonEvent", &MainMenuManager::RateUsButtonEvent)
        .op("PlayButtonClick", &MainMenuManager::PlayButtonClick)
        .op("ShowModeSelection", &MainMenuManager::ShowModeSelection)
        .op("FreeMode", &MainMenuManager::FreeMode)
        .op("ChallangeMode", &MainMenuManager::ChallangeMode)
        .op("ModeSelected", &MainMenuManager::ModeSelected)
        .op("Claim", &MainMenuManager::Claim)
        .op("RewardedToUser", &MainMenuManager::RewardedToUser)
        .op("offitagain", &MainMenuManager::offitagain)
        .op("CloseAds", &MainMenuManager::CloseAds)
        .op("PlayOneShot", &MainMenuManager::PlayOneShot)
        .op("ClickSound", &MainMenuManager::ClickSound)
        .op("ButtonSound", &MainMenuManager::ButtonSound);
}
