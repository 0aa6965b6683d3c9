// The content check's level rules on a small scene with one fault of each kind: a missing and a
// router-less vehicle template, a group without LevelProperties, one without a start marker, an
// empty chain, a chain with a missing entry and one from another group, and a missing group.
// An unknown tag is a warning, never a problem.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game/game_types.h"
#include "tools/content_check/content_checker.h"

namespace {

std::string listing(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const ContentProblem& p : problems) out += p.text() + "\n";
    return out;
}

TEST(LevelCheckTest, EachBrokenLevelIsNamedByGroupLevelAndObject) {
    registerGameTypes();
    ContentChecker checker(CC_TEST_DATA_DIR "/level_check");
    const std::vector<ContentProblem> problems = checker.run();
    struct Expected {
        const char* path;
        const char* message;
    };
    const Expected expected[] = {
        {"/Controller", "LevelManger.Players[1]: the vehicle template is missing"},
        {"/Controller", "LevelManger.Players[2]: '/Bare' has no TriggerObject at its root"},
        {"/Levels/NoProps", "level group 1 (level 2): '/Levels/NoProps' has no LevelProperties"},
        {"/Levels/NoStart", "level group 2 (level 3): LevelProperties.playerposition of '/Levels/NoStart' is missing"},
        {"/Levels/EmptyChain/Route",
         "level group 3 (level 4): the CheckpointController of '/Levels/EmptyChain/Route' has an empty chain"},
        {"/Levels/ForeignChain", "level group 4 (level 5): CheckpointsList[1] of '/Levels/ForeignChain' is missing"},
        {"/Levels/ForeignChain",
         "level group 4 (level 5): CheckpointsList[2] of '/Levels/ForeignChain' is '/Levels/Good/Cp', outside the "
         "level's group"},
        {"/Controller", "LevelManger.AllLevelContent[5]: level group 5 (level 6) is missing"},
    };
    ASSERT_EQ(problems.size(), std::size(expected)) << listing(problems);
    for (size_t k = 0; k < problems.size(); ++k) {
        EXPECT_EQ(problems[k].file, "scenes/levels.json");
        EXPECT_EQ(problems[k].path, expected[k].path) << listing(problems);
        EXPECT_EQ(problems[k].message, expected[k].message) << listing(problems);
    }
    EXPECT_EQ(checker.warnings, (std::vector<std::string>{
                                    "scenes/levels.json: /Levels/Good/Sign: level group 0 (level 1): unknown tag "
                                    "'Billboard'"}));
}

}  // namespace
