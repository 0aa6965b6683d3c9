// Prefab instances (overrides, references inside and into them, nesting) and prefab templates
// held by fields ("prefab:path").

#include <gmock/gmock.h>

#include "scene_test_support.h"

namespace scenetest {
namespace {

using testing::ElementsAre;

// Loads small scenes through the manager SceneTest sets up, finds objects by path and compares
// pointers, so a reference that landed on a look-alike in another instance fails. ScenePrefabTest
// loads one scene of crates and a convoy before its tests, and expectCrateWiredToItself is the
// shared check for a crate at a given path. ScenePrefabTemplateTest loads a spawner whose fields
// hold prefabs, runs a frame, and keeps the template pointer for its tests. Those tests then tell
// the detached template from live copies by scene membership and by the hook journal.
Ref<GameObject> ref(GameObject* o) { return Ref<GameObject>(o); }

class ScenePrefabTest : public SceneTest {
protected:
    void SetUp() override {
        // The base SetUp must come first: it registers the component types and creates the scene
        // manager used on the next line.
        SceneTest::SetUp();
        scenes->loadNow("Prefabs");
    }
    // Checks one crate instance: its own references point at its own objects.
    void expectCrateWiredToItself(const std::string& root) {
        // Adds the root path to failure messages, since four crates go through the same lines.
        SCOPED_TRACE(root);
        GameObject* crate = object(root);
        GameObject* lid = object(root + "/Lid");
        // A fatal assertion here leaves only this helper; the calling test goes on to its next
        // crate.
        ASSERT_NE(crate, nullptr);
        ASSERT_NE(lid, nullptr);
        Probe* cp = crate->getComponent<Probe>();
        Probe* lp = lid->getComponent<Probe>();
        ASSERT_NE(cp, nullptr);
        ASSERT_NE(lp, nullptr);
        EXPECT_EQ(cp->target.get(), lid);
        EXPECT_EQ(cp->peer.get(), lp);
        // ElementsAre checks order and length too: the root comes first, then the lid, with
        // nothing after.
        EXPECT_THAT(cp->group, ElementsAre(ref(crate), ref(lid)));
        EXPECT_EQ(lp->target.get(), crate);
    }
};

TEST_F(ScenePrefabTest, InstanceOverridesNameActiveTransformAndChildFields) {
    GameObject* a = object("/CrateA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Loot");
    EXPECT_EQ(a->layer(), 5);
    EXPECT_EQ(a->transform().localPosition(), (Vec3{5, 0, 0}));

    GameObject* lid = object("/CrateA/Lid");
    ASSERT_NE(lid, nullptr);
    // activeSelf is the object's own flag, so this sees the override on the lid itself, not a
    // state inherited from the crate.
    EXPECT_FALSE(lid->activeSelf());
    EXPECT_EQ(lid->transform().localPosition(), (Vec3{0, 2, 0}));
    Probe* lp = lid->getComponent<Probe>();
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(lp->count, 9) << "overridden";
    EXPECT_FLOAT_EQ(lp->speed, 0.5f) << "not overridden: the prefab's value";
    EXPECT_EQ(lp->label, "lid");

    // The instance adds a component and a child of its own.
    ASSERT_NE(a->getComponent<Marker>(), nullptr);
    EXPECT_EQ(a->getComponent<Marker>()->mark, 7);
    // Two children: the prefab's Lid and the instance's own Sticker.
    EXPECT_EQ(a->transform().childCount(), 2);
    EXPECT_NE(object("/CrateA/Sticker"), nullptr);

    // Another instance of the same prefab is untouched by those overrides.
    GameObject* blid = object("/CrateB/Lid");
    ASSERT_NE(blid, nullptr);
    EXPECT_TRUE(blid->activeSelf());
    // The lid sits at y = 1 here and at y = 2 in CrateA, so an override written into shared prefab
    // data would show up.
    EXPECT_EQ(blid->transform().localPosition(), (Vec3{0, 1, 0}));
    EXPECT_EQ(blid->getComponent<Probe>()->count, 1);
    EXPECT_EQ(object("/CrateB")->getComponent<Marker>(), nullptr);
    EXPECT_EQ(object("/CrateB")->transform().childCount(), 1);

    // "." is the instance's root: CrateB switches its own probe off.
    EXPECT_FALSE(probe("/CrateB")->enabled());
    // The counterpart check: had the switch gone into the prefab, CrateA's probe would be off as
    // well.
    EXPECT_TRUE(probe("/CrateA")->enabled());
}

TEST_F(ScenePrefabTest, ReferencesInsideEachInstancePointIntoThatInstance) {
    expectCrateWiredToItself("/CrateA");
    expectCrateWiredToItself("/CrateB");
    // The convoy's crates are nested one prefab deeper, and their references must still stay
    // inside their own crate.
    expectCrateWiredToItself("/Convoy/Front");
    expectCrateWiredToItself("/Convoy/Rear");
    // The helper looks at one crate at a time, so this makes sure the two crates do not share a
    // lid.
    EXPECT_NE(object("/CrateA/Lid"), object("/CrateB/Lid"));
}

TEST_F(ScenePrefabTest, SceneReferencesIntoInstances) {
    Probe* w = probe("/Watcher");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->target.get(), object("/CrateA/Lid"));
    // A component reference resolves to the Probe on the lid, not to the one on the crate's root.
    EXPECT_EQ(w->peer.get(), probe("/CrateB/Lid"));
    EXPECT_EQ(w->marker.get(), object("/CrateA")->getComponent<Marker>()) << "a component the instance added";
    // The group mixes an instance root, a prefab child, a child the instance added, and an object
    // two prefab levels down.
    EXPECT_THAT(w->group, ElementsAre(ref(object("/CrateA")), ref(object("/CrateB/Lid")),
                                      ref(object("/CrateA/Sticker")), ref(object("/Convoy/Rear/Lid"))));
}

TEST_F(ScenePrefabTest, NestedPrefabsWithOverridesAtEachLevel) {
    GameObject* convoy = object("/Convoy");
    ASSERT_NE(convoy, nullptr);
    Probe* cp = convoy->getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->target.get(), object("/Convoy/Front/Lid"));
    // The outer prefab's own references reach the nested crates, and one level further to the
    // front lid through target.
    EXPECT_THAT(cp->group, ElementsAre(ref(object("/Convoy/Front")), ref(object("/Convoy/Rear"))));
    EXPECT_EQ(object("/Convoy/Rear")->transform().localPosition(), (Vec3{0, 0, -3}));

