/*
 * Paints one calendar tile from values already stored in it: the day, prize and state are set
 * first, then Refresh copies them into whichever texts, image and marks are linked. Nothing
 * repaints by itself, so a changed field shows only after the next Refresh.
 */
#include "platform/packages/daily/daily_reward_tile.h"

#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

std::string prizeText(const DailyReward& r) {
    // Below 2 the number is dropped: 1 with unit "Truck" reads "Truck", while 1000 with "coins"
    // reads "1000 coins".
    if (r.reward < 2) return r.unit;
    std::string text = std::to_string(r.reward);
    if (!r.unit.empty()) text += " " + r.unit;
    return text;
}

}  // namespace

void DailyRewardTile::Refresh() {
    if (Text* t = textDay.get()) t->text = "Day " + std::to_string(day);
    if (Text* t = textReward.get()) t->text = prizeText(reward);
    if (Image* image = imageReward.get()) image->sprite = reward.sprite;
    // Each mark is set by its own comparison, so a reused tile also hides the mark of its former
    // state.
    setActive(claimed, state == DailyRewardState::Claimed);
    setActive(available, state == DailyRewardState::Available);
    setActive(unavailable, state == DailyRewardState::Unavailable);
}

void DailyRewardTile::describe(TypeBuilder<DailyRewardTile>& t) {
    t.field("day", &DailyRewardTile::day)
        .field("reward", &DailyRewardTile::reward)
        .field("state", &DailyRewardTile::state)
        .field("textDay", &DailyRewardTile::textDay)
        .field("textReward", &DailyRewardTile::textReward)
        .field("imageReward", &DailyRewardTile::imageReward)
        .field("claimed", &DailyRewardTile::claimed)
        .field("available", &DailyRewardTile::available)
        .field("unavailable", &DailyRewardTile::unavailable)
        .op("Refresh", &DailyRewardTile::Refresh);
}

}  // namespace platform
