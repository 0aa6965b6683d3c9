// SceneManager: scenes by build index and name, scene changes requested inside a frame, and
// background loads with progress and held activation.

#include <gmock/gmock.h>

#include "scene_test_support.h"

namespace scenetest {
namespace {

// Copies the names in root order, so a comparison with the result checks the order of the roots as
// well as their names.
std::vector<std::string> rootNames(const platform::World& w) {
    std::vector<std::string> names;
    for (GameObject* root : w.sceneRoots()) names.push_back(root->name());
    return names;
}

TEST_F(SceneTest, LoadsScenesByBuildIndexAndByName) {
    struct Case {
        const char* name;
        int index;
        std::vector<std::string> roots;
    };
    const Case cases[] = {
        {"Second", 1, {"Arrival"}},
        {"Base", 0, {"Depot", "Yard"}},
        {"Kinds", 2, {"Truck", "Depot", "Twins"}},
    };
    // Guards the indices written into the table: if the build list is reordered, this stops the
    // test before the loop gives confusing failures.
    ASSERT_EQ(scenes->buildList().indexOf("Kinds"), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scenes->loadNow(c.index);
        EXPECT_EQ(scenes->activeSceneName(), c.name);
        EXPECT_EQ(scenes->activeSceneIndex(), c.index);
        EXPECT_EQ(rootNames(*world), c.roots);

        // Moves to another scene first. After the loadNow above, the expected scene is already
        // active, so a loadScene that did nothing would pass. The same step is repeated before the
        // load by index.
        scenes->loadNow("Lifecycle");
        EXPECT_TRUE(scenes->loadScene(c.name));
        EXPECT_EQ(scenes->activeSceneIndex(), c.index);
        EXPECT_EQ(rootNames(*world), c.roots);

        scenes->loadNow("Lifecycle");
        EXPECT_TRUE(scenes->loadScene(c.index));
        EXPECT_EQ(scenes->activeSceneName(), c.name);
        EXPECT_EQ(rootNames(*world), c.roots);
    }
    EXPECT_TRUE(errors.lines.empty()) << testing::PrintToString(errors.lines);
}

TEST_F(SceneTest, UnknownScenesAreRefusedAndChangeNothing) {
    scenes->loadNow("Base");
    frame();
    const auto roots = world->sceneRoots();
    const size_t objects = world->objectCount();
    auto expectUnchanged = [&] {
        EXPECT_EQ(scenes->activeSceneName(), "Base");
        EXPECT_EQ(scenes->activeSceneIndex(), 0);
        EXPECT_EQ(world->sceneRoots(), roots);
        EXPECT_EQ(world->objectCount(), objects);
        EXPECT_EQ(countOf("depot.onDestroy"), 0u);
    };
    const int count = scenes->buildList().count();

    // Valid indices run from 0 to count - 1, so count is the first one past the end.
    for (int index : {count, -1, 1000}) {
        SCOPED_TRACE(index);
        // Cleared on each round, so a line logged for an earlier index cannot satisfy the check.
        errors.lines.clear();
        EXPECT_FALSE(scenes->loadScene(index));
        EXPECT_TRUE(errors.contains(std::to_string(index))) << testing::PrintToString(errors.lines);
        // Each way of loading refuses in its own manner: loadScene returns false and logs, loadNow
        // throws, and loadSceneAsync returns a handle that is already done and carries the error.
        EXPECT_THROW(scenes->loadNow(index), platform::SceneError);
        auto load = scenes->loadSceneAsync(index);
        EXPECT_TRUE(load->isDone());
        EXPECT_THAT(load->error(), testing::HasSubstr(std::to_string(index)));
        // A scene change can be put off to the end of a frame, so one frame must pass before
        // nothing can be said to have changed.
        frame();
        expectUnchanged();
    }
    // The last name differs from Base only in case, so names must match exactly.
    for (const char* name : {"Nowhere", "", "base"}) {
        SCOPED_TRACE(name);
        errors.lines.clear();
        EXPECT_FALSE(scenes->loadScene(std::string_view(name)));
        // The quotes are part of the check: without them the empty name would be found in every
        // logged line.
        EXPECT_TRUE(errors.contains("'" + std::string(name) + "'")) << testing::PrintToString(errors.lines);
        EXPECT_THROW(scenes->loadNow(std::string_view(name)), platform::SceneError);
        auto load = scenes->loadSceneAsync(std::string_view(name));
        EXPECT_TRUE(load->isDone());
        EXPECT_FALSE(load->error().empty());
        frame();
        expectUnchanged();
    }

    // Asked for from inside a frame: refused at once, and nothing happens at the frame's end.
    errors.lines.clear();
    probe("/Yard")->loadOnUpdate = "Nowhere";
    frame();
    EXPECT_EQ(countOf("yard.requested"), 1u);
    EXPECT_TRUE(errors.contains("'Nowhere'"));
    expectUnchanged();
}

TEST_F(SceneTest, LoadSceneInsideAFrameHappensAtTheEndOfThatFrame) {
    scenes->loadNow("Base");
    frame();
    // Leaves only the next frame in the journal, so the indices below give the order of events
    // within it.
    journal().clear();
    probe("/Yard")->loadOnUpdate = "Second";

    frame();

    EXPECT_EQ(scenes->activeSceneName(), "Second");
    const long requested = indexOf("yard.requested");
    ASSERT_GE(requested, 0);
    // The rest of the frame still runs on the old scene...
    EXPECT_GT(indexOf("yard.lateUpdate"), requested);
    EXPECT_GT(indexOf("depot.lateUpdate"), requested);
    // ...then it goes, and the new scene is woken and started before the next frame.
    EXPECT_GT(indexOf("depot.onDestroy"), indexOf("depot.lateUpdate"));
    EXPECT_GT(indexOf("yard.onDestroy"), indexOf("yard.lateUpdate"));
    EXPECT_GT(indexOf("arrival.awake"), indexOf("yard.onDestroy"));
    EXPECT_GT(indexOf("arrival.start"), indexOf("arrival.awake"));
    // The new scene is started in the frame that ends the old one, but its first update belongs to
    // the next.
    EXPECT_EQ(countOf("arrival.update"), 0u);
    frame();
    EXPECT_EQ(countOf("arrival.update"), 1u);
}

class SceneAsyncTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scenes->loadNow("Base");
        frame();
        depot = probe("/Depot");
        depot->count = 42;
    }
    // Runs frames until the load shows `progress` (or is done); false if it never gets there.
    bool runUntil(platform::AsyncLoad& load, float progress, int maxFrames = 1000000) {
        float last = load.progress();
        for (int k = 0; k < maxFrames; ++k) {
            // Tested before a frame is run, so a load that is already far enough costs none. The
            // frame limit is high because a background load takes no fixed number of frames, yet
            // it still ends a wait that would never finish.
            if (load.isDone() || load.progress() >= progress) return true;
            frame();
            EXPECT_GE(load.progress(), last) << "progress went down";
            last = load.progress();
            // Until the load is done, progress may not pass 0.9 and Base must stay active, so this
            // helper suits only tests that start the load from Base.
            if (!load.isDone()) {
                EXPECT_LE(load.progress(), 0.9f);
                EXPECT_EQ(scenes->activeSceneName(), "Base");
            }
        }
        return false;
    }
    // Progress after each frame: while held for `heldFrames` frames at 0.9, then once allowed.
    std::vector<float> progressSequence(int heldFrames) {
        // Starting from Base again gives every call the same conditions, which lets a test compare
        // two runs.
        scenes->loadNow("Base");
        auto load = scenes->loadSceneAsync("Kinds");
        load->setAllowSceneActivation(false);
        std::vector<float> seen;
        int held = 0;
        // Counts the frames that show 0.9. In deterministic mode with heldFrames 3, the loop
        // collects 0.25, 0.5, 0.75, 0.9, 0.9, 0.9 and stops; the frame after the release adds 1.0,
        // seven values in all. The limit of 20 ends the loop if 0.9 is never reached.
        for (int k = 0; k < 20 && held < heldFrames; ++k) {
            frame();
            seen.push_back(load->progress());
            if (load->progress() >= 0.9f) ++held;
        }
        load->setAllowSceneActivation(true);
        frame();
        seen.push_back(load->progress());
        EXPECT_TRUE(load->isDone());
        EXPECT_EQ(scenes->activeSceneName(), "Kinds");
        return seen;
    }

