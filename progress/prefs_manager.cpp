/*
 * Reads and writes the game's saved values through the shared platform store, one key per value.
 * The accessors are static and hold no state, so a getter sees whatever the store holds at that
 * moment. Each getter passes the store a fallback for a key that has no entry, and these fallbacks
 * together define the state of a new game. Vehicles are the exception to fixed keys: theirs are
 * built from the vehicle number. SetPlayerState also shares the UnlockLastjeep entry with the
 * LastJeepUnlock pair. describe publishes the accessors by name.
 */
#include "progress/prefs_manager.h"

#include "platform/core/type_builder.h"
#include "platform/store/store.h"

using platform::store;

// Falls back to 1, so with nothing stored the current level is 1 and not 0.
int PrefsManager::GetCurrentLevel() { return store().getInt(level, 1); }
void PrefsManager::SetCurrentLevel(int levelValue) { store().setInt(level, levelValue); }

// Falls back to 0, the same numbering that playerKey turns into "player0" if the value is passed
// on to it.
int PrefsManager::GetSelectedPlayerValue() { return store().getInt(selectedPlayer, 0); }
void PrefsManager::SetSelectedPlayerValue(int selectedPlayerVal) {
    store().setInt(selectedPlayer, selectedPlayerVal);
}

int PrefsManager::GetCoinsValue() { return store().getInt(coinsEarned, 0); }
// Replaces the stored total. To add coins, a caller has to read the old value first and write the
// sum: 100 stored plus 50 earned means SetCoinsValue(150).
void PrefsManager::SetCoinsValue(int coinsValue) { store().setInt(coinsEarned, coinsValue); }

// The sound entry is a float, unlike the int entries around it, and reads 1.0 until something is
// stored.
float PrefsManager::GetSound() { return store().getFloat(Sounds, 1.0f); }
void PrefsManager::SetSound(float value) { store().setFloat(Sounds, value); }

// Falls back to 1, as GetCurrentLevel does, so the two agree while neither has been stored.
int PrefsManager::GetLevelLocking() { return store().getInt(unlockLevel, 1); }
void PrefsManager::SetLevelLocking(int value) { store().setInt(unlockLevel, value); }

// Kept under a key of its own, so progress here and in GetLevelLocking moves independently.
int PrefsManager::GetCityModeLevelLocking() { return store().getInt(unlockLevelCityMode, 1); }
void PrefsManager::SetCityModeLevelLocking(int value) { store().setInt(unlockLevelCityMode, value); }

// A string entry under the key "Mode". The similarly named level mode is a separate int under
// "selectMode", so setting one leaves the other unchanged.
std::string PrefsManager::GetGameMode() { return store().getString(gameMode, "free"); }
void PrefsManager::SetGameMode(const std::string& gamemode) { store().setString(gameMode, gamemode); }

// Falls back to 2, so a stored 0 is a real choice and differs from having no entry.
int PrefsManager::GetGameQuality() { return store().getInt(gameQuality, 2); }
void PrefsManager::SetGameQuality(int quality) { store().setInt(gameQuality, quality); }

int PrefsManager::GetControlls() { return store().getInt(controlls, 0); }
void PrefsManager::SetControlls(int value) { store().setInt(controlls, value); }

// The level set defaults to 1, not 0.
int PrefsManager::GetLevelMode() { return store().getInt(Modes, 1); }
void PrefsManager::SetLevelMode(int value) { store().setInt(Modes, value); }

// The int getters from here down fall back to 0, so a caller cannot tell an unset entry from a
// stored 0.
int PrefsManager::GetPrivacyPolicy() { return store().getInt(PrivacyPolicy, 0); }
void PrefsManager::SetPrivacyPolicy(int value) { store().setInt(PrivacyPolicy, value); }

int PrefsManager::GetTutorial() { return store().getInt(Tutorial, 0); }
void PrefsManager::SetTutorial(int value) { store().setInt(Tutorial, value); }

int PrefsManager::GetLastJeepUnlock() { return store().getInt(UnlockLastjeep, 0); }
// Writes the same entry that SetPlayerState overwrites with its vehicle number, so whichever call
// comes last wins.
void PrefsManager::SetLastJeepUnlock(int PlayerVal) { store().setInt(UnlockLastjeep, PlayerVal); }

int PrefsManager::GetRateUs() { return store().getInt(IsRateUs, 0); }
void PrefsManager::SetRateUs(int PlayerVal) { store().setInt(IsRateUs, PlayerVal); }

