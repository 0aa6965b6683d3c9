// The lifecycle order of the engine contract, across scene builds, instantiation, activation,
// enabling and destruction.

#include <gtest/gtest.h>

#include <algorithm>

#include "core_test_support.h"
#include "tests/support/log_capture.h"

namespace coretest {
namespace {

using platform::GameObject;
using platform::Ref;
using Strings = std::vector<std::string>;

using LifecycleTest = WorldTest;

// Drives object hierarchies through a world and compares the hooks that ran with the exact order
// expected. Recorder components write entries such as 'A.awake' to a journal, which tests clear
// between steps so that a check covers just the latest one. Detached objects run nothing until
// they are attached; then awake and onEnable run at once, while start waits for flushStarts or the
// next frame. Destruction is put off to the end of a frame, except when the scene is cleared.
// Small components further down misbehave inside hooks to show that the world carries on.
TEST_F(LifecycleTest, AttachedHierarchyWakesAndEnablesEverythingBeforeAnyStart) {
    GameObject* a = recorderObject("A", nullptr, true);
    recorderObject("B", a);
    GameObject* c = recorderObject("C", nullptr, true);
    // D is switched off before it joins, so it is missing from the awake, start and update lists
    // below.
    recorderObject("D", c)->setActive(false);
    EXPECT_TRUE(journal().empty()) << "detached objects run no hooks";

    world->attachToScene(std::vector<GameObject*>{a, c});
    EXPECT_EQ(journal(), (Strings{"A.awake", "A.onEnable", "B.awake", "B.onEnable", "C.awake", "C.onEnable"}));

    journal().clear();
    world->flushStarts();
    EXPECT_EQ(journal(), (Strings{"A.start", "B.start", "C.start"}));

    journal().clear();
    frame();
    EXPECT_EQ(only("update"), (Strings{"A.update", "B.update", "C.update"}));
    EXPECT_EQ(only("start"), Strings{}) << "start runs once";
}

TEST_F(LifecycleTest, ManyRootsJoinInTheOrderGivenAndTheOtherDetachedRootsStayOut) {
    constexpr int kRoots = 3000;
    // Detached roots that do not join (templates), made before, among and after the others.
    std::vector<GameObject*> roots, templates{recorderObject("TemplateFirst", nullptr, true)};
    for (int k = 0; k < kRoots; ++k) {
        // Inserts one 'R' in front of the number, so k = 12 gives R12.
        const std::string name = std::to_string(k).insert(0, 1, 'R');
        GameObject* o = recorderObject(name, nullptr, true);
        // Every third root has a child and every seventh is inactive. Root 21 is both, so neither
        // it nor its child may wake.
        if (k % 3 == 0) recorderObject(name + "Child", o);
        if (k % 7 == 0) o->setActive(false);
        roots.push_back(o);
        // True for k = 500, 1500 and 2500. With the first and the last, that makes five templates.
        if (k % 1000 == 500) templates.push_back(recorderObject("Template" + std::to_string(k), nullptr, true));
    }
    templates.push_back(recorderObject("TemplateLast", nullptr, true));

    // Not the order they were made in: the scene keeps the order it is given.
    std::vector<GameObject*> order(roots.rbegin(), roots.rend());
    // The reversed list runs from R2999 down to R0. Rotating it by 1000 makes it start at R1999
    // and end at R2000, which matches neither creation order nor its reverse.
    std::rotate(order.begin(), order.begin() + kRoots / 3, order.end());
    std::vector<GameObject*> asked = order;
    asked.push_back(order[5]);  // a second time, when it is in the scene already
    asked.push_back(nullptr);
    testsupport::LogCapture errors;
    world->attachToScene(asked);
    // One error for the root listed twice and one for the null entry; the valid roots still join.
    EXPECT_EQ(errors.count("only a detached root object can join the scene"), 2) << errors.text();
    EXPECT_EQ(world->sceneRoots(), order);

    Strings woken;
    // Rebuilds the expected journal from the requested order: a root's awake and onEnable, then
    // its child's, before the next root.
    for (GameObject* o : order) {
        if (!o->activeSelf()) continue;
        for (const std::string& name : {o->name(), o->name() + "Child"}) {
            // The child's name is tried for every root, so it is dropped here when the root has no
            // child.
            if (name != o->name() && o->transform().childCount() == 0) continue;
            woken.push_back(name + ".awake");
            woken.push_back(name + ".onEnable");
        }
    }
    EXPECT_EQ(journal(), woken);
    for (GameObject* t : templates) EXPECT_FALSE(t->activeInHierarchy()) << t->name();

    // The templates are still detached roots: they can join later, after the others.
    journal().clear();
    world->attachToScene(templates);
    // Still the two errors from the first call, so attaching the templates added none.
    EXPECT_TRUE(errors.lines.size() == 2) << errors.text();
    ASSERT_EQ(world->sceneRoots().size(), order.size() + templates.size());
    // Compares the tail of the root list: later arrivals are appended in the order given.
    EXPECT_TRUE(std::equal(templates.begin(), templates.end(), world->sceneRoots().end() - templates.size()));
    EXPECT_EQ(only("awake").size(), templates.size());

    // Every root leaves with the scene.
    journal().clear();
    world->clearScene();
    EXPECT_TRUE(world->sceneRoots().empty());
    // Counts all objects, so children and inactive roots must be gone too, without a frame having
    // run.
    EXPECT_EQ(world->objectCount(), 0u);
}

// Instantiates its template while waking, and configures the copy before the copy starts.
class Spawner : public platform::Component {
public:
    // Dereferenced in awake, so it has to be set while the host is still detached.
    Ref<GameObject> templateObject;
    Ref<GameObject> spawned;
    // instantiate runs the copy's awake and onEnable before it returns, so those entries carry the
    // template's label. Its start comes later and sees the new one.
    void awake() override {
        spawned = world().instantiate(*templateObject, {1, 2, 3}, platform::Quat::identity());
        spawned->getComponent<Recorder>()->label = "configured";
    }
};

TEST_F(LifecycleTest, CopyMadeDuringAwakeIsConfiguredBeforeItsStart) {
    GameObject* tpl = recorderObject("Template", nullptr, true);
    GameObject* host = world->createDetached("Host");
    // Adding the component to a detached host does not run awake, which leaves time to set the
    // template.
    host->addComponent<Spawner>()->templateObject = tpl;
    world->attachToScene(host);
    // The copy woke inside instantiate, under the template's label ...
    EXPECT_EQ(journal(), (Strings{"Template.awake", "Template.onEnable"}));
    world->flushStarts();
    // ... and started under the label the spawner set afterwards.
    EXPECT_EQ(journal().back(), "configured.start");
    GameObject* copy = host->getComponent<Spawner>()->spawned.get();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform().position(), (platform::Vec3{1, 2, 3}));
    EXPECT_FALSE(tpl->activeInHierarchy()) << "the template stays out of the scene";
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = world->createObject("Parent");
    // The child is active in itself, but its parent is not, so it does not wake when it is
    // created.
    parent->setActive(false);
    recorderObject("Child", parent);
    frame();
    EXPECT_TRUE(journal().empty());