    Ref<Probe> depot;
};

TEST_F(SceneAsyncTest, HeldActivationKeepsTheOldSceneRunningUntilAllowed) {
    world->dontDestroyOnLoad(object("/Yard"));
    auto load = scenes->loadSceneAsync("Kinds");
    load->setAllowSceneActivation(false);
    EXPECT_EQ(load->sceneName(), "Kinds");

    ASSERT_TRUE(runUntil(*load, 0.9f)) << "the background load never finished reading";
    const size_t updatesBefore = countOf("depot.update");
    frames(5);
    EXPECT_FALSE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_EQ(countOf("depot.update"), updatesBefore + 5) << "the old scene keeps running";
    EXPECT_EQ(scenes->activeSceneName(), "Base");
    EXPECT_EQ(depot->count, 42);
    EXPECT_EQ(object("/Truck"), nullptr);
    EXPECT_EQ(countOf("truck.awake"), 0u) << "nothing of the new scene exists yet";

    load->setAllowSceneActivation(true);
    EXPECT_EQ(scenes->activeSceneName(), "Base") << "the change waits for the end of a frame";
    // From here the journal holds only the frame in which the scenes change places.
    journal().clear();
    frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_TRUE(load->error().empty());
    EXPECT_EQ(scenes->activeSceneName(), "Kinds");
    EXPECT_EQ(scenes->activeSceneIndex(), 2);
    EXPECT_NE(object("/Truck"), nullptr);
    EXPECT_EQ(depot.get(), nullptr);
    EXPECT_GT(indexOf("depot.onDestroy"), indexOf("depot.lateUpdate")) << "the old scene finished its frame";
    EXPECT_NE(object("/Yard"), nullptr) << "kept alive";
    EXPECT_EQ(countOf("yard.onDestroy"), 0u);
    EXPECT_GE(indexOf("truck.start"), 0);
}

