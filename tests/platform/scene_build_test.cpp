// Building a scene file: hierarchy, object settings, local transforms, field values of every
// kind, references and bindings (scenes/kinds.json).

#include <gmock/gmock.h>

#include <cmath>

#include "scene_test_support.h"

namespace scenetest {
namespace {

// Compares by distance, so the small errors of all three components count together against one
// limit.
MATCHER_P(Near, expected, "is within 1e-4 of " + testing::PrintToString(expected)) {
    return platform::Vec3::distance(arg, expected) < 1e-4f;
}

// Lists the direct children only, in their stored order, so the tests can check sibling order as
// well as names.
std::vector<std::string> childNames(const GameObject& o) {
    std::vector<std::string> names;
    for (Transform* child : o.transform().children()) names.push_back(child->gameObject().name());
    return names;
}

class SceneBuildTest : public SceneTest {
protected:
    // The ASSERT lines matter for the tests below: when one fails here GoogleTest skips the test
    // body, so the bodies can use truck, depot and p without checking them again.
    void SetUp() override {
        SceneTest::SetUp();
        scenes->loadNow("Kinds");
        truck = object("/Truck");
        depot = object("/Depot");
        ASSERT_NE(truck, nullptr);
        ASSERT_NE(depot, nullptr);
        p = truck->getComponent<Probe>();
        ASSERT_NE(p, nullptr);
    }
    GameObject* truck = nullptr;
    GameObject* depot = nullptr;
    Probe* p = nullptr;
};

TEST_F(SceneBuildTest, HierarchyNamesTagsLayersAndActiveFlags) {
    std::vector<std::string> rootNames;
    for (GameObject* root : world->sceneRoots()) rootNames.push_back(root->name());
    EXPECT_THAT(rootNames, testing::ElementsAre("Truck", "Depot", "Twins"));
    EXPECT_THAT(childNames(*truck), testing::ElementsAre("Cab", "Trailer"));
    EXPECT_THAT(childNames(*depot), testing::ElementsAre("Shed"));

    struct Expected {
        const char* path;
        const char* tag;
        int layer;
        // An object's own flag and its effective state are kept apart. Axle is switched on itself
        // but sits inside the inactive Trailer, so it is off in the hierarchy.
        bool activeSelf;
        bool activeInHierarchy;
    };
    const Expected cases[] = {
        {"/Truck", "Player", 8, true, true},     {"/Truck/Cab", "Untagged", 0, true, true},
        {"/Truck/Trailer", "Cargo", 3, false, false}, {"/Truck/Trailer/Axle", "Untagged", 0, true, false},
        {"/Depot", "Untagged", 0, true, true},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* o = object(c.path);
        // Also shows that lookup by path reaches inactive objects, as Trailer and Axle are among
        // the cases.
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag(), c.tag);
        EXPECT_EQ(o->layer(), c.layer);
        EXPECT_EQ(o->activeSelf(), c.activeSelf);
        EXPECT_EQ(o->activeInHierarchy(), c.activeInHierarchy);
        EXPECT_TRUE(o->isInScene());
    }
    EXPECT_EQ(object("/Truck/Trailer/Axle")->parentObject(), object("/Truck/Trailer"));
}

TEST_F(SceneBuildTest, LocalTransformsWithRotationInEulerDegrees) {
    Transform& t = truck->transform();
    EXPECT_THAT(t.localPosition(), Near(Vec3{1, 2, 3}));
    EXPECT_THAT(t.localScale(), Near(Vec3{2, 2, 2}));
    // A yaw of 90 degrees turns forward (+Z) to the right (+X).
    EXPECT_THAT(t.forward(), Near(Vec3{1, 0, 0}));
    // Children are placed in their parent's space: scaled, turned, moved.
    EXPECT_THAT(object("/Truck/Cab")->transform().localPosition(), Near(Vec3{0, 1, 0}));
    // The truck's scale turns (0, 1, 0) into (0, 2, 0), its yaw leaves the vertical alone, and
    // adding its position (1, 2, 3) gives (1, 4, 3).
    EXPECT_THAT(object("/Truck/Cab")->transform().position(), Near(Vec3{1, 4, 3}));
    // The offset from the truck is -8 along X. Undoing the yaw and the scale of 2 makes that -4
    // along the trailer's local Z, so it stands behind the truck.
    EXPECT_THAT(object("/Truck/Trailer")->transform().position(), Near(Vec3{-7, 2, 3}));
    // Objects without a transform key sit at the origin, unrotated and unscaled.
    EXPECT_THAT(depot->transform().localPosition(), Near(Vec3{0, 0, 0}));
    EXPECT_THAT(depot->transform().localScale(), Near(Vec3{1, 1, 1}));
    EXPECT_THAT(depot->transform().forward(), Near(Vec3{0, 0, 1}));
}

TEST_F(SceneBuildTest, ScalarVectorColourAndEnumFields) {
    EXPECT_EQ(p->label, "truck");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->v2, (Vec2{1, 2}));
    EXPECT_EQ(p->v3, (Vec3{1, 2, 3}));
    EXPECT_EQ(p->v4, (Vec4{1, 2, 3, 4}));
    // Checked by its effect on a vector, since a quaternion and its negative are the same rotation
    // and comparing components could reject a correct result.
    EXPECT_THAT(p->turn * Vec3::forward(), Near(Vec3::right()));
    EXPECT_FLOAT_EQ(p->tint.r, 1.0f);
    // The channel comes from eight bits, so the middle value is 128 / 255, about 0.502 and not
    // 0.5.
    EXPECT_FLOAT_EQ(p->tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(p->tint.b, 0.0f);
    EXPECT_FLOAT_EQ(p->tint.a, 1.0f);
    EXPECT_EQ(p->mood, Mood::Angry);
    // Fields the file leaves out keep the component's defaults.
    EXPECT_EQ(depot->getComponent<Probe>()->count, 0);
    EXPECT_EQ(depot->getComponent<Probe>()->mood, Mood::Calm);
}

TEST_F(SceneBuildTest, ListsRecordsAndUntypedValues) {
    EXPECT_THAT(p->numbers, testing::ElementsAre(4, 5, 6));
    EXPECT_THAT(p->words, testing::ElementsAre("diesel", "crude"));
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[0], (Vec3{0, 0, 1}));
    EXPECT_EQ(p->points[1], (Vec3{1, 0, 0}));