    // Activation runs awake and onEnable immediately; start, update and lateUpdate follow in the
    // next frame.
    parent->setActive(true);
    EXPECT_EQ(journal(), (Strings{"Child.awake", "Child.onEnable"}));
    frame();
    EXPECT_EQ(journal(), (Strings{"Child.awake", "Child.onEnable", "Child.start", "Child.update",
                                  "Child.lateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherEnablesNorStartsUntilEnabled) {
    GameObject* o = world->createDetached("O");
    Recorder* r = o->addComponent<Recorder>();
    r->label = "O";
    // Disabled before the object joins the scene, since attaching would otherwise run onEnable
    // straight away.
    r->setEnabled(false);
    world->attachToScene(o);
    frame();
    // Waking depends on the object being active, not on the component being enabled.
    EXPECT_EQ(journal(), Strings{"O.awake"});

    journal().clear();
    r->setEnabled(true);
    frame();
    EXPECT_EQ(journal(), (Strings{"O.onEnable", "O.start", "O.update", "O.lateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationEnablesWithoutWakingAgain) {
    GameObject* root = recorderObject("Root");
    recorderObject("Kid", root);
    frame();
    journal().clear();

    root->setActive(false);
    // The parent is disabled before its child, the same order as for enabling.
    EXPECT_EQ(journal(), (Strings{"Root.onDisable", "Kid.onDisable"}));
    EXPECT_FALSE(root->transform().child(0)->gameObject().activeInHierarchy());
    // Deactivating the root does not touch the child's own flag, and that is why the child comes
    // back when the root does.
    EXPECT_TRUE(root->transform().child(0)->gameObject().activeSelf());
    frame();
    EXPECT_EQ(only("update"), Strings{});

    journal().clear();
    root->setActive(true);
    frame();
    // No awake or start this time, as both have already run. All updates come before the first
    // lateUpdate.
    EXPECT_EQ(journal(), (Strings{"Root.onEnable", "Kid.onEnable", "Root.update", "Kid.update", "Root.lateUpdate",
                                  "Kid.lateUpdate"}));
}

// Turns its own object off while enabling; the rest of the hierarchy must not be enabled.
class SelfDisabler : public platform::Component {
public:
    // Changes the active state while the world is still walking the hierarchy to enable it.
    void onEnable() override { gameObject().setActive(false); }
};

TEST_F(LifecycleTest, ObjectSwitchedOffDuringItsOwnEnableLeavesTheRestDisabled) {
    // Built detached so that the kid is in place before any hook runs.
    GameObject* o = world->createDetached("O");
    o->addComponent<SelfDisabler>();
    recorderObject("Kid", o);
    world->attachToScene(o);
    world->flushStarts();
    EXPECT_FALSE(o->activeInHierarchy());
    // Rules out onEnable alone; whether the kid woke is left open.
    for (const auto& e : journal()) EXPECT_NE(e, "Kid.onEnable");
    frame();
    EXPECT_EQ(only("update"), Strings{});
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndTakesTheChildren) {
    GameObject* root = recorderObject("Root");
    GameObject* kid = recorderObject("Kid", root);
    frame();
    journal().clear();

    // A Ref turns false once its target is destroyed. The raw pointers must not be used after the
    // frame below.
    Ref<GameObject> rootRef = root, kidRef = kid;
    Ref<Recorder> recorderRef = kid->getComponent<Recorder>();
    world->destroy(root);
    EXPECT_TRUE(rootRef) << "still there until the end of the frame";
    EXPECT_TRUE(journal().empty());
    frame();
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(recorderRef);
    // The whole hierarchy is disabled first and destroyed afterwards, parent before child in both
    // passes.
    EXPECT_EQ(journal(), (Strings{"Root.onDisable", "Kid.onDisable", "Root.onDestroy", "Kid.onDestroy"}))
        << "no update for an object already destroyed in this frame";
    EXPECT_TRUE(world->sceneRoots().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsItsObject) {
    GameObject* o = recorderObject("O");
    frame();
    journal().clear();
    Ref<Recorder> r = o->getComponent<Recorder>();
    // Passing the component rather than its object limits the destruction to that component.
    world->destroy(r.get());
    frame();
    EXPECT_FALSE(r);
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal(), (Strings{"O.onDisable", "O.onDestroy"}));
    EXPECT_EQ(world->sceneRoots().size(), 1u);
}

TEST_F(LifecycleTest, DelayedDestructionCountsScaledTime) {
    Ref<GameObject> o = recorderObject("O");
    world->destroy(o.get(), 0.5f);
    // The delay of 0.5 s lasts 30 frames, or 1/60 s each. After 29 the object must still exist,
    // and the 120 frames at time scale 0 count for nothing.
    frames(29);
    EXPECT_TRUE(o);
    world->setTimeScale(0);
    frames(120);
    EXPECT_TRUE(o) << "a time scale of 0 holds the delay";
    world->setTimeScale(1);
    frame();
    EXPECT_FALSE(o) << "29 frames and this one make the half second";
}

TEST_F(LifecycleTest, NeverAwakenedComponentsGetNoDestroyHook) {
    GameObject* o = world->createObject("O");
    // Switched off before the Recorder is added, so the component does not wake and has no setup
    // for onDestroy to undo.
    o->setActive(false);
    o->addComponent<Recorder>()->label = "O";
    world->destroy(o);
    frame();
    EXPECT_TRUE(journal().empty());
}

TEST_F(LifecycleTest, KeepAliveObjectsSurviveClearingTheScene) {
    GameObject* kept = recorderObject("Kept");
    GameObject* child = recorderObject("KeptChild", kept);
    recorderObject("Gone");
    // Called on the child, but the whole tree is kept, so the root is what keepAliveRoots lists.
    world->dontDestroyOnLoad(child);  // takes its root
    frame();
    journal().clear();
    world->clearScene();
    // clearScene runs the hooks of the lost object directly, with no frame in between.
    EXPECT_EQ(journal(), (Strings{"Gone.onDisable", "Gone.onDestroy"}));
    ASSERT_EQ(world->keepAliveRoots().size(), 1u);
    EXPECT_EQ(world->keepAliveRoots()[0], kept);
    EXPECT_TRUE(kept->activeInHierarchy());
    frame();
    EXPECT_EQ(only("update"), (Strings{"Kept.update", "KeptChild.update"}));
}

class Thrower : public platform::Component {
public:
    void update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    LogCapture errors;
    // Created before Good, so the exception comes first and would cut off Good's update if it were
    // not caught.
    GameObject* bad = world->createObject("Bad");
    bad->addComponent<Thrower>();
    recorderObject("Good");
    frame();
    // The message gives the hook, the object's path and the exception text.
    EXPECT_TRUE(errors.contains("update on '/Bad' failed: boom")) << (errors.lines.empty() ? "" : errors.lines[0]);
    EXPECT_EQ(only("update"), Strings{"Good.update"});
}

class NullUser : public platform::Component {
public:
    Ref<GameObject> target;
    // The test leaves target empty, so this goes through a null Ref.
    void start() override { target->setActive(false); }
};

TEST_F(LifecycleTest, NullReferenceInAHookIsReportedNotACrash) {
    LogCapture errors;
    world->createObject("User")->addComponent<NullUser>();
    // start runs within this frame; the null Ref must end as a logged error and let the frame
    // return.
    frame();
    EXPECT_TRUE(errors.contains("null reference")) << (errors.lines.empty() ? "" : errors.lines[0]);
}

}  // namespace
}  // namespace coretest

namespace coretest {
namespace {

TEST_F(LifecycleTest, ComponentsFindTheirNeighboursUpAndDownTheHierarchy) {
    GameObject* root = recorderObject("Root");
    // Mid carries no Recorder, so the searches below have to go past it, down to Leaf or up to
    // Root.
    GameObject* mid = world->createDetached("Mid", &root->transform());
    GameObject* leaf = recorderObject("Leaf", mid);
    Recorder* fromLeaf = leaf->getComponent<Recorder>();
    EXPECT_EQ(fromLeaf->getComponent<Recorder>(), fromLeaf);
    // The search includes the starting object, so Root finds its own Recorder before Leaf's.
    EXPECT_EQ(root->getComponent<Recorder>()->getComponentInChildren<Recorder>(), root->getComponent<Recorder>());
    EXPECT_EQ(mid->transform().getComponentInChildren<Recorder>(), fromLeaf);
    EXPECT_EQ(mid->transform().getComponentInParent<Recorder>(), root->getComponent<Recorder>());
    leaf->setActive(false);
    // An inactive object is skipped unless the argument asks for inactive ones too.
    EXPECT_EQ(mid->transform().getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->transform().getComponentInChildren<Recorder>(true), fromLeaf);
}

}  // namespace
}  // namespace coretest
