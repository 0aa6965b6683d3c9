// The content check: a folder with one bad binding of each kind yields one problem per binding,
// naming the file, the JSON path and the bad name; a folder without any yields none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game/game_types.h"
#include "tools/content_check/content_checker.h"

namespace {

// Joins the problems one per line for the failure messages, so a mismatch shows everything the
// checker found; no problems gives an empty string.
std::string listing(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const ContentProblem& p : problems) out += p.text() + "\n";
    return out;
}

// Registration comes before the run because bindings are judged against the registered components
// and their operations. Both tests register, so each also works when run alone, and a second
// registration in one process has to be harmless.
TEST(ContentCheckTest, EachKindOfBadBindingIsReportedWhereItIs) {
    registerGameTypes();
    ContentChecker checker(CC_TEST_DATA_DIR "/content_check");
    const std::vector<ContentProblem> problems = checker.run();
    struct Expected {
        const char* file;
        const char* path;
        const char* message;
    };
    // The order matters: entry k is compared with problem k, with the scenes' problems first and
    // the prefab's last.
    const Expected expected[] = {
        {"scenes/animation.json", "/Root/Gate",
         "animation event 'Swich' (animations/bad_events.json /clips/Open/events/1/op): no component on the object "
         "has Swich with 0 arguments"},
        {"scenes/animation.json", "/Root/Gate",
         "animation event 'Switch' (animations/bad_events.json /clips/Open/events/2/op): no component on the object "
         "has Switch with 1 argument"},
        {"scenes/button.json", "/objects/0/components/1/fields/onClick/0/op", "SceneSwitch_Zel has no operation 'Swich'"},
        {"scenes/path_event.json", "/objects/0/components/0/fields/events/1/onReached/0/op",
         "PathFollower has no operation 'Halt'"},
        {"scenes/slider.json", "/objects/0/components/1/fields/onValueChanged/0/op",
         "PathFollower.Pause does not take 1 argument"},
        {"scenes/tween_target.json", "/objects/0/components/0/fields/onFinished/0/target",
         "unknown component type 'MoneyCounter'"},
        {"prefabs/bad_binding.json", "/components/1/fields/onClick/0/op", "LoadingScript.False does not take 1 argument"},
    };
    // This has to stop the test on a mismatch, since the loop below indexes expected by the
    // problems' count and would read past its end.
    ASSERT_EQ(problems.size(), std::size(expected)) << listing(problems);
    for (size_t k = 0; k < problems.size(); ++k) {
        EXPECT_EQ(problems[k].file, expected[k].file) << listing(problems);
        EXPECT_EQ(problems[k].path, expected[k].path) << listing(problems);
        // File and path must match exactly, but the message only has to contain the expected text.
        EXPECT_NE(problems[k].message.find(expected[k].message), std::string::npos) << problems[k].text();
    }
    // Five scene files are named above, yet the count is 2: the four with a bad binding in their
    // own JSON are not counted.
    EXPECT_EQ(checker.scenes, 2) << "the good scene, and the one whose animator's events are wrong";
    EXPECT_EQ(checker.prefabs, 1) << "the good prefab, named by the good scene and found in prefabs/, once";
    EXPECT_EQ(checker.notes, (std::vector<std::string>{
                                 "animations/unused.json: no scene or prefab uses it; its events are checked where "
                                 "one does"}));
}

// Runs on the game's real content, so a binding broken there fails here. The scene count guards
// against an empty pass: a folder in which no scene was found would have no problems either.
TEST(ContentCheckTest, TheGamesContentNamesOnlyRegisteredOperations) {
    registerGameTypes();
    ContentChecker checker(CC_CONTENT_DIR);
    const std::vector<ContentProblem> problems = checker.run();
    EXPECT_TRUE(problems.empty()) << listing(problems);
    EXPECT_GT(checker.scenes, 0);
}

}  // namespace
