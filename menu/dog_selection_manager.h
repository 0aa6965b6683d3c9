#pragma once
// DogSelectionManager: the garage showroom. Browses the vehicles, buys them with coins, and hands
// the player on to level selection or straight into the gameplay scene.
//
// The per-vehicle arrays follow `selectedDogArray` (the vehicle list). A vehicle index from the
// store or the scene that is outside that list is brought into it and logged, never used.

#include <string>
#include <vector>

#include "menu/vehicle_stats.h"
#include "platform/core/component.h"
#include "platform/core/once_log.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"
#include "platform/render/look_at_constraint.h"

namespace platform {
class Button;
class GameObject;
class Text;
class Tweener;
}  // namespace platform

class Move;
class SmoothFollow_CE;

class DogSelectionManager : public platform::Component {
public:
    static void describe(platform::TypeBuilder<DogSelectionManager>& t);

    std::vector<Specification> SpecificationValue;
    std::vector<platform::Ref<platform::GameObject>> sp_bar;
    std::vector<int> Prices;
    int selectedDogValue = 0;
    std::vector<platform::Ref<platform::GameObject>> selectedDogArray;
    std::vector<platform::Ref<platform::GameObject>> FocusPoint;
    std::vector<platform::Ref<platform::GameObject>> FocusPointTarget;
    platform::Ref<platform::Button> nextBtn;
    platform::Ref<platform::Button> backBtn;
    platform::Ref<platform::GameObject> dogSelectionCanvas;
    platform::Ref<platform::GameObject> menuCanvas;
    platform::Ref<platform::GameObject> levelSelectionCanvas;
    platform::Ref<platform::GameObject> lockSprite;
    platform::Ref<platform::GameObject> LOADING;
    platform::Ref<platform::GameObject> Play;
    platform::Ref<platform::GameObject> notCash;
    platform::Ref<platform::GameObject> successPannel;
    platform::Ref<platform::GameObject> unlockPlayerButton;
    platform::Ref<platform::GameObject> HandImage;
    platform::Ref<platform::GameObject> HandArrow;
    platform::Ref<platform::Text> coinText;
    platform::Ref<platform::Text> ls_cointext;
    platform::Ref<platform::Text> PriceText;
    int ActiveDog = 1;
    platform::Ref<platform::GameObject> Env;
    platform::Ref<platform::GameObject> dummyTarget;
    platform::Ref<Move> MoveObject;
    platform::Ref<SmoothFollow_CE> cameraObject;
    static platform::Ref<DogSelectionManager> instance;
    bool isFirstVehicle = true;
    platform::ConstraintSource constraintSource;

    void awake() override;
    void start() override;
    void update() override;

    // The main menu's mode choice: the garage, or level selection for the second series.
    void RedirectToDogSelection();

    void ShowDog(int val);
    void EnabledIt();
    void DisableIt();

    void OnNextPressed();
    void OnBackPressed();

    void UnlockSelectedDog();
    void UnlockDog(int dogVal);
    void Success_purchase();
    void Offsuccess();
    void OffNoCash();

    void Ps_PlayEvent();
    void SelectDogPlay();
    void SetLevelValue(int lValue);
    void LoadGamePlay();
    void ForTutorialPlay();

    void BackToMainCanvas();
    void BackFromLevelScreen();

    void ShowVideoAds();
    void GiveVideoReward();

private:
    int vehicleCount() const { return static_cast<int>(selectedDogArray.size()); }
    int lastVehicle() const { return vehicleCount() - 1; }
    platform::GameObject* model(int index) const;
    platform::GameObject* focusPoint(int index) const;
    platform::Tweener* focusTween(int index) const;
    platform::LookAtConstraint* cameraLook() const;
    // The stored last-acquired vehicle, put back inside the list first when it is not.
    int lastAcquired();
    void setModelSound(int index, bool on);
    // Hides every model but `keep` (-1: all of them); `keep` keeps whatever state it has.
    void hideModelsBut(int keep);
    void showCoins(platform::Text* text) const;
    void showMessage(const std::string& message);
    void loadGamePlayScene();
    void showBrowseButton(const platform::Ref<platform::Button>& button, bool shown);
    void setBrowseInteractable(bool interactable);
    // One error line per missing piece of the scene, not one per frame.
    void missing(const std::string& what);

    platform::OnceLog reported_;
};
