// Component lifecycle around scene loads: awake and onEnable for the whole scene before any
// start, nothing for inactive objects, and the previous scene torn down except what is kept.

#include <gmock/gmock.h>

#include "scene_test_support.h"

namespace scenetest {
namespace {

// The three lists sort the journal labels by how far their components get. off is woken but not
// enabled, so it appears only in the first list; sleeper and dreamer get no hook at all until
// their object is activated.
const char* const kAwakeLabels[] = {"root", "kid", "other", "off"};
const char* const kEnabledLabels[] = {"root", "kid", "other"};
const char* const kInactiveLabels[] = {"sleeper", "dreamer"};

class SceneLifecycleTest : public SceneTest {
protected:
    // Loads the scene but runs no frame, so each test decides how many updates the journal holds.
    void SetUp() override {
        SceneTest::SetUp();
        scenes->loadNow("Lifecycle");
    }
    // Journal entries read label.hook, and the leading dot makes the whole hook name match. With
    // root.awake, kid.awake, root.start in the journal, "awake" gives 1 here and 0 from
    // firstIndexOfHook; both give -1 when the hook never ran.
    static long lastIndexOfHook(const std::string& hook) {
        long last = -1;
        for (size_t k = 0; k < journal().size(); ++k)
            if (journal()[k].ends_with("." + hook)) last = static_cast<long>(k);
        return last;
    }
    static long firstIndexOfHook(const std::string& hook) {
        for (size_t k = 0; k < journal().size(); ++k)
            if (journal()[k].ends_with("." + hook)) return static_cast<long>(k);
        return -1;
    }
};

TEST_F(SceneLifecycleTest, AwakeAndOnEnableOfTheWholeSceneRunBeforeAnyStart) {
    // Without a frame there would be no update entry, and the comparison of starts with updates
    // below would run against -1.
    frame();
    for (const char* label : kAwakeLabels) EXPECT_EQ(countOf(std::string(label) + ".awake"), 1u) << label;
    for (const char* label : kEnabledLabels) {
        const std::string l = label;
        EXPECT_EQ(countOf(l + ".onEnable"), 1u) << l;
        EXPECT_EQ(countOf(l + ".start"), 1u) << l;
        EXPECT_LT(indexOf(l + ".awake"), indexOf(l + ".onEnable")) << l;
    }
    // Parents before children.
    EXPECT_LT(indexOf("root.awake"), indexOf("kid.awake"));
    const long firstStart = firstIndexOfHook("start");
    ASSERT_GE(firstStart, 0);
    // A hook that never ran has index -1 and would slip through these comparisons. The countOf
    // checks above rule that out.
    EXPECT_LT(lastIndexOfHook("awake"), firstStart);
    EXPECT_LT(lastIndexOfHook("onEnable"), firstStart);
    // Every start comes before the first frame's updates.
    EXPECT_LT(lastIndexOfHook("start"), firstIndexOfHook("update"));
    EXPECT_EQ(countOf("root.update"), 1u);
}

TEST_F(SceneLifecycleTest, InactiveObjectsAndDisabledComponentsDoNotRun) {
    frames(2);
    for (const char* label : kInactiveLabels)
        for (const char* hook : {"awake", "onEnable", "start", "update"})
            EXPECT_EQ(countOf(std::string(label) + "." + hook), 0u) << label << "." << hook;
    for (const char* hook : {"onEnable", "start", "update"}) EXPECT_EQ(countOf(std::string("off.") + hook), 0u) << hook;

    // Activating the object later wakes its components then, children included.
    object("/Root/Sleeper")->setActive(true);
    // One frame is enough for the newly woken components to be started as well.
    frame();
    for (const char* label : kInactiveLabels) {
        EXPECT_EQ(countOf(std::string(label) + ".awake"), 1u) << label;
        EXPECT_EQ(countOf(std::string(label) + ".start"), 1u) << label;
    }
}

TEST_F(SceneLifecycleTest, LoadingDestroysThePreviousSceneWithItsHooks) {
    frame();
    // Ref reads null once its object is destroyed, so these can be checked after the load, when
    // raw pointers would dangle.
    Ref<GameObject> root = object("/Root");
    Ref<Probe> kid = probe("/Root/Kid");
    Ref<GameObject> sleeper = object("/Root/Sleeper");
    // Drops the hooks of the first load, so the counts below belong to the scene change alone.
    journal().clear();

    scenes->loadNow("Second");

    for (const char* label : kEnabledLabels) {
        const std::string l = label;
        EXPECT_EQ(countOf(l + ".onDisable"), 1u) << l;
        EXPECT_EQ(countOf(l + ".onDestroy"), 1u) << l;
        EXPECT_LT(indexOf(l + ".onDisable"), indexOf(l + ".onDestroy")) << l;
        // The old scene is gone before the new one wakes.
        EXPECT_LT(indexOf(l + ".onDestroy"), indexOf("arrival.awake")) << l;
    }
    EXPECT_EQ(countOf("sleeper.onDisable"), 0u) << "it was never enabled";
    EXPECT_EQ(root.get(), nullptr);
    EXPECT_EQ(kid.get(), nullptr);
    EXPECT_EQ(sleeper.get(), nullptr);
    EXPECT_EQ(object("/Root"), nullptr);
    ASSERT_EQ(world->sceneRoots().size(), 1u);
    EXPECT_EQ(world->sceneRoots()[0]->name(), "Arrival");
}

TEST_F(SceneLifecycleTest, KeepAliveRootsSurviveLoadsWithTheirState) {
    frame();
    // A raw pointer on purpose: comparing the address after the load proves that this is the same
    // object and not a fresh copy with the same name.
    GameObject* root = object("/Root");
    Probe* rp = root->getComponent<Probe>();
    rp->count = 42;
    rp->target = object("/Other");  // into the scene that is about to go
    rp->anchor = &object("/Root/Kid")->transform();
    world->dontDestroyOnLoad(object("/Root/Kid"));  // keeps the whole root
    journal().clear();

    scenes->loadNow("Second");
    frame();

    EXPECT_EQ(object("/Root"), root);
    EXPECT_EQ(rp->count, 42);
    EXPECT_EQ(rp->target.get(), nullptr) << "a reference to a destroyed object reads null";
    EXPECT_EQ(rp->anchor.get(), &object("/Root/Kid")->transform()) << "kept along with its root";
    // A kept object is neither torn down nor woken a second time, so no lifecycle hook may show up
    // after the journal was cleared.
    for (const char* label : {"root", "kid"})
        for (const char* hook : {"onDisable", "onDestroy", "awake", "onEnable", "start"})
            EXPECT_EQ(countOf(std::string(label) + "." + hook), 0u) << label << "." << hook;
    EXPECT_EQ(countOf("root.update"), 1u) << "it keeps running";
    EXPECT_EQ(countOf("other.onDestroy"), 1u);
    ASSERT_NE(object("/Arrival"), nullptr);

    // And through a second load too.
    scenes->loadNow("Base");
    // The mark outlasts the first load: Root is still kept, while Arrival was never marked and
    // goes with its scene.
    EXPECT_EQ(object("/Root"), root);
    EXPECT_EQ(object("/Arrival"), nullptr);
    EXPECT_EQ(rp->count, 42);
}

}  // namespace
}  // namespace scenetest
