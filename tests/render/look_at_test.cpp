// LookAtConstraint: the weighted average of its sources, blending, offsets, the up object, and
// leaving the rotation alone when it is off.

#include "platform/core/type_registry.h"
#include "platform/render/look_at_constraint.h"
#include "render_test_support.h"

namespace rendertest {
namespace {

using platform::ConstraintSource;
using platform::LookAtConstraint;
using platform::Transform;

// Each test hangs its sources first, then runs frames, then reads the rotation, because the
// constraint turns the object during a frame and not when its fields are set. The camera object is
// never moved, so it stays at the origin and the direction to a target is simply the target's
// position normalized. East lies on +X and North on +Z, both 10 away, which makes a wrong weight
// or axis show up directly in the forward vector.
class RenderLookAtTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        east = &world->createObject("East")->transform();
        east->setPosition({10, 0, 0});
        north = &world->createObject("North")->transform();
        north->setPosition({0, 0, 10});
        GameObject* o = world->createObject("Camera");
        self = &o->transform();
        constraint = o->addComponent<LookAtConstraint>();
    }
    // East is added first and so has index 0, and North has index 1; the tests that call GetSource
    // and SetSource count on this order. A source with weight 0 is still added, so there are two
    // sources after this call whatever the weights are.
    void twoSources(float eastWeight, float northWeight) {
        ConstraintSource a;
        a.sourceTransform = east;
        a.weight = eastWeight;
        ConstraintSource b;
        b.sourceTransform = north;
        b.weight = northWeight;
        constraint->AddSource(a);
        constraint->AddSource(b);
    }
    Transform* east = nullptr;
    Transform* north = nullptr;
    Transform* self = nullptr;
    LookAtConstraint* constraint = nullptr;
};

struct WeightCase {
    const char* name;
    float east;
    float north;
    // The average of the source positions, with weights divided by their sum. For weights 1 and 3:
    // x = 10 * 1 / 4 = 2.5 and z = 10 * 3 / 4 = 7.5.
    Vec3 target;
};

void PrintTo(const WeightCase& c, std::ostream* os) { *os << c.name; }

class RenderLookAtWeightTest : public RenderLookAtTest, public testing::WithParamInterface<WeightCase> {};

TEST_P(RenderLookAtWeightTest, LooksAtTheWeightedAverageOfItsSources) {
    const WeightCase& c = GetParam();
    twoSources(c.east, c.north);
    frames(1);
    EXPECT_TRUE(near(self->forward(), c.target.normalized()));
    EXPECT_TRUE(near(self->up(), {0, 1, 0})) << "world up stays up";
}

INSTANTIATE_TEST_SUITE_P(Weights, RenderLookAtWeightTest,
                         testing::Values(WeightCase{"Even", 1, 1, {5, 0, 5}}, WeightCase{"EastOnly", 1, 0, {10, 0, 0}},
                                         WeightCase{"NorthOnly", 0, 2, {0, 0, 10}},
                                         WeightCase{"ThreeToOne", 1, 3, {2.5f, 0, 7.5f}}),
                         [](const testing::TestParamInfo<WeightCase>& info) { return std::string(info.param.name); });

TEST_F(RenderLookAtTest, FollowsASourceThatMoves) {
    twoSources(1, 0);
    frames(1);
    // Moving the source has no effect on the camera until the next frame computes the look
    // rotation again.
    east->setPosition({0, 0, -10});
    frames(1);
    EXPECT_TRUE(near(self->forward(), {0, 0, -1}));
}

struct OffCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*turnOff)(LookAtConstraint&);
};

void PrintTo(const OffCase& c, std::ostream* os) { *os << c.name; }

class RenderLookAtOffTest : public RenderLookAtTest, public testing::WithParamInterface<OffCase> {};

TEST_P(RenderLookAtOffTest, LeavesTheObjectsOwnRotationInCharge) {
    twoSources(1, 0);
    GetParam().turnOff(*constraint);
    // Faces -X, directly away from the east source, so even a partial pull by the constraint would
    // change the forward vector.
    self->setEulerAngles({0, -90, 0});
    frames(2);
    EXPECT_TRUE(near(self->forward(), {-1, 0, 0}));
}

