#pragma once
// StoreScript: the video-reward store. Each offer pays its coins after its number of rewarded
// videos; the counters live in the store.
//
// Offers are numbered from 1 in list order: the button of the offer in list position i passes
// i + 1, and that offer's counter is stored under "GetWatchVideo" + (i + 1). The opening pass and
// the paid video use the same numbering.

#include <string>
#include <vector>

#include "menu/menu_scene_parts.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class Text;
}

class StoreScript : public platform::Component {
public:
    static void describe(platform::TypeBuilder<StoreScript>& t);

    std::vector<int> numberOfvideo;
    std::vector<int> reward;
    std::vector<platform::Ref<platform::Text>> watchvideoCount;
    std::vector<platform::Ref<platform::Text>> rewardText;
    platform::Ref<platform::Text> money;
    platform::Ref<platform::Text> cashtext;
    int CurrentVideoNo = 0;
    int nextvideoNo = 0;

    static platform::Ref<StoreScript> instance;

    void start() override;
    void update() override;

    // An offer button: asks for a rewarded video towards offer `no`.
    void ShowRewardedAd(int no);
    // A video requested by an offer has paid (the reward router, code 6).
    void WatchStatus();

    // The store key of offer `no`'s counter.
    static std::string counterKey(int no);

private:
    bool isOffer(int no) const { return no >= 1 && static_cast<size_t>(no) <= numberOfvideo.size(); }
    void showProgress(int no);
    void setOfferText(const std::vector<platform::Ref<platform::Text>>& texts, const char* field, int no,
                      const std::string& value);

    MenuSceneParts parts_{"StoreScript"};
};
