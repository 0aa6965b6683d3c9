// Calls by name between components: finding the target, calling or reading, and saying why an
// entry does not resolve.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "platform/core/named_call.h"
#include "tests/support/log_capture.h"

namespace coretest {
namespace {

using platform::NamedCall;
using platform::Value;
using Member = NamedCall::Member;
using Target = NamedCall::Target;

// A level-controller-like type: a static instance, a counter, a reference to an object.
class Tally : public platform::Component {
public:
    // The strings registered here are what the NamedCall entries look up, so renaming one breaks
    // the entries below. Target::Instance depends on the static field being called "instance".
    static void describe(platform::TypeBuilder<Tally>& t) {
        t.staticField("instance", &Tally::instance)
            .field("total", &Tally::total)
            .field("partner", &Tally::partner)
            .op("Add", &Tally::Add)
            .op("Bump", &Tally::Bump);
    }
    // Being static, this outlives each test's world, so TearDown has to clear it.
    static platform::Ref<Tally> instance;
    int total = 0;
    platform::Ref<platform::GameObject> partner;
    void Add(int n) { total += n; }
    int Bump() { return ++total; }
};
platform::Ref<Tally> Tally::instance;

// A router-like type on the partner object; it has no instance.
class Hose : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Hose>& t) { t.field("water", &Hose::water); }
    platform::Ref<platform::GameObject> water;
};

// This derives from Object rather than Component and is registered through objectType, so its
// operation exists but there is no component to call it on.
class Chart : public platform::Object {
public:
    static void describe(platform::TypeBuilder<Chart>& t) { t.op("Clear", &Chart::Clear); }
    void Clear() {}
};

class NamedCallTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto& r = platform::registry();
        // SetUp runs before every test, so the types are registered only when beginModule returns
        // true.
        if (r.beginModule("named call test")) {
            r.component<Tally>("NamedCallTally");
            r.component<Hose>("NamedCallHose");
            r.objectType<Chart>("NamedCallChart");
        }
    }
    void TearDown() override {
        // A reference left behind would reach the next test, where the "no instance" check needs
        // it to be empty.
        Tally::instance = nullptr;
        WorldTest::TearDown();
    }
    Tally* tally(const char* name, bool active = true, bool enabled = true) {
        platform::GameObject* o = world->createObject(name);
        auto* t = o->addComponent<Tally>();
        t->setEnabled(enabled);
        o->setActive(active);
        return t;
    }
};

// Fields left out take their defaults: kBump is an operation without arguments, looked up on a
// live component.
constexpr NamedCall kAdd{.type = "NamedCallTally", .name = "Add", .arity = 1};
constexpr NamedCall kBump{.type = "NamedCallTally", .name = "Bump"};
constexpr NamedCall kPartner{
    .type = "NamedCallTally", .name = "partner", .member = Member::Field, .target = Target::Instance};
constexpr NamedCall kWater{.type = "NamedCallHose", .name = "water", .member = Member::Field, .target = Target::On};

// The two unusable components are created first, so picking simply the first Tally would change
// the wrong one. Add(5) followed by Bump on the live one gives 6.
TEST_F(NamedCallTest, ALiveTargetIsTheFirstActiveEnabledComponentOfTheType) {
    Tally* asleep = tally("Asleep", false);
    Tally* disabled = tally("Disabled", true, false);
    Tally* live = tally("Live");
    const Value five[] = {Value(5)};
    testsupport::LogCapture errors;
    // Add returns nothing, yet the call did happen, so the result is an optional holding an empty
    // Value. An optional with no value would mean no call was made, and would not compare equal.
    EXPECT_EQ(kAdd.run(five), Value());
    EXPECT_EQ(kBump.run(), Value(6)) << "an operation's result comes back";
    EXPECT_EQ(live->total, 6);
    EXPECT_EQ(asleep->total + disabled->total, 0);
    EXPECT_TRUE(errors.lines.empty()) << errors.text();
}

TEST_F(NamedCallTest, AnInstanceAndAComponentOnAnObjectChainAsTheWaterEffectUsesThem) {
    platform::GameObject* vehicle = world->createObject("Truck");
    platform::GameObject* water = world->createObject("Water");
    vehicle->addComponent<Hose>()->water = water;
    Tally* level = tally("Level");
    level->partner = vehicle;
    Tally::instance = level;
    // The first call reads partner from the static instance and needs no object. The second reads
    // from the Hose on the object passed as the second argument, the same vehicle the first call
    // returned.
    const std::optional<Value> partner = kPartner.run();
    ASSERT_TRUE(partner);
    EXPECT_EQ(partner->asObject(), vehicle);
    const std::optional<Value> found = kWater.run({}, vehicle);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->asObject(), water);
}

