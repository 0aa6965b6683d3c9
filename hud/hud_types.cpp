/*
 * Registers the HUD classes with the type registry under their names. A single function does it:
 * the module check comes first, then one entry per type, with a base class given as second
 * template argument where it matters.
 */
#include "hud/hud_types.h"

#include "hud/back_key.h"
#include "hud/controls_screen.h"
#include "hud/fail_continue_timer.h"
#include "hud/first_time_game.h"
#include "hud/level_complete_script.h"
#include "hud/make_active_tutorial.h"
#include "hud/money_counter_add.h"
#include "hud/money_counter_auto.h"
#include "hud/money_counter_base.h"
#include "hud/money_counter_fail.h"
#include "hud/player.h"
#include "hud/rank_manager.h"
#include "hud/reviwe_fail.h"
#include "hud/show_random_button.h"
#include "hud/star_active.h"
#include "hud/text_type_writer.h"
#include "hud/ui_game_controller.h"
#include "hud/ui_manager_object.h"
#include "platform/core/type_registry.h"

void registerHudTypes(platform::TypeRegistry& r) {
    // When beginModule() declines, not one type is added, so this test has to stay ahead of the
    // entries.
    if (!r.beginModule("hud")) return;
    r.component<UIManagerObject>("UIManagerObject");
    r.component<LevelCompleteScript>("LevelCompleteScript");
    r.component<MoneyCounterBase>("MoneyCounterBase");
    // The three counters that follow name MoneyCounterBase as their base and come after its own
    // entry; a further counter belongs below it as well.
    r.component<MoneyCounterAdd, MoneyCounterBase>("MoneyCounterAdd");
    r.component<MoneyCounterFail, MoneyCounterBase>("MoneyCounterFail");
    r.component<MoneyCounterAuto, MoneyCounterBase>("MoneyCounterAuto");
    r.component<StarActive>("StarActive");
    r.component<ReviweFail>("ReviweFail");
    r.component<FailContinueTimer>("FailContinueTimer");
    r.component<TextTypeWriter>("TextTypeWriter");
    r.component<FirstTimeGame>("FirstTimeGame");
    r.component<MakeActiveTutorial>("MakeActiveTutorial");
    r.component<UIGameController>("UIGameController");
    r.component<ShowRandomButton>("ShowRandomButton");
    r.component<BackKey>("BackKey");
    r.component<ControlsScreen>("ControlsScreen");
    // Player is entered as a record, unlike its neighbours, which are components.
    r.record<Player>("Player");
    r.component<RankManager>("RankManager");
}
