#pragma once
// RankManager: the standings list of a race. Each racer's tracker reports it every frame; the
// racer heading for the furthest waypoint leads, and between racers heading for the same one
// the nearer leads. Place k shows on txtRanks[k] as "1 . Name".

#include <map>
#include <string>
#include <vector>

#include "hud/player.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Text;
}

class RankManager : public platform::Component {
public:
    static void describe(platform::TypeBuilder<RankManager>& t);

    static platform::Ref<RankManager> instance;

    std::vector<platform::Ref<platform::Text>> txtRanks;
    std::map<std::string, Player> players;
    std::map<std::string, Player> sortedPlayers;  // kept for the scene data; the standings do not use it
    platform::Ref<platform::Text> Playerpositiontext;

    void awake() override;
    void start() override;

    void SetRank(Player player);

    // The racers' names from first to last place, as the texts show them.
    std::vector<std::string> standings() const;

private:
    // Names in the order they were first reported: full ties keep this order.
    std::vector<std::string> reportOrder_;
};
