#include "ads/data.h"

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/packages/analytics/analytics.h"
#include "platform/system/data_folder.h"
#include "progress/prefs_manager.h"

int Data::AdType = 0;

void Data::start() {
    world().dontDestroyOnLoad(&gameObject());
    if (!platform::dataFolder().empty()) platform::analytics::initialize(platform::dataFolder());
}

namespace {

// The router finds the components it pays into by their registered names, so advertising
// needs none of the level, menu or meta-game headers. Absent targets change nothing.
bool callOnActive(std::string_view typeName, std::string_view op) {
    platform::World* world = platform::World::currentOrNull();
    const platform::TypeInfo* type = platform::registry().find(typeName);
    if (!world || !type) return false;
    platform::Component* target = nullptr;
    world->forEachObject([&](platform::GameObject& o) {
        if (target || !o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (c->typeInfo() && c->typeInfo()->isA(*type) && c->isActiveAndEnabled() && !c->isDestroyed()) {
                target = c.get();
                return;
            }
    });
    const platform::OpInfo* info = type->findOp(op, 0);
    if (!target || !info) return false;
    info->call(target, {});
    return true;
}

bool callOnInstance(std::string_view typeName, std::string_view op) {
    const platform::TypeInfo* type = platform::registry().find(typeName);
    const platform::FieldInfo* instance = type ? type->findField("instance") : nullptr;
    if (!instance || !instance->isStatic) return false;
    platform::Object* target = instance->get(nullptr).asObject();
    const platform::OpInfo* info = type->findOp(op, 0);
    if (!target || !info) return false;
    info->call(target, {});
    return true;
}

}  // namespace

void Data::RewardedAdWatched() {
    try {
        if (AdType == 1) PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + 1000);
        if (AdType == 4) callOnActive("MoneyCounterAdd", "DoubleReward");
        if (AdType == 8) {
            callOnActive("DailyRewardsInterface", "Close2xReward");
        } else if (AdType == 6) {
            callOnActive("StoreScript", "WatchStatus");
        } else if (AdType == 5) {
            callOnInstance("LevelManger", "ReswapnNow");
        }
    } catch (const std::exception& e) {
        platform::log::error(std::string("reward for request ") + std::to_string(AdType) + " failed: " + e.what());
    }
}

void Data::describe(platform::TypeBuilder<Data>& t) {
    t.staticField("AdType", &Data::AdType).staticOp("RewardedAdWatched", &Data::RewardedAdWatched);
}
