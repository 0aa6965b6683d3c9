/*
 * Tells whether a tag is one the game knows and, if not, which known tag it was probably meant to
 * be. The exact, case-sensitive lookup comes first; only a tag that fails it is compared loosely
 * with the table.
 */
#include "tools/content_check/known_tags.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace known_tags {

namespace {

constexpr std::array<std::string_view, 22> kKnown = {
    "Untagged", "Player", "Finish", "Finish1", "coin", "CheckPoint", "Water", "Fail", "Park", "FuelPark", "Attach",
    "parkenemy", "Enemy", "Police", "CinematicCam", "MainCanvas", "MainCamera", "Proof", "blueNos", "yellowNos",
    "SoundManager", "EditorOnly"};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// At most one letter added, dropped or changed.
bool oneEditApart(std::string_view a, std::string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    if (a.size() - b.size() > 1) return false;
    size_t i = 0;
    while (i < b.size() && a[i] == b[i]) ++i;
    if (i == b.size()) return true;  // the same, or one letter added at the end
    // Equal lengths mean one changed letter, so both skip it; otherwise only the longer one does.
    // "Finsh" against "Finish" parts at index 3, and "sh" equals "sh".
    if (a.size() == b.size()) return a.substr(i + 1) == b.substr(i + 1);
    return a.substr(i + 1) == b.substr(i);
}

}  // namespace

bool isKnown(std::string_view tag) { return std::find(kKnown.begin(), kKnown.end(), tag) != kKnown.end(); }

std::string nearMiss(std::string_view tag) {
    if (isKnown(tag) || tag.size() < 3) return {};
    // Table order settles ties: "Finish2" is one edit from both "Finish" and "Finish1", and gets
    // "Finish".
    for (std::string_view known : kKnown)
        if (sameIgnoringCase(tag, known) || oneEditApart(tag, known)) return std::string(known);
    return {};
}

}  // namespace known_tags