    // Both override levels meet on this one probe: count comes from the outer prefab and label
    // from the scene, so neither may wipe out the other.
    Probe* rearLid = probe("/Convoy/Rear/Lid");
    ASSERT_NE(rearLid, nullptr);
    EXPECT_EQ(rearLid->count, 4) << "set by the outer prefab";
    EXPECT_EQ(rearLid->label, "rear-lid") << "set by the scene";
    // The front lid keeps count 1 and label "lid", the same values as an untouched crate, so the
    // rear overrides did not spill over.
    EXPECT_EQ(probe("/Convoy/Front/Lid")->count, 1);
    EXPECT_EQ(probe("/Convoy/Front/Lid")->label, "lid");
}

// A prefab's own references use its own names, whatever an instance renames.
TEST_F(SceneTest, PrefabReferencesSurviveRenamingOverrides) {
    scenes->loadNow("Renamed");
    GameObject* root = object("/Renamed");
    // The lookup goes by the name after renaming, while the references checked below were written
    // with the prefab's names.
    GameObject* piece = object("/Renamed/Piece");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(root->getComponent<Probe>()->target.get(), piece);
    // anchor is a Ref to a Transform, so it must hold the address of the piece's transform rather
    // than the object.
    EXPECT_EQ(root->getComponent<Probe>()->anchor.get(), &piece->transform());
    EXPECT_EQ(piece->getComponent<Probe>()->target.get(), root);

    GameObject* top = object("/Box/Top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(object("/Box")->getComponent<Probe>()->peer.get(), top->getComponent<Probe>());
}

// Override keys are paths as the prefab names its objects, whatever order they come in.
TEST_F(SceneTest, OverridePathsUseThePrefabsNamesInAnyOrder) {
    scenes->loadNow("OverrideOrder");
    for (const char* root : {"/Renamed", "/Reordered"}) {
        SCOPED_TRACE(root);
        // The path uses the new name Deck. Reaching Wheel through it shows that the rename and the
        // overrides below it both took effect.
        GameObject* wheel = object(std::string(root) + "/Deck/Wheel");
        ASSERT_NE(wheel, nullptr);
        EXPECT_FALSE(wheel->activeSelf());
        // The old name finds nothing, so the object was renamed and not duplicated.
        EXPECT_EQ(object(std::string(root) + "/Bed"), nullptr);
    }
    // label is a Probe field, separate from the object's name, so it still says "bed" on an object
    // now called Deck.
    EXPECT_EQ(probe("/Renamed/Deck")->label, "bed");
    EXPECT_EQ(object("/Renamed/Deck/Wheel")->getComponent<Probe>()->count, 3);
}

class ScenePrefabTemplateTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scenes->loadNow("Templates");
        // A frame runs before the checks, giving hooks a chance to fire; otherwise a count of zero
        // would prove little.
        frame();
        spawner = probe("/Spawner");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // spawner and tpl without checking again.
        ASSERT_NE(spawner, nullptr);
        tpl = spawner->target.get();
        ASSERT_NE(tpl, nullptr);
    }
    Probe* spawner = nullptr;
    GameObject* tpl = nullptr;
};