// For NoSourceWeight the north source already weighs 0 from twoSources(1, 0), so replacing source
// 0 with a default one leaves no source that counts.
INSTANTIATE_TEST_SUITE_P(
    Ways, RenderLookAtOffTest,
    testing::Values(OffCase{"Disabled", [](LookAtConstraint& c) { c.setEnabled(false); }},
                    OffCase{"Inactive", [](LookAtConstraint& c) { c.constraintActive = false; }},
                    OffCase{"WeightZero", [](LookAtConstraint& c) { c.weight = 0; }},
                    OffCase{"NoSourceWeight", [](LookAtConstraint& c) { c.SetSource(0, ConstraintSource{}); }}),
    [](const testing::TestParamInfo<OffCase>& info) { return std::string(info.param.name); });

TEST_F(RenderLookAtTest, EnabledAgainItTakesOverOnceMore) {
    twoSources(1, 0);
    // Switched off before the first frame, so the object still has its rest rotation, forward +Z,
    // in the check below.
    constraint->setEnabled(false);
    frames(1);
    EXPECT_TRUE(near(self->forward(), {0, 0, 1}));
    constraint->setEnabled(true);
    frames(1);
    EXPECT_TRUE(near(self->forward(), {1, 0, 0}));
}

TEST_F(RenderLookAtTest, WeightBlendsFromTheRestRotationToTheLookRotation) {
    twoSources(1, 0);  // looks along +X, 90 degrees from the rest rotation (forward +Z)
    constraint->weight = 0.5f;
    frames(1);
    EXPECT_NEAR(Vec3::angle(self->forward(), {0, 0, 1}), 45.0f, 1e-3f);
    // Being 45 degrees from both axes pins the direction to halfway between them in the XZ plane;
    // a tilt up or down would enlarge at least one angle.
    EXPECT_NEAR(Vec3::angle(self->forward(), {1, 0, 0}), 45.0f, 1e-3f);
}

TEST_F(RenderLookAtTest, TheOffsetTurnsTheObjectInItsOwnFrame) {
    twoSources(0, 1);  // the target is along +Z
    constraint->rotationOffset = {0, 90, 0};
    frames(1);
    // Yawing the look rotation 90 degrees leaves the object's left side facing the target.
    EXPECT_TRUE(near(self->rotation() * Vec3::left(), {0, 0, 1}));
}

TEST_F(RenderLookAtTest, TheUpObjectSetsWhichWayIsUp) {
    twoSources(0, 1);
    constraint->useUpObject = true;
    // Up becomes the direction from the camera to this object, here +X. That is at right angles to
    // the forward +Z, so the expected up is exact.
    constraint->worldUpObject = east;
    frames(1);
    EXPECT_TRUE(near(self->forward(), {0, 0, 1}));
    EXPECT_TRUE(near(self->up(), {1, 0, 0}));
}

TEST_F(RenderLookAtTest, SourcesCanBeReadChangedAndAddedThroughOperations) {
    twoSources(1, 1);
    EXPECT_EQ(constraint->GetSource(1).sourceTransform.get(), north);
    ConstraintSource s;
    s.sourceTransform = north;
    s.weight = 0.25f;
    constraint->SetSource(0, s);
    EXPECT_EQ(constraint->GetSource(0).weight, 0.25f);
    EXPECT_EQ(constraint->sourceCount(), 2);

    // The same through the registry, as scene bindings and scripts reach it.
    const platform::TypeInfo* type = platform::registry().find("LookAtConstraint");
    ASSERT_NE(type, nullptr);
    // An operation takes its arguments as Values, and a ConstraintSource travels as a record keyed
    // by field name. The call gets a span over this single argument.
    const platform::Value record = platform::Value::record({{"sourceTransform", platform::Value(east)}, {"weight", 4.0f}});
    const platform::Value index = type->findOp("AddSource", 1)->call(constraint, std::span(&record, 1));
    // AddSource returns the index of the new source; two were there already, so it is 2.
    EXPECT_EQ(index, platform::Value(2));
    const platform::Value two(2);
    const platform::Value got = type->findOp("GetSource", 1)->call(constraint, std::span(&two, 1));
    // field() gives a pointer that is null for an absent name, so this must hold before the next
    // line dereferences it.
    ASSERT_NE(got.field("weight"), nullptr);
    EXPECT_EQ(*got.field("weight"), platform::Value(4.0f));

    // An index outside the list is reported in the error log, not thrown. The two bad calls give
    // two messages, and the count stays at 3: two from twoSources and one added through the
    // registry.
    constraint->GetSource(5);
    constraint->SetSource(-1, s);
    EXPECT_EQ(errors.count("LookAtConstraint on '/Camera'"), 2);
    EXPECT_EQ(constraint->sourceCount(), 3);
}

}  // namespace
}  // namespace rendertest
