/*
 * Checks the vehicle given on the command line against the gameplay scene, and puts the chosen
 * level, series, vehicle and mode into the preferences. gameplayVehicleCount parses the scene file
 * alone, with no world or session, and tells a missing level controller (no value) from an empty
 * list (0). checkLevelChoice turns that count, or a failed load, into a verdict and a message.
 * storeLevelChoice checks nothing itself and writes the values as they stand.
 */
#include "app/game/level_choice.h"

#include "app/game/game_types.h"
#include "level/level_manger.h"
#include "platform/core/type_registry.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/build_list.h"
#include "platform/scene/content_files.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_parser.h"
#include "progress/prefs_manager.h"

std::optional<int> gameplayVehicleCount(const std::filesystem::path& content) {
    registerGameTypes();  // the parser checks every type and field the scene names
    platform::ContentFiles files(content);
    const platform::BuildList build = platform::BuildList::load(files);
    // A name the build list does not hold comes out as a null entry, reported below as a
    // SceneError just like a scene that fails to load.
    const platform::BuildList::Entry* entry = build.at(build.indexOf(kGameplayScene));
    if (!entry) throw platform::SceneError("the build has no scene named '" + std::string(kGameplayScene) + "'");
    platform::AssetCache assets(files);
    const platform::SceneData scene = platform::SceneParser(files, assets).parseScene(entry->file);

    const platform::TypeInfo* controller = platform::registry().find(typeid(LevelManger));
    if (!controller) throw platform::SceneError("LevelManger is not registered");
    for (const platform::ObjectData& object : scene.objects) {
        for (const platform::ComponentData& component : object.components) {
            if (!component.type || !component.type->isA(*controller)) continue;
            for (const auto& [field, value] : component.fields)
                if (field->name == "Players") return static_cast<int>(value.items().size());
            // Not the same as having no controller: with 0, checkLevelChoice refuses even vehicle
            // 0, while no value lets 0 through.
            return 0;  // the list was left empty
        }
    }
    return std::nullopt;
}

LevelChoiceCheck checkLevelChoice(const Options& options, const std::filesystem::path& content, std::string& error) {
    if (!options.vehicle) return LevelChoiceCheck::Fine;
    std::optional<int> count;
    try {
        count = gameplayVehicleCount(content);
    } catch (const platform::SceneError& e) {
        error = "cannot check --vehicle: the gameplay scene did not load: " + std::string(e.what());
        return LevelChoiceCheck::ContentBroken;
    }
    const int vehicle = *options.vehicle;
    const std::string given = "--vehicle " + std::to_string(vehicle);
    if (!count) {
        // Without a level controller there is no list yet: only the first vehicle can be meant.
        if (vehicle == 0) return LevelChoiceCheck::Fine;
        error = given + " is past the vehicle list: the gameplay scene has no level controller yet, so only 0 can be chosen";
        return LevelChoiceCheck::Refused;
    }
    // parseOptions yields no negative index, so the upper bound is enough. With a count of 3,
    // vehicles 0 to 2 pass and 3 is refused with "3 vehicles (0 to 2)".
    if (vehicle < *count) return LevelChoiceCheck::Fine;
    error = given + " is past the vehicle list: the gameplay scene has " +
            (*count == 0 ? std::string("no vehicles")
                         : std::to_string(*count) + (*count == 1 ? " vehicle (0)" : " vehicles (0 to " +
                                                                                  std::to_string(*count - 1) + ")"));
    return LevelChoiceCheck::Refused;
}

void storeLevelChoice(const Options& options) {
    if (options.mode) PrefsManager::SetGameMode(*options.mode);
    if (options.series) PrefsManager::SetLevelMode(*options.series);
    if (options.level) PrefsManager::SetCurrentLevel(*options.level);
    if (options.vehicle) PrefsManager::SetSelectedPlayerValue(*options.vehicle);
}
