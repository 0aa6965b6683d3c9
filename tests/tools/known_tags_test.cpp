// Tags: the game's own are known; a slip of case or of one letter is named as the tag it misses;
// anything further off is a decorative tag of its own. And every tag the game's code compares
// with or looks up is in the list, so a tag the code starts to use cannot be taken for a slip.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <set>
#include <sstream>
#include <string>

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

TEST(KnownTagsTest, EveryTagTheGameCodeKeysOnIsKnown) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(CC_CONTENT_DIR).parent_path();
    // compareTag("X"), findWithTag("X"), findWithTag(c ? "X" : "Y"), tag() == "X": the literals
    // up to the closing parenthesis or the end of the statement.
    std::set<std::string> used;
    auto literals = [&](const std::string& code, size_t from, const char* stop) {
        const size_t end = std::min(code.find_first_of(stop, from), code.size());
        for (size_t q = code.find('"', from); q < end; q = code.find('"', q + 1)) {
            const size_t close = code.find('"', q + 1);
            if (close >= end) break;
            used.insert(code.substr(q + 1, close - q - 1));
            q = close;
        }
    };
    for (const char* folder : {"level", "vehicle", "hud", "menu", "scenery", "ads", "app"}) {
        if (!fs::is_directory(source / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string code = text.str();
            for (const char* call : {"compareTag(", "findWithTag(", "findGameObjectsWithTag("})
                for (size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1))
                    literals(code, at + std::string(call).size(), ");");
            for (size_t at = code.find("tag() == \""); at != std::string::npos; at = code.find("tag() == \"", at + 1))
                literals(code, at + 8, ";)&|");
        }
    }
    EXPECT_GT(used.size(), 10u) << "the game's tag look-ups were not found under " << source;
    for (const std::string& tag : used) EXPECT_TRUE(known_tags::isKnown(tag)) << "the code keys on '" << tag << "'";
}

}  // namespace
