/*
 * Keeps the latest report of each racer, keyed by name, and rewrites the rank texts after every
 * report. SetRank stores the report, standings() sorts what is stored, and the resulting names
 * fill the texts from the top. start() empties both the reports and the order list, so the two
 * stay in step.
 */
#include "hud/rank_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/text.h"

platform::Ref<RankManager> RankManager::instance;

void RankManager::awake() { instance = this; }

void RankManager::start() {
    players.clear();
    reportOrder_.clear();
}

void RankManager::SetRank(Player player) {
    // A distance that is not a number would break the ordering: such a racer counts as far away.
    if (std::isnan(player.distanceToWaypoint)) player.distanceToWaypoint = std::numeric_limits<float>::infinity();
    // A name enters the order list on its first report only; later reports replace the stored
    // record, so one racer never takes two places.
    if (players.find(player.name) == players.end()) reportOrder_.push_back(player.name);
    players[player.name] = player;

    const std::vector<std::string> order = standings();
    for (size_t k = 0; k < order.size() && k < txtRanks.size(); ++k)
        if (platform::Text* text = txtRanks[k].get()) text->text = std::to_string(k + 1) + " . " + order[k];
}

std::vector<std::string> RankManager::standings() const {
    std::vector<const Player*> ranked;
    ranked.reserve(reportOrder_.size());
    for (const std::string& name : reportOrder_)
        if (auto it = players.find(name); it != players.end()) ranked.push_back(&it->second);
    // Two stable passes: nearest first, then furthest waypoint first.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Player* a, const Player* b) { return a->distanceToWaypoint < b->distanceToWaypoint; });
    // Stability makes this pass the main key and the one before it the tie-break. With A at
    // waypoint 3 and 9 away, B at 3 and 4 away, C at 2 and 1 away, the first pass gives C, B, A
    // and this one B, A, C.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Player* a, const Player* b) { return a->activeWaypointIndex > b->activeWaypointIndex; });
    std::vector<std::string> names;
    names.reserve(ranked.size());
    for (const Player* p : ranked) names.push_back(p->name);
    return names;
}

void RankManager::describe(platform::TypeBuilder<RankManager>& t) {
    t.staticField("instance", &RankManager::instance)
        .field("txtRanks", &RankManager::txtRanks)
        .field("Playerpositiontext", &RankManager::Playerpositiontext)
        .op("SetRank", &RankManager::SetRank);
}