    EXPECT_EQ(p->cargo.label, "oil");
    EXPECT_EQ(p->cargo.crates, 4);
    EXPECT_FLOAT_EQ(p->cargo.weight, 1.5f);
    // A reference inside a record has to be resolved just like one directly on the component.
    EXPECT_EQ(p->cargo.owner.get(), object("/Truck/Trailer"));
    ASSERT_EQ(p->manifest.size(), 2u);
    EXPECT_EQ(p->manifest[0].label, "tar");
    EXPECT_EQ(p->manifest[0].crates, 1);
    EXPECT_EQ(p->manifest[0].owner.get(), nullptr);
    EXPECT_EQ(p->manifest[1].label, "pitch");
    EXPECT_EQ(p->manifest[1].owner.get(), depot);

    // A field without a declared type keeps the structure found in the file: a record stays a
    // record, with its list inside. The kind is asserted first because the lookups below rely on
    // it.
    ASSERT_EQ(p->anything.kind(), Value::Kind::Record);
    ASSERT_NE(p->anything.field("kind"), nullptr);
    EXPECT_EQ(*p->anything.field("kind"), Value("note"));
    ASSERT_NE(p->anything.field("sizes"), nullptr);
    EXPECT_EQ(*p->anything.field("sizes"), Value::list({Value(1), Value(2.5f)}));
}

