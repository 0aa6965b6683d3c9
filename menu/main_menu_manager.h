#pragma once
// MainMenuManager: the menu scene's root: coins, settings, the privacy and quit dialogs, the
// store links, the daily prizes, and the mode choice that starts the road into a game.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

class MainMenuManager : public platform::Component {
public:
    static void describe(platform::TypeBuilder<MainMenuManager>& t);

    // Shown while sound is off (pressing it switches sound on), and the other way round.
    platform::Ref<platform::GameObject> soundOn;
    platform::Ref<platform::GameObject> soundOff;
    platform::Ref<platform::GameObject> ExitDialog;
    platform::Ref<platform::GameObject> settingPannel;
    platform::Ref<platform::GameObject> Modes;
    // Its first child carries the message text.
    platform::Ref<platform::GameObject> rewarded;
    platform::Ref<platform::Slider> volume_value;
    platform::Ref<platform::Text> CoinText;
    static platform::Ref<MainMenuManager> instance;
    platform::Ref<platform::GameObject> lMark;
    platform::Ref<platform::GameObject> MMark;
    platform::Ref<platform::GameObject> HMark;
    platform::Ref<platform::GameObject> arrow;
    platform::Ref<platform::GameObject> stering;
    platform::Ref<platform::GameObject> tild;
    platform::Ref<platform::GameObject> ModeSelection;
    // True only while the start applies the stored settings, so they make no click.
    bool isStart = false;
    // Its first child holds two button groups: child 0 for the first showing, child 1 when the
    // player reopens the policy.
    platform::Ref<platform::GameObject> PrivacyDialog;
    platform::Ref<platform::GameObject> dailyreward;

    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    void SetGraphicQuality(int value);
    void SetControlls(int value);
    void SettingVolume();
    void MuteEvent();
    void UnMuteEvent();
    void ShowSettingsPanel();
    void BackfromSettingPannel();
    void ShowPrivacyDialog();
    void Event_Privacy();
    void Event_VisitWebsite();
    void AcceptPolicy();
    void QuitBtnEvent();
    void Yes();
    void No();
    void MoreGamesEvent();
    void RateUsButtonEvent();
    void PlayButtonClick();
    void ShowModeSelection();
    void FreeMode();
    void ChallangeMode(int modselect);
    void ModeSelected(int modselect);

    // The daily-rewards calendar's claim notification: pays the prize of `Day` (1 to 7).
    void Claim(int Day);

    void RewardedToUser();
    void offitagain();
    void CloseAds(platform::GameObject* objectHide);
    void PlayOneShot();
    void ClickSound();
    void ButtonSound();

private:
    void click() const;
    void showCoins() const;
    // Enables or disables the music source of the object tagged "SoundManager" and the effect
    // source of its first child; false when that object is not there.
    bool switchSoundSources(bool enabled) const;
    void redirectToGarage() const;
};
