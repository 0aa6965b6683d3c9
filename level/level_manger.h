#pragma once
// LevelManger: the controller of one run of the gameplay scene. When created it reads the mode,
// series, level and vehicle from the progress store, switches on the level's content group and
// environment and spawns the vehicle at the level's start marker (or the free-drive marker).
// While the level runs it is the hub the other gameplay components reach through `instance`:
// it holds the vehicle, the shared hold indicator, the level's coin counter and clock; it holds
// the vehicle at station markers and releases it, finishes the trailer hookup, respawns the
// vehicle after a failure and banks coins in free drive.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Animator;
class Image;
class Minimap;
class Rigidbody;
class Slider;
}  // namespace platform

class CounterUp;
class LevelProperties;
class TriggerObject;

class LevelManger : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LevelManger>& t);

    static platform::Ref<LevelManger> instance;

    std::vector<platform::Ref<platform::GameObject>> Players;
    std::vector<platform::Ref<platform::GameObject>> AllLevelContent;
    platform::Ref<LevelProperties> CurrentLevelProperties;
    platform::Ref<platform::GameObject> selectPlayer;
    int currentLevel = 0;
    platform::Ref<platform::GameObject> AllCoins;
    platform::Ref<platform::GameObject> carPositionFreeMode;
    platform::Ref<platform::GameObject> freemode;
    platform::Ref<platform::Slider> slider;
    std::vector<platform::Ref<platform::GameObject>> EnvOffRoad;
    platform::Ref<platform::GameObject> ArrowSelectedPlayer;
    platform::Ref<platform::GameObject> driveCanvas;
    platform::Ref<platform::GameObject> driveCamera;
    platform::Ref<platform::GameObject> flybutton;
    platform::Ref<platform::GameObject> flyendButton;
    platform::Ref<platform::Minimap> map;
    platform::Ref<platform::Image> attachFiller;
    int coinsCounter = 0;
    platform::Ref<CounterUp> counterUp;
    platform::Ref<platform::GameObject> cameraSettarget;
    platform::Ref<platform::GameObject> textRespawn;
    platform::Ref<platform::GameObject> FreeModeTimer;
    platform::Ref<platform::GameObject> hornButton;
    int respawnText = 5;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void StartAttached();
    void EndAttach(platform::Transform* position, bool isSecondTrailer);
    void SetPosition(platform::Transform* position);
    void SetPosition(platform::Transform* position, bool isOpen);
    void AfterRefaineryProcess();
    void EndAnimator();
    void AddCoins(int coinstoAdd);
    void GamePlayRespawn();
    void ReswapnNow();
    void ResetPlayer();
    void FlybuttonHandler();
    void FlyEndEnable();
    void RemoveAudioSource();
    platform::Routine ActiveCoin();

private:
    // Set-up steps.
    LevelProperties* chooseLevelGroup();
    platform::GameObject* vehicleTemplate();
    void spawnVehicle(platform::Transform* marker, const char* markerName);
    void showEnvironment(int env);

    // The spawned vehicle's parts; null when the scene lacks them.
    TriggerObject* router() const;
    platform::Rigidbody* vehicleBody() const;
    platform::Rigidbody* trailerRigidbody() const;
    platform::Transform* trailerTransform() const;
    platform::Animator* lidAnimator() const;

    void placeVehicle(const platform::Transform& marker);
    void holdAtStation(platform::Transform* position);
    void reseatTrailer();
    bool levelHasTrailer() const;
    platform::Transform* startMarker() const;
    void showRespawnLabel(const std::string& text);
    void logError(const std::string& what) const;

    std::string where_ = "free mode";  // "level 12" in missions, for the log

};
