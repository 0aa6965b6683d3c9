#include "level/level_manger.h"

#include "level/counter_up.h"
#include "level/level_properties.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/packages/minimap/minimap.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"

platform::Ref<LevelManger> LevelManger::instance;

void LevelManger::awake() { instance = this; }
void LevelManger::start() {}
void LevelManger::onEnable() {}
void LevelManger::onDisable() {}
void LevelManger::StartAttached() {}
void LevelManger::EndAttach(platform::Transform*, bool) {}
void LevelManger::SetPosition(platform::Transform*) {}
void LevelManger::SetPosition(platform::Transform*, bool) {}
void LevelManger::AfterRefaineryProcess() {}
void LevelManger::EndAnimator() {}
void LevelManger::AddCoins(int) {}
void LevelManger::GamePlayRespawn() {}
void LevelManger::ReswapnNow() {}
void LevelManger::ResetPlayer() {}
void LevelManger::FlybuttonHandler() {}
void LevelManger::FlyEndEnable() {}
void LevelManger::RemoveAudioSource() {}
platform::Routine LevelManger::ActiveCoin() { co_return; }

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
        .op("RemoveAudioSource", &LevelManger::RemoveAudioSource);
}