TEST_F(ScenePrefabTemplateTest, FieldHoldsADetachedTemplateThatNeverRuns) {
    EXPECT_EQ(tpl->name(), "Spawnling");
    EXPECT_FALSE(tpl->isInScene());
    EXPECT_FALSE(tpl->activeInHierarchy());
    EXPECT_EQ(std::count(world->sceneRoots().begin(), world->sceneRoots().end(), tpl), 0);
    EXPECT_EQ(world->find("Spawnling"), nullptr);
    for (const std::string label : {"spawnling", "eye"})
        for (const char* hook : {"awake", "onEnable", "start", "update"})
            EXPECT_EQ(countOf(label + "." + hook), 0u) << label << "." << hook;

    // Every reference to one prefab path holds the same template; a component field its root's.
    EXPECT_EQ(spawner->peer.get(), tpl->getComponent<Probe>());
    // The size is asserted before indexing, as reading past the end of the vector would be
    // undefined.
    ASSERT_EQ(spawner->group.size(), 2u);
    EXPECT_EQ(spawner->group[0].get(), tpl);
    ASSERT_NE(spawner->group[1].get(), nullptr);
    EXPECT_EQ(spawner->group[1]->name(), "Crate");
    EXPECT_FALSE(spawner->group[1]->isInScene());

    // The template is wired to itself.
    GameObject* eye = tpl->transform().find("Eye") ? &tpl->transform().find("Eye")->gameObject() : nullptr;
    // Transform::find may give null, so the child is asserted before its components are read.
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(tpl->getComponent<Probe>()->target.get(), eye);
    EXPECT_EQ(eye->getComponent<Probe>()->target.get(), tpl);
}

TEST_F(ScenePrefabTemplateTest, InstantiateGivesALiveCopyWiredToItself) {
    GameObject* copy = world->instantiate(*tpl);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, tpl);
    EXPECT_TRUE(copy->isInScene());
    // The path lookup sees the live copy's child; the template is outside the scene and is not
    // found this way.
    GameObject* eye = object("/Spawnling/Eye");
    ASSERT_NE(eye, nullptr);
    Probe* cp = copy->getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->count, 2);
    EXPECT_EQ(cp->target.get(), eye);
    EXPECT_EQ(cp->peer.get(), eye->getComponent<Probe>());
    EXPECT_EQ(eye->getComponent<Probe>()->target.get(), copy);
    // Fires the copy's onPress list. Ping adds one to pings on whichever Probe the binding holds,
    // which shows where it points.
    cp->onPress.invoke();
    EXPECT_EQ(eye->getComponent<Probe>()->pings, 1) << "the copy's binding calls into the copy";
    EXPECT_EQ(tpl->transform().find("Eye")->gameObject().getComponent<Probe>()->pings, 0);

    frame();
    // The journal names entries by label, and template and copy share theirs, so a count of 1
    // means just one of the two ran awake.
    EXPECT_EQ(countOf("spawnling.awake"), 1u);
    EXPECT_EQ(countOf("spawnling.start"), 1u);
    EXPECT_EQ(countOf("eye.update"), 1u);
    // The template itself still never ran, and is still what the field holds.
    EXPECT_EQ(spawner->target.get(), tpl);
    EXPECT_FALSE(tpl->isInScene());
    // Instantiating must not redirect the template's own references to the copy's child.
    EXPECT_EQ(tpl->getComponent<Probe>()->target.get(), &tpl->transform().find("Eye")->gameObject());
}

TEST_F(ScenePrefabTemplateTest, TemplateOutlivesTheSceneThatLoadedIt) {
    // Holds the template across the scene change, which the fixture's raw tpl pointer could not
    // check.
    Ref<GameObject> kept = tpl;
    scenes->loadNow("Second");
    ASSERT_NE(kept.get(), nullptr);
    // Asking for the same path again gives the same object, so the template was not rebuilt for
    // the new scene.
    EXPECT_EQ(scenes->assets().prefab(*world, "prefabs/spawnling.json"), kept.get());
    GameObject* copy = world->instantiate(*kept);
    EXPECT_TRUE(copy->isInScene());
    EXPECT_EQ(copy->getComponent<Probe>()->target.get(), object("/Spawnling/Eye"));
}

}  // namespace
}  // namespace scenetest
