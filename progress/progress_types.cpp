#include "progress/progress_types.h"

#include "platform/core/type_registry.h"
#include "progress/prefs_manager.h"

void registerProgressTypes(platform::TypeRegistry& r) {
    using P = PrefsManager;
    r.staticType<P>("PrefsManager")
        .staticOp("GetCurrentLevel", &P::GetCurrentLevel)
        .staticOp("SetCurrentLevel", &P::SetCurrentLevel)
        .staticOp("GetSelectedPlayerValue", &P::GetSelectedPlayerValue)
        .staticOp("SetSelectedPlayerValue", &P::SetSelectedPlayerValue)
        .staticOp("GetCoinsValue", &P::GetCoinsValue)
        .staticOp("SetCoinsValue", &P::SetCoinsValue)
        .staticOp("GetSound", &P::GetSound)
        .staticOp("SetSound", &P::SetSound)
        .staticOp("GetLevelLocking", &P::GetLevelLocking)
        .staticOp("SetLevelLocking", &P::SetLevelLocking)
        .staticOp("GetCityModeLevelLocking", &P::GetCityModeLevelLocking)
        .staticOp("SetCityModeLevelLocking", &P::SetCityModeLevelLocking)
        .staticOp("GetGameMode", &P::GetGameMode)
        .staticOp("SetGameMode", &P::SetGameMode)
        .staticOp("GetGameQuality", &P::GetGameQuality)
        .staticOp("SetGameQuality", &P::SetGameQuality)
        .staticOp("GetControlls", &P::GetControlls)
        .staticOp("SetControlls", &P::SetControlls)
        .staticOp("GetLevelMode", &P::GetLevelMode)
        .staticOp("SetLevelMode", &P::SetLevelMode)
        .staticOp("GetPrivacyPolicy", &P::GetPrivacyPolicy)
        .staticOp("SetPrivacyPolicy", &P::SetPrivacyPolicy)
        .staticOp("GetTutorial", &P::GetTutorial)
        .staticOp("SetTutorial", &P::SetTutorial)
        .staticOp("GetLastJeepUnlock", &P::GetLastJeepUnlock)
        .staticOp("SetLastJeepUnlock", &P::SetLastJeepUnlock)
        .staticOp("GetRateUs", &P::GetRateUs)
        .staticOp("SetRateUs", &P::SetRateUs)
        .staticOp("GetFirstTimeGame", &P::GetFirstTimeGame)
        .staticOp("SetFirstTimeGame", &P::SetFirstTimeGame)
        .staticOp("GetComeForSelection", &P::GetComeForSelection)
        .staticOp("SetComeForSelection", &P::SetComeForSelection)
        .staticOp("GetPlayerState", &P::GetPlayerState)
        .staticOp("SetPlayerState", &P::SetPlayerState);
}
