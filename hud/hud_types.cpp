#include "hud/hud_types.h"

#include "hud/player.h"
#include "hud/rank_manager.h"
#include "hud/ui_manager_object.h"
#include "platform/core/type_registry.h"

void registerHudTypes(platform::TypeRegistry& r) {
    if (!r.beginModule("hud")) return;
    r.component<UIManagerObject>("UIManagerObject");
    r.record<Player>("Player");
    r.component<RankManager>("RankManager");
}
