#pragma once
#include "platform/core/type_builder_fwd.h"
// PrefsManager: the one place that names the keys of everything the game remembers between
// runs. Each accessor is exactly one typed read or write on the store (SetPlayerState does two
// writes); no accessor caches, validates or clamps: the readers enforce ranges.

#include <string>
#include <string_view>

class PrefsManager {
public:
    static void describe(platform::TypeBuilder<PrefsManager>& t);

    static constexpr std::string_view level = "LEVEL";
    static constexpr std::string_view selectedPlayer = "SELECTEDPlayer";
    static constexpr std::string_view coinsEarned = "COINSEARNED";
    static constexpr std::string_view Sounds = "sounds";
    static constexpr std::string_view unlockLevel = "UNLOCKLEVEL";
    static constexpr std::string_view unlockLevelCityMode = "UNLOCKLEVELCITYMODE";
    static constexpr std::string_view gameMode = "Mode";
    static constexpr std::string_view gameQuality = "Quality";
    static constexpr std::string_view controlls = "Controls";
    static constexpr std::string_view Modes = "selectMode";
    static constexpr std::string_view PrivacyPolicy = "policy";
    static constexpr std::string_view Tutorial = "tutorial";
    static constexpr std::string_view UnlockLastjeep = "UnlockLastjeep";
    static constexpr std::string_view IsRateUs = "RateUs";
    static constexpr std::string_view FirstTimeGame = "FirstTimeGame";
    static constexpr std::string_view ComeForSelection = "ComeForSelection";

    static int GetCurrentLevel();
    static void SetCurrentLevel(int levelValue);
    static int GetSelectedPlayerValue();
    static void SetSelectedPlayerValue(int selectedPlayerVal);
    static int GetCoinsValue();
    static void SetCoinsValue(int coinsValue);
    static float GetSound();
    static void SetSound(float value);
    static int GetLevelLocking();
    static void SetLevelLocking(int value);
    static int GetCityModeLevelLocking();
    static void SetCityModeLevelLocking(int value);
    static std::string GetGameMode();
    static void SetGameMode(const std::string& gamemode);
    static int GetGameQuality();
    static void SetGameQuality(int quality);
    static int GetControlls();
    static void SetControlls(int value);
    static int GetLevelMode();
    static void SetLevelMode(int value);
    static int GetPrivacyPolicy();
    static void SetPrivacyPolicy(int value);
    static int GetTutorial();
    static void SetTutorial(int value);
    static int GetLastJeepUnlock();
    static void SetLastJeepUnlock(int PlayerVal);
    static int GetRateUs();
    static void SetRateUs(int PlayerVal);
    static int GetFirstTimeGame();
    static void SetFirstTimeGame(int value);
    static int GetComeForSelection();
    static void SetComeForSelection(int PlayerVal);
    // Ownership of vehicle `playerNumber`: key "player" + its decimal index.
    static int GetPlayerState(int playerNumber);
    // Writes the ownership entry, then records the vehicle as the last acquired, whatever
    // PlayerVal is.
    static void SetPlayerState(int playerNumber, int PlayerVal);

    static std::string playerKey(int playerNumber);
};