TEST_F(SceneAsyncTest, DeterministicModeShowsTheSameProgressEveryRun) {
    scenes->setDeterministic(true);
    const std::vector<float> held = {0.25f, 0.5f, 0.75f, 0.9f, 0.9f, 0.9f, 1.0f};
    EXPECT_EQ(progressSequence(3), held);
    EXPECT_EQ(progressSequence(3), held);

    // Not held: the scene arrives on the frame that reaches the end.
    scenes->loadNow("Base");
    auto load = scenes->loadSceneAsync("Kinds");
    std::vector<float> seen;
    for (int k = 0; k < 10 && !load->isDone(); ++k) {
        frame();
        seen.push_back(load->progress());
    }
    // 0.9 does not appear: with nothing holding it back, the fourth frame both finishes reading
    // and activates the scene, so progress goes from 0.75 straight to 1.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(scenes->activeSceneName(), "Kinds");
}

TEST_F(SceneAsyncTest, BrokenFileEndsWithAnErrorAndTheOldScene) {
    const auto roots = world->sceneRoots();
    const size_t objects = world->objectCount();
    auto load = scenes->loadSceneAsync("bad/missing_child");
    // Progress never reaches 2, so runUntil can only return true because the load is done.
    ASSERT_TRUE(runUntil(*load, 2.0f));
    EXPECT_TRUE(load->isDone());
    EXPECT_THAT(load->error(), testing::HasSubstr("scenes/bad/missing_child.json: /objects/1/components/0/fields/anchor"));
    EXPECT_TRUE(errors.contains("scenes/bad/missing_child.json"));
    // A failed load is done too, so isDone alone does not mean success; progress short of 1 and a
    // non-empty error tell the two apart.
    EXPECT_LT(load->progress(), 1.0f);
    EXPECT_EQ(scenes->activeSceneName(), "Base");
    EXPECT_EQ(world->sceneRoots(), roots);
    EXPECT_EQ(world->objectCount(), objects);
    ASSERT_NE(depot.get(), nullptr);
    EXPECT_EQ(depot->count, 42);
    const size_t updates = countOf("depot.update");
    frame();
    EXPECT_EQ(countOf("depot.update"), updates + 1);
}

// Shutting down with a background load in flight waits for the loader instead of leaving it
// a dangling manager.
TEST_F(SceneAsyncTest, ManagerGoingAwayMidLoadIsSafe) {
    auto load = scenes->loadSceneAsync("Prefabs");
    // Destroys the manager while the test still holds the load's handle. The handle stays usable
    // and simply never becomes done, and the world, which outlives the manager, goes on running
    // frames with its objects in place.
    scenes.reset();
    EXPECT_FALSE(load->isDone());
    frame();
    EXPECT_EQ(platform::SceneManager::current(), nullptr);
    EXPECT_NE(object("/Depot"), nullptr);
}

}  // namespace
}  // namespace scenetest
