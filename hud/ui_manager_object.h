#pragma once
// UIManagerObject: owns every panel that can cover a running level: objective, pause, complete,
// time-up, free and video revive, fail, loading, short dialogs and the shutter flash. Gameplay
// components ask it, through `instance`, for a panel after a delay; it honours one pause or
// end-of-level panel at a time (the first request wins), sets the time scale, swaps the panel
// camera for the driving or flight pair, plays the sounds, reports progression to analytics and
// loads the menu or the gameplay scene again.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/once_log.h"
#include "platform/core/event_channel.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Text;
}

class LevelManger;
class LevelSpawningManager;
class SoundManager;

class UIManagerObject : public platform::Component {
public:
    static void describe(platform::TypeBuilder<UIManagerObject>& t);

    platform::Ref<LevelSpawningManager> LEVEL_SPAWN_MANAGER;
    static platform::EventChannel<> OnObjectiveDisable;
    static platform::Ref<UIManagerObject> instance;
    std::vector<std::string> ObjectiveText;
    platform::Ref<platform::GameObject> pauseMenu;
    platform::Ref<platform::GameObject> levelCompleteMenu;
    platform::Ref<platform::GameObject> timeUpDialog;
    platform::Ref<platform::GameObject> levelFailMenu;
    platform::Ref<platform::GameObject> handPointer;
    platform::Ref<platform::GameObject> handText;
    platform::Ref<platform::GameObject> ObjectivePanel;
    platform::Ref<platform::GameObject> ContinuePannel;
    platform::Ref<platform::GameObject> Loading;
    platform::Ref<platform::GameObject> skipButton;
    platform::Ref<platform::GameObject> DialogShow;
    platform::Ref<platform::GameObject> controlPannel;
    platform::Ref<platform::GameObject> LevelCompleteConfiti;
    platform::Ref<platform::GameObject> attackTutorial;
    platform::Ref<platform::GameObject> sniffTutorial;
    platform::Ref<platform::GameObject> EndGame;
    platform::Ref<platform::GameObject> uicamera;
    platform::Ref<platform::GameObject> driveCanvas;
    platform::Ref<platform::GameObject> flyCanvas;
    platform::Ref<platform::GameObject> cameraShutter;
    platform::Ref<platform::GameObject> AnimatedCamera;
    platform::Ref<platform::GameObject> AllControlsbuttons;
    platform::Ref<platform::Text> coinsText;
    platform::Ref<platform::Text> timerText;
    platform::Ref<platform::Text> objectiveText;
    float timer = 200;
    int currLevel = 0;
    bool isReceivedReward = false;
    std::vector<std::string> AllCheckpointDialog = {"Great You look very nice Rider", "Surprise Get More Checkpoints",
                                                    "Wow great skill set"};
    bool isAnyPanel = false;
    static int totalChance;
    bool isSingleRevive = false;
    platform::Ref<platform::GameObject> freeRevivePanel;
    platform::Ref<platform::GameObject> ReviewPanel;
    platform::Ref<platform::GameObject> arrow;
    platform::Ref<platform::GameObject> stering;
    platform::Ref<platform::GameObject> tild;
    platform::Ref<platform::Text> dialogText;
    platform::Ref<platform::GameObject> landslidingImage;

    void onEnable() override;
    void start() override;

    // Requests from gameplay components.
    void ShowLevelCompleteAfter(float time);
    void ShowTimeUpAfter(float time, std::string statment);
    void ShowLevelFailAfter(float time, std::string statment);
    void LevelFail();
    void HideLevelFail();
    void ShowCheckpointDialog();
    void ShowCustomDialog(std::string text, float timeToShow);
    void ShowDialogAnim(std::string Statments, bool islandsliding, float time);
    void PlayCameraShutter();
    void UpdateCoinValue(int val);
    void ShowUi();
    void HideUi();

    // Bound to the panels' buttons.
    void ShowPauseMenu();
    void HidePauseMenu();
    void SetControlls(int value);
    void RedirectHome();
    void RedirectToHome();
    void ReplayButtonEvent();
    void DisableObjectivePanel();
    void HideTimeUp();
    void HideLevelComplete();
    void Reset();
    void ShowContinue();
    void HideContinue();
    void PlayHornSound();

    // Its own delayed calls.
    void ShowObjective();
    void ShowCompleteConfiti();
    void ShowLevelComplete();
    void TimeUp();
    void ShowFreeReviveAfter();
    void SetTimeZero();
    void HideCheckPointDialog();
    void MakeDialogOff();

private:
    platform::Routine ShutterFlash();
    // Switches a panel object; a missing one is reported once and skipped.
    void setActive(const platform::Ref<platform::GameObject>& object, std::string_view field, bool active);
    void setText(const platform::Ref<platform::Text>& text, std::string_view field, const std::string& value);
    void setDialogText(const std::string& value);
    LevelManger* levelController();
    SoundManager* sounds();
    void playClick();
    void loadScene(const char* sceneName);
    std::string progressionName() const;
    // One log line per missing thing for the life of this panel manager.
    void reportOnce(std::string_view what, std::string_view problem);

    platform::OnceLog reported_;
};
