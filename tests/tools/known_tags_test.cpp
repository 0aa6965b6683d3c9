// Tags: the game's own are known; a slip of case or of one letter is named as the tag it misses;
// anything further off is a decorative tag of its own.

#include <gtest/gtest.h>

#include "tools/content_check/known_tags.h"

namespace {

TEST(KnownTagsTest, SlipsAreNearMissesOfTheTagTheyMiss) {
    struct Case {
        const char* tag;
        bool known;
        const char* nearMiss;
    };
    const Case cases[] = {
        {"CheckPoint", true, ""}, {"parkenemy", true, ""},  {"Untagged", true, ""},
        {"checkpoint", false, "CheckPoint"},                 // case
        {"Finsh", false, "Finish"},                          // a letter dropped
        {"Finishh", false, "Finish"},                        // one added
        {"Finish2", false, "Finish"},                        // one added (or Finish1 changed)
        {"coins", false, "coin"},  {"Watre", false, ""},     // two letters swapped are two edits
        {"Wate", false, "Water"},  {"FuelPork", false, "FuelPark"},
        {"Billboard", false, ""},  {"Pit", false, ""},      {"ab", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(known_tags::isKnown(c.tag), c.known) << c.tag;
        EXPECT_EQ(known_tags::nearMiss(c.tag), c.nearMiss) << c.tag;
    }
}

}  // namespace