TEST_F(NamedCallTest, AnAbsentTargetIsNothingToDoAndNoError) {
    // An absent target and an unresolved name both return an empty optional; only the log tells
    // them apart, so it has to stay empty here.
    testsupport::LogCapture errors;
    EXPECT_FALSE(kBump.run()) << "no live component";
    EXPECT_FALSE(kPartner.run()) << "no instance";
    EXPECT_FALSE(kWater.run({}, world->createObject("BareTruck"))) << "no component on the object";
    EXPECT_FALSE(kWater.run({}, nullptr)) << "no object";
    EXPECT_TRUE(errors.lines.empty()) << errors.text();
}

TEST_F(NamedCallTest, ANameThatDoesNotResolveLogsOneErrorNamingIt) {
    // A live Tally, an instance and a Hose are all present, so a failure below cannot be put down
    // to a missing target.
    Tally* live = tally("Live");
    Tally::instance = live;
    world->createObject("Truck")->addComponent<Hose>();
    struct Case {
        NamedCall call;
        std::vector<Value> args;
        const char* named;
    };
    // The two Add rows differ: without an arity the entry looks for an Add taking 0 arguments and
    // finds none, while kAdd resolves but is run with too few values.
    const Case cases[] = {
        {{.type = "NamedCallTaly", .name = "Bump"}, {}, "no type 'NamedCallTaly'"},
        {{.type = "NamedCallTally", .name = "Bunp"}, {}, "no operation 'Bunp'"},
        {{.type = "NamedCallTally", .name = "Add"}, {}, "no operation 'Add' with 0 arguments"},
        {kAdd, {}, "given 0 arguments instead of 1"},
        {{.type = "NamedCallTally", .name = "totals", .member = Member::Field}, {}, "no field 'totals'"},
        {{.type = "NamedCallHose", .name = "water", .member = Member::Field, .target = Target::Instance},
         {},
         "no static field 'instance'"},
        {{.type = "NamedCallChart", .name = "Clear"}, {}, "not a component type"},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the count of exactly one error separate from earlier
        // rows.
        testsupport::LogCapture errors;
        EXPECT_FALSE(c.call.run(c.args)) << c.named;
        ASSERT_EQ(errors.lines.size(), 1u) << c.named << ": " << errors.text();
        EXPECT_TRUE(errors.contains(c.call.describe())) << errors.text();
        EXPECT_TRUE(errors.contains(c.named)) << errors.text();
    }
    EXPECT_EQ(live->total, 0) << "nothing was called";
}

TEST_F(NamedCallTest, AProblemSaysWhatKeepsAnEntryFromResolvingAsItShould) {
    struct Case {
        NamedCall call;
        const char* problem;  // "" when the entry is right
    };
    // No Tally or Hose object is created in this test: problem checks an entry against the
    // registry alone. awaitingType excuses a type that is not registered, and turns into a problem
    // itself once the type is there, so the mark cannot go stale.
    const Case cases[] = {
        {kAdd, ""},
        {kPartner, ""},
        {kWater, ""},
        {{.type = "NamedCallPump", .name = "Start", .awaitingType = true}, ""},
        {{.type = "NamedCallPump", .name = "Start"}, "no type 'NamedCallPump' is registered"},
        {{.type = "NamedCallTally", .name = "Bump", .awaitingType = true}, "is registered now"},
        {{.type = "NamedCallTally", .name = "Bunp"}, "no operation 'Bunp'"},
        {{.type = "NamedCallTally", .name = "Bump", .arity = 1}, "no operation 'Bump' with 1 argument"},
        {{.type = "NamedCallHose", .name = "hose", .member = Member::Field, .target = Target::On}, "no field 'hose'"},
        {{.type = "NamedCallHose", .name = "water", .member = Member::Field, .target = Target::Instance},
         "no static field 'instance'"},
        {{.type = "NamedCallChart", .name = "Clear"}, "not a component type"},
    };
    for (const Case& c : cases) {
        const std::string problem = c.call.problem(platform::registry());
        // The empty case needs its own branch, because find("") succeeds on any string and would
        // let an unexpected problem pass.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "") << c.call.describe();
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.call.describe() << ": " << problem;
            EXPECT_NE(problem.find(c.call.describe()), std::string::npos) << problem;
        }
    }
}

}  // namespace
}  // namespace coretest
