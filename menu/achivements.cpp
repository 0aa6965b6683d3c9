/*
 * Opening the panel runs CallForClaim, which shows the buttons of reached milestones and then
 * swaps those of claimed ones for ticks. A claim goes through claim(), which pays by way of
 * CongratulationClaim, stores the claimed mark and swaps button for tick. Two kinds of state work
 * together: the claim1 to claim7 fields say a button was already shown by this component, while
 * the store keys of the same names say the prize was paid. claimno carries the count for the badge
 * between these steps.
 */
#include "menu/achivements.h"

#include <array>
#include <string>

#include "hud/money_counter_auto.h"
#include "menu/coin_balance.h"
#include "menu/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "progress/prefs_manager.h"

namespace {

// Achievement n has its prize at index n - 1, so number 4 pays 1000.
constexpr std::array<int, Achivements::kCount> kPrizes = {200, 300, 500, 1000, 500, 2000, 2000};

std::string claimKey(int number) { return "claim" + std::to_string(number); }

// A key that was never written reads as 0 and so counts as unclaimed.
bool claimed(int number) { return platform::store().getInt(claimKey(number), 0) == 1; }

}  // namespace

// Milestones 1, 2, 4 and 6 use a strict comparison, so number 1 holds from a counter of 5 and
// number 6 from 15. Number 7 includes its limit and holds at 20. Numbers 3 and 5 ignore the
// counter and ask for a player state of 1.
bool Achivements::reached(int number) {
    const int counter = PrefsManager::GetLevelLocking();
    switch (number) {
        case 1: return counter > 4;
        case 2: return counter > 6;
        case 3: return PrefsManager::GetPlayerState(2) == 1;
        case 4: return counter > 9;
        case 5: return PrefsManager::GetPlayerState(3) == 1;
        case 6: return counter > 14;
        case 7: return counter >= 20;
        default: return false;
    }
}

int Achivements::prize(int number) {
    return number >= 1 && number <= kCount ? kPrizes[static_cast<size_t>(number - 1)] : 0;
}

// The number must be from 1 to kCount; the index is not checked here. The reference lets the
// caller set the field itself.
bool& Achivements::shownFlag(int number) {
    bool* flags[kCount] = {&claim1, &claim2, &claim3, &claim4, &claim5, &claim6, &claim7};
    return *flags[number - 1];
}

void Achivements::onEnable() { CallForClaim(); }

// Example for a first opening with milestones 1 to 3 reached and 1 already claimed: the first loop
// counts 3, the second takes off 1, and the badge shows 2.
void Achivements::CallForClaim() {
    Amounts = shownCoinBalance();
    parts_.setText(*this, TotalAmounts, "TotalAmounts", std::to_string(Amounts));
    claimno = 0;
    for (int n = 1; n <= kCount; ++n) {
        bool& shown = shownFlag(n);
        if (!reached(n) || shown) continue;
        showPart(Claim, "Claim", n, true);
        shown = true;
        ++claimno;
    }
    // Claimed ever, not only during this visit: a second opening can take the count below 0,
    // and then the badge keeps what it showed.
    for (int n = 1; n <= kCount; ++n) {
        if (!claimed(n)) continue;
        // The first loop may just have switched this button on, since it does not ask the store;
        // the loops must therefore stay in this order.
        showPart(Claim, "Claim", n, false);
        showPart(Tick, "Tick", n, true);
        --claimno;
    }
    if (claimno > 0) UpdateClaim();
}

void Achivements::L1_Claim() { claim(1); }
void Achivements::L2_Claim() { claim(2); }
void Achivements::L3_Claim() { claim(3); }
void Achivements::L4_Claim() { claim(4); }
void Achivements::L5_Claim() { claim(5); }
void Achivements::L6_Claim() { claim(6); }
void Achivements::L7_Claim() { claim(7); }