// With nothing stored this reads 0, so 0 and not 1 is what the first run sees.
int PrefsManager::GetFirstTimeGame() { return store().getInt(FirstTimeGame, 0); }
void PrefsManager::SetFirstTimeGame(int value) { store().setInt(FirstTimeGame, value); }

int PrefsManager::GetComeForSelection() { return store().getInt(ComeForSelection, 0); }
void PrefsManager::SetComeForSelection(int PlayerVal) { store().setInt(ComeForSelection, PlayerVal); }

// Vehicle 3 gives "player3". The number goes in unpadded and unchecked, and changing the format
// would cut the link to entries already saved.
std::string PrefsManager::playerKey(int playerNumber) { return "player" + std::to_string(playerNumber); }

int PrefsManager::GetPlayerState(int playerNumber) { return store().getInt(playerKey(playerNumber), 0); }

// SetPlayerState(3, 1) stores 1 under "player3" and 3 under UnlockLastjeep, so GetLastJeepUnlock
// then returns 3. SetPlayerState(3, 0) also leaves 3 there.
void PrefsManager::SetPlayerState(int playerNumber, int PlayerVal) {
    store().setInt(playerKey(playerNumber), PlayerVal);
    store().setInt(UnlockLastjeep, playerNumber);
}

// A new accessor has to be added to this chain by hand to be published. playerKey and the key
// constants are left out, so they are reachable from C++ only.
void PrefsManager::describe(platform::TypeBuilder<PrefsManager>& t) {
    t.staticOp("GetCurrentLevel", &PrefsManager::GetCurrentLevel)
        .staticOp("SetCurrentLevel", &PrefsManager::SetCurrentLevel)
        .staticOp("GetSelectedPlayerValue", &PrefsManager::GetSelectedPlayerValue)
        .staticOp("SetSelectedPlayerValue", &PrefsManager::SetSelectedPlayerValue)
        .staticOp("GetCoinsValue", &PrefsManager::GetCoinsValue)
        .staticOp("SetCoinsValue", &PrefsManager::SetCoinsValue)
        .staticOp("GetSound", &PrefsManager::GetSound)
        .staticOp("SetSound", &PrefsManager::SetSound)
        .staticOp("GetLevelLocking", &PrefsManager::GetLevelLocking)
        .staticOp("SetLevelLocking", &PrefsManager::SetLevelLocking)
        .staticOp("GetCityModeLevelLocking", &PrefsManager::GetCityModeLevelLocking)
        .staticOp("SetCityModeLevelLocking", &PrefsManager::SetCityModeLevelLocking)
        .staticOp("GetGameMode", &PrefsManager::GetGameMode)
        .staticOp("SetGameMode", &PrefsManager::SetGameMode)
        .staticOp("GetGameQuality", &PrefsManager::GetGameQuality)
        .staticOp("SetGameQuality", &PrefsManager::SetGameQuality)
        .staticOp("GetControlls", &PrefsManager::GetControlls)
        .staticOp("SetControlls", &PrefsManager::SetControlls)
        .staticOp("GetLevelMode", &PrefsManager::GetLevelMode)
        .staticOp("SetLevelMode", &PrefsManager::SetLevelMode)
        .staticOp("GetPrivacyPolicy", &PrefsManager::GetPrivacyPolicy)
        .staticOp("SetPrivacyPolicy", &PrefsManager::SetPrivacyPolicy)
        .staticOp("GetTutorial", &PrefsManager::GetTutorial)
        .staticOp("SetTutorial", &PrefsManager::SetTutorial)
        .staticOp("GetLastJeepUnlock", &PrefsManager::GetLastJeepUnlock)
        .staticOp("SetLastJeepUnlock", &PrefsManager::SetLastJeepUnlock)
        .staticOp("GetRateUs", &PrefsManager::GetRateUs)
        .staticOp("SetRateUs", &PrefsManager::SetRateUs)
        .staticOp("GetFirstTimeGame", &PrefsManager::GetFirstTimeGame)
        .staticOp("SetFirstTimeGame", &PrefsManager::SetFirstTimeGame)
        .staticOp("GetComeForSelection", &PrefsManager::GetComeForSelection)
        .staticOp("SetComeForSelection", &PrefsManager::SetComeForSelection)
        .staticOp("GetPlayerState", &PrefsManager::GetPlayerState)
        .staticOp("SetPlayerState", &PrefsManager::SetPlayerState);
}
