#include "menu/store_script.h"

#include <string>

#include "ads/data.h"
#include "ads/rewarded_ads_controller.h"
#include "menu/coin_balance.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"

platform::Ref<StoreScript> StoreScript::instance;

namespace {

constexpr int kStoreVideoRequest = 6;

}  // namespace

std::string StoreScript::counterKey(int no) { return "GetWatchVideo" + std::to_string(no); }

void StoreScript::start() {
    parts_.setText(*this, money, "money", std::to_string(shownCoinBalance()));
    instance = this;
    for (nextvideoNo = 1; static_cast<size_t>(nextvideoNo) <= numberOfvideo.size(); ++nextvideoNo)
        showProgress(nextvideoNo);
    for (int no = 1; isOffer(no); ++no) {
        const size_t i = static_cast<size_t>(no - 1);
        if (i < reward.size())
            setOfferText(rewardText, "rewardText", no, std::to_string(reward[i]));
        else
            parts_.reportOnce(*this, "reward", "reward has no prize for offer " + std::to_string(no));
    }
}

void StoreScript::update() { parts_.setText(*this, money, "money", std::to_string(shownCoinBalance())); }

void StoreScript::ShowRewardedAd(int no) {
    if (!isOffer(no)) {
        // A video for an offer that is not there would pay nothing.
        parts_.reportOnce(*this, "offer:" + std::to_string(no),
                          "no offer " + std::to_string(no) + " (offers 1 to " + std::to_string(numberOfvideo.size()) +
                              "); no video asked for");
        return;
    }
    CurrentVideoNo = no;
    Data::AdType = kStoreVideoRequest;
    if (RewardedAdsController* videos = RewardedAdsController::Instance.get())
        videos->ShowRewardedAd();
    else
        parts_.reportOnce(*this, "RewardedAdsController", "no RewardedAdsController; no video to show");
}

void StoreScript::WatchStatus() {
    if (!isActiveAndEnabled()) {
        // The panel was closed while the video played: only an open store counts videos.
        parts_.reportOnce(*this, "closed", "a store video paid while the panel is closed; nothing counted");
        return;
    }
    const int no = CurrentVideoNo;
    if (!isOffer(no)) {
        parts_.reportOnce(*this, "offer:" + std::to_string(no),
                          "a store video paid for offer " + std::to_string(no) + ", which is not there; nothing counted");
        return;
    }
    const std::string key = counterKey(no);
    int watched = platform::store().getInt(key, 0) + 1;
    platform::store().setInt(key, watched);
    const size_t i = static_cast<size_t>(no - 1);
    // At or past the target: a target lowered since the last video still pays.
    if (watched >= numberOfvideo[i]) {
        if (i < reward.size())
            PrefsManager::SetCoinsValue(shownCoinBalance() + reward[i]);
        else
            parts_.reportOnce(*this, "reward", "reward has no prize for offer " + std::to_string(no));
        watched = 0;
        platform::store().setInt(key, watched);
    }
    showProgress(no);
    const std::string balance = std::to_string(shownCoinBalance());
    parts_.setText(*this, money, "money", balance);
    parts_.setText(*this, cashtext, "cashtext", balance);
}

void StoreScript::showProgress(int no) {
    const int watched = platform::store().getInt(counterKey(no), 0);
    setOfferText(watchvideoCount, "watchvideoCount", no,
                 std::to_string(watched) + " / " + std::to_string(numberOfvideo[static_cast<size_t>(no - 1)]));
}

void StoreScript::setOfferText(const std::vector<platform::Ref<platform::Text>>& texts, const char* field, int no,
                               const std::string& value) {
    const size_t i = static_cast<size_t>(no - 1);
    const std::string name = std::string(field) + "[" + std::to_string(i) + "]";
    if (i >= texts.size()) {
        parts_.reportOnce(*this, name, std::string(field) + " has no text for offer " + std::to_string(no));
        return;
    }
    parts_.setText(*this, texts[i], name, value);
}

void StoreScript::describe(platform::TypeBuilder<StoreScript>& t) {
    t.field("numberOfvideo", &StoreScript::numberOfvideo)
        .field("reward", &StoreScript::reward)
        .field("watchvideoCount", &StoreScript::watchvideoCount)
        .field("rewardText", &StoreScript::rewardText)
        .field("money", &StoreScript::money)
        .field("cashtext", &StoreScript::cashtext)
        .field("CurrentVideoNo", &StoreScript::CurrentVideoNo)
        .field("nextvideoNo", &StoreScript::nextvideoNo)
        .staticField("instance", &StoreScript::instance)
        .op("ShowRewardedAd", &StoreScript::ShowRewardedAd)
        .op("WatchStatus", &StoreScript::WatchStatus);
}