void Achivements::claim(int number) {
    if (claimed(number)) {
        // Its button is hidden once claimed; a call that still gets here must not pay twice.
        parts_.reportOnce(*this, claimKey(number), claimKey(number) + " is claimed already; nothing paid");
        return;
    }
    // This call also takes the prize off claimno and redraws the badge, so claim() does no
    // counting of its own.
    CongratulationClaim(prize(number));
    platform::store().setInt(claimKey(number), 1);
    showPart(Claim, "Claim", number, false);
    showPart(Tick, "Tick", number, true);
}

// Pays the score and shows it counting up. A missing counter is only logged and does not hold back
// the coins.
void Achivements::CongratulationClaim(int score) {
    platform::GameObject* panel = congurlationpanel.get();
    if (auto* counter = panel ? panel->getComponentInChildren<MoneyCounterAuto>(true) : nullptr)
        counter->UpdateScore(score);
    else
        parts_.reportOnce(*this, "congurlationpanel",
                          "congurlationpanel carries no MoneyCounterAuto; the prize is paid without the count");
    // A negative stored balance counts as 0 here: with -50 in the store, a prize of 200 saves 200,
    // not 150.
    Amounts = shownCoinBalance() + score;
    PrefsManager::SetCoinsValue(Amounts);
    parts_.setText(*this, TotalAmounts, "TotalAmounts", std::to_string(Amounts));
    SoundManager::PlayClick();
    --claimno;
    UpdateClaim();
}

void Achivements::UpdateClaim() {
    parts_.show(*this, AvaliableClaim, "AvaliableClaim", claimno > 0);
    platform::GameObject* badge = AvaliableClaim.get();
    if (!badge) return;  // reported above
    // The number is written even when the badge was hidden just above.
    if (auto* text = badge->getComponentInChildren<platform::Text>(true))
        text->text = std::to_string(claimno);
    else
        parts_.reportOnce(*this, "AvaliableClaim:Text", "AvaliableClaim carries no Text");
}

// Turns the achievement number into a list index, so number 1 uses entry 0. The name, such as
// "Claim[0]", is also the key for reporting, which gives each missing entry its own log line.
void Achivements::showPart(const std::vector<platform::Ref<platform::GameObject>>& list, const char* field,
                           int number, bool on) {
    // A number of 0 wraps to a huge index and is caught by the size check below.
    const size_t index = static_cast<size_t>(number - 1);
    const std::string name = std::string(field) + "[" + std::to_string(index) + "]";
    if (index >= list.size()) {
        parts_.reportOnce(*this, name, std::string(field) + " has no entry " + std::to_string(index));
        return;
    }
    parts_.show(*this, list[index], name, on);
}

void Achivements::describe(platform::TypeBuilder<Achivements>& t) {
    t.field("Amounts", &Achivements::Amounts)
        .field("TotalAmounts", &Achivements::TotalAmounts)
        .field("Claim", &Achivements::Claim)
        .field("Tick", &Achivements::Tick)
        .field("AvaliableClaim", &Achivements::AvaliableClaim)
        .field("claimno", &Achivements::claimno)
        .field("claim1", &Achivements::claim1)
        .field("claim2", &Achivements::claim2)
        .field("claim3", &Achivements::claim3)
        .field("claim4", &Achivements::claim4)
        .field("claim5", &Achivements::claim5)
        .field("claim6", &Achivements::claim6)
        .field("claim7", &Achivements::claim7)
        .field("congurlationpanel", &Achivements::congurlationpanel)
        .op("CallForClaim", &Achivements::CallForClaim)
        .op("L1_Claim", &Achivements::L1_Claim)
        .op("L2_Claim", &Achivements::L2_Claim)
        .op("L3_Claim", &Achivements::L3_Claim)
        .op("L4_Claim", &Achivements::L4_Claim)
        .op("L5_Claim", &Achivements::L5_Claim)
        .op("L6_Claim", &Achivements::L6_Claim)
        .op("L7_Claim", &Achivements::L7_Claim)
        .op("CongratulationClaim", &Achivements::CongratulationClaim)
        .op("UpdateClaim", &Achivements::UpdateClaim);
}
