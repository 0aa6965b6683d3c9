/*
 * Pays for a watched rewarded video according to the code in the static AdType. The ad service
 * calls RewardedAdWatched from its reward event, and the code leads to the saved coins, to an
 * enabled panel found by searching the world, or to the store or level instance. A payment that
 * finds no recipient is logged as an error. AdType keeps its value after a payment.
 */
#include "ads/data.h"

#include "hud/money_counter_add.h"
#include "level/level_manger.h"
#include "menu/daily_rewards_interface.h"
#include "menu/store_script.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/world.h"
#include "platform/packages/analytics/analytics.h"
#include "platform/system/data_folder.h"
#include "progress/prefs_manager.h"

int Data::AdType = 0;

void Data::start() {
    world().dontDestroyOnLoad(&gameObject());
    // Analytics is given the data folder, so it is not initialised when the platform reports an
    // empty path.
    if (!platform::dataFolder().empty()) platform::analytics::initialize(platform::dataFolder());
}

namespace {

// The double-prize video of the daily window: paid into the window that is open.
void payDailyDouble() {
    // A free function has no component to ask for its world, so it takes the current one; without
    // one it falls through to the error below.
    if (platform::World* world = platform::World::currentOrNull()) {
        for (DailyRewardsInterface* daily : world->findObjectsOfType<DailyRewardsInterface>()) {
            if (!daily->enabled()) continue;
            daily->Close2xReward();
            return;
        }
    }
    platform::log::error(
        "reward for request 8: no DailyRewardsInterface in the scene; nothing paid");
}

// The level reward once more, to the counter of the complete panel that is open.
void payDoubleReward() {
    if (platform::World* world = platform::World::currentOrNull()) {
        // Disabled counters are skipped, and the return after the first enabled one keeps a single
        // video from paying several counters.
        for (MoneyCounterAdd* counter : world->findObjectsOfType<MoneyCounterAdd>()) {
            if (!counter->enabled()) continue;
            counter->DoubleReward();
            return;
        }
    }
    platform::log::error(
        "reward for request 4: no MoneyCounterAdd on an open complete panel; nothing paid");
}

}  // namespace

void Data::RewardedAdWatched() {
    // A code outside 1, 4, 5, 6 and 8 matches no branch, so nothing is paid or logged. An
    // exception from a payment is logged here and does not reach the ad's event handler.
    try {
        // With 2500 coins saved, code 1 stores 3500.
        if (AdType == 1) PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + 1000);
        if (AdType == 4) payDoubleReward();
        if (AdType == 8) {
            payDailyDouble();
        } else if (AdType == 6) {
            // The offer's counter advances only while the store panel is in the scene.
            if (StoreScript* store = StoreScript::instance.get())
                store->WatchStatus();
            else
                platform::log::error(
                    "reward for request 6: no StoreScript panel in the scene; nothing counted");
        } else if (AdType == 5) {
            if (LevelManger* level = LevelManger::instance.get())
                level->ReswapnNow();
            else
                platform::log::error("reward for request 5: no level controller to revive in");
        }
    } catch (const std::exception& e) {
        platform::log::error(std::string("reward for request ") + std::to_string(AdType) +
                             " failed: " + e.what());
    }
}

void Data::describe(platform::TypeBuilder<Data>& t) {
    t.staticField("AdType", &Data::AdType).staticOp("RewardedAdWatched", &Data::RewardedAdWatched);
}