TEST_F(SceneBuildTest, ReferencesToObjectsTransformsAndComponents) {
    GameObject* trailer = object("/Truck/Trailer");
    GameObject* twins = object("/Twins");
    ASSERT_NE(twins, nullptr);
    const auto markers = twins->getComponents<Marker>();
    // Two components of the same type on one object are what make an index in a reference
    // necessary. The index counts from 0.
    ASSERT_EQ(markers.size(), 2u);

    EXPECT_EQ(p->target.get(), trailer) << "by id, to an inactive object";
    // The field wants a Transform, so naming an object yields that object's transform.
    EXPECT_EQ(p->anchor.get(), &object("/Truck/Cab")->transform()) << "by id and child path";
    EXPECT_EQ(p->peer.get(), depot->getComponent<Probe>()) << "by root path with :Type";
    EXPECT_EQ(p->marker.get(), markers[1]) << ":Type[1] is the second of its kind";
    EXPECT_EQ(markers[1]->mark, 2);
    // The list keeps the order of the file and may include an inactive object such as the trailer.
    EXPECT_THAT(p->group, testing::ElementsAre(Ref<GameObject>(truck), Ref<GameObject>(object("/Depot/Shed")),
                                               Ref<GameObject>(trailer)));

    Probe* dp = depot->getComponent<Probe>();
    EXPECT_EQ(dp->marker.get(), markers[0]) << "an object reference to a component field takes its first";
    EXPECT_EQ(dp->anchor.get(), &object("/Depot/Shed")->transform());
    EXPECT_EQ(dp->target.get(), nullptr);
    // An empty entry stays in the list as a null reference, so the entries after it keep their
    // index.
    EXPECT_THAT(dp->group, testing::ElementsAre(Ref<GameObject>(), Ref<GameObject>(depot)));

    // A component listed as disabled is built, with its fields, but stays off.
    Marker* off = truck->getComponent<Marker>();
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->enabled());
    EXPECT_EQ(off->mark, 11);
}

TEST_F(SceneBuildTest, BindingsCallTheirOperationWithTheirArgument) {
    Probe* dp = depot->getComponent<Probe>();
    GameObject* trailer = object("/Truck/Trailer");
    // There is one binding for each of the seven effects checked after the invoke: five fields,
    // the ping count and the trailer's active flag.
    ASSERT_EQ(p->onPress.bindings.size(), 7u);
    // Read before the event fires, to show that building the scene does not run the bindings.
    EXPECT_EQ(dp->pings, 0);
    EXPECT_FALSE(trailer->activeSelf());

    // Only the dynamic binding receives this value. The others pass the argument stored in the
    // file, which is why count becomes 5 and not something derived from the text.
    p->onPress.invoke(Value("renamed"));

    EXPECT_EQ(dp->count, 5) << "int argument";
    EXPECT_FLOAT_EQ(dp->speed, 2.0f) << "integer text for a float parameter";
    EXPECT_EQ(dp->mood, Mood::Sleepy) << "enum argument by name";
    EXPECT_EQ(dp->adopted.get(), object("/Truck/Cab")) << "object argument by reference";
    EXPECT_EQ(dp->label, "renamed") << "dynamic binding gets the event's value";
    EXPECT_EQ(dp->pings, 1) << "no argument";
    EXPECT_TRUE(trailer->activeSelf()) << "an operation of the object itself";
    // Rules out a binding that failed with nothing but a logged error.
    EXPECT_TRUE(errors.lines.empty()) << testing::PrintToString(errors.lines);
    EXPECT_EQ(p->count, 7) << "bindings act on their targets only";
}

// A binding may pass "no object" to an operation that takes one.
TEST_F(SceneTest, BindingWithNullObjectArgumentPassesNull) {
    // Uses the plain scene fixture with a scene of its own, so nothing from Kinds is loaded.
    scenes->loadNow("NullArg");
    Probe* button = probe("/Button");
    ASSERT_NE(button, nullptr);
    // Starts from a real object, so finding null afterwards proves that the call wrote it.
    // adoptCalled separately shows that the operation ran and was not skipped for want of an
    // argument.
    button->adopted = object("/Button");
    button->onPress.invoke();
    EXPECT_TRUE(button->adoptCalled);
    EXPECT_EQ(button->adopted.get(), nullptr);
    EXPECT_TRUE(errors.lines.empty()) << testing::PrintToString(errors.lines);
}

}  // namespace
}  // namespace scenetest
