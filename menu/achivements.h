#pragma once
// Achivements: the panel of seven one-time coin prizes for progress milestones. Opening it shows
// the claim button of each milestone newly reached during this visit, then the tick of each prize
// already claimed, with a badge counting what waits; a claim pays once and is kept in the store
// ("claim1" ... "claim7").

#include <vector>

#include "menu/menu_scene_parts.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_builder_fwd.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class Achivements : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Achivements>& t);

    static constexpr int kCount = 7;

    int Amounts = 0;
    platform::Ref<platform::Text> TotalAmounts;
    std::vector<platform::Ref<platform::GameObject>> Claim;
    std::vector<platform::Ref<platform::GameObject>> Tick;
    platform::Ref<platform::GameObject> AvaliableClaim;
    int claimno = 0;
    bool claim1 = false;
    bool claim2 = false;
    bool claim3 = false;
    bool claim4 = false;
    bool claim5 = false;
    bool claim6 = false;
    bool claim7 = false;
    platform::Ref<platform::GameObject> congurlationpanel;

    void onEnable() override;

    void CallForClaim();
    void L1_Claim();
    void L2_Claim();
    void L3_Claim();
    void L4_Claim();
    void L5_Claim();
    void L6_Claim();
    void L7_Claim();
    void CongratulationClaim(int score);
    void UpdateClaim();

    // The milestone of achievement `number` (1 to 7) holds now.
    static bool reached(int number);
    static int prize(int number);

private:
    void claim(int number);
    bool& shownFlag(int number);
    void showPart(const std::vector<platform::Ref<platform::GameObject>>& parts, const char* field, int number,
                  bool on);

    MenuSceneParts parts_{"Achivements"};
};
