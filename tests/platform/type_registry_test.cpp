// The type registry: fields, static fields, operations by name and their arguments.

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace coretest {
namespace {

using platform::Value;

// Describes types to a registry and then reads, writes and calls their members by name through
// Value. Gadget has one member of many kinds, registerGadget enters it, and the fixture looks it
// up again and drives a live gadget through get, set and call. The strictness tests use registries
// of their own, where a bad description must throw a std::logic_error that names the culprit.
// Order matters there: a base type must be registered before the type that extends it, and a
// module that has already begun is skipped.
CC_ENUM(Mood, Calm = 0, Angry = 3, Sleepy)

struct Spec : platform::Record {
    // These names are the keys a record Value is matched against when Gadget's spec field is set.
    // A key that is not listed is refused, as the 'Nope' case below shows.
    static void describe(platform::RecordBuilder<Spec>& t) {
        t.field("Values", &Spec::Values).field("label", &Spec::label);
    }

    std::vector<int> Values;
    std::string label;
};

class Gadget : public platform::Component {
public:
    // The strings here are what findField and findOp look up. SetPosition and Level are
    // overloaded, so the address alone is ambiguous and the template argument picks the signature.
    // Both overloads of a name can be registered because their parameter counts differ: 1 and 2
    // for SetPosition, 0 and 1 for Level.
    static void describe(platform::TypeBuilder<Gadget>& t) {
        t.staticField("totalChance", &Gadget::totalChance)
            .staticField("instance", &Gadget::instance)
            .field("flag", &Gadget::flag)
            .field("count", &Gadget::count)
            .field("speed", &Gadget::speed)
            .field("text", &Gadget::text)
            .field("offset", &Gadget::offset)
            .field("tint", &Gadget::tint)
            .field("mood", &Gadget::mood)
            .field("items", &Gadget::items)
            .field("recorder", &Gadget::recorder)
            .field("spec", &Gadget::spec)
            .field("pair", &Gadget::pair)
            .op("Reset", &Gadget::Reset)
            .op<void(platform::GameObject*)>("SetPosition", &Gadget::SetPosition)
            .op<void(platform::GameObject*, bool)>("SetPosition", &Gadget::SetPosition)
            .op<int() const>("Level", &Gadget::Level)
            .op<void(int)>("Level", &Gadget::Level)
            .op("Mix", &Gadget::Mix)
            .op("Describe", &Gadget::Describe)
            .staticOp("Twice", &Gadget::Twice);
    }

    // Shared by the whole process rather than made anew for each gadget, so a test that changes it
    // has to put 6 back.
    static int totalChance;
    static platform::Ref<Gadget> instance;
    bool flag = false;
    int count = 0;
    float speed = 1.5f;
    std::string text;
    platform::Vec3 offset{};
    platform::Color tint = platform::Color::white();
    Mood mood = Mood::Calm;
    // An element may be given as an object or as a component; a component is stored as the object
    // it sits on.
    std::vector<platform::Ref<platform::GameObject>> items;
    // Takes an object Value as well, and then holds that object's Recorder. An object without one
    // is refused.
    platform::Ref<Recorder> recorder;
    Spec spec;
    platform::BoundedList<int, 2> pair;
    // Written by the operations with their name or arguments, so a test can tell which overload
    // ran and what it received.
    std::string lastCall;

    void Reset() { lastCall = "Reset()"; }
    // The marker is dereferenced for its name, so it must not be null.
    void SetPosition(platform::GameObject* marker) { lastCall = "SetPosition(" + marker->name() + ")"; }
    void SetPosition(platform::GameObject* marker, bool open) {
        lastCall = "SetPosition(" + marker->name() + ", " + (open ? "true" : "false") + ")";
    }
    // A const and a non-const overload of one name.
    int Level() const { return count; }
    // Differs from the reading overload in arity as well as constness, which is what lets both be
    // registered under one name.
    void Level(int level) {
        count = level;
        lastCall = "Level(" + std::to_string(level) + ")";
    }
    // std::to_string prints a float with six decimals, so 0.5 appears as 0.500000 in the expected
    // text.
    void Mix(int i, float f, bool b, const std::string& s) {
        lastCall = std::to_string(i) + "/" + std::to_string(f) + "/" + (b ? "t" : "f") + "/" + s;
    }
    std::string Describe() const { return "count " + std::to_string(count); }
    static int Twice(int v) { return 2 * v; }
};
int Gadget::totalChance = 6;
platform::Ref<Gadget> Gadget::instance;

// beginModule returns false once the registry has begun this module. The early return keeps a
// second call from registering the same names again, which would throw. Mood and Spec go in ahead
// of Gadget, whose fields use them.
void registerGadget(platform::TypeRegistry& r) {
    if (!r.beginModule("gadget")) return;
    r.enumType<Mood>("Mood");
    r.record<Spec>("Spec");
    r.component<Gadget>("Gadget");
}

// Runs from each SetUp against the same registry; the module check in the other overload turns the
// later calls into no-ops.
void registerGadget() {
    ensureCoreTestTypes();
    registerGadget(platform::registry());
}

class TypeRegistryTest : public WorldTest {
protected:
    // The base SetUp comes first because the gadget is created in its world. If the type is
    // missing, the fatal assertion makes gtest skip the test body, so the helpers can use type
    // without checking it.
    void SetUp() override {
        WorldTest::SetUp();
        registerGadget();
        type = platform::registry().find("Gadget");
        ASSERT_TRUE(type);
        gadget = world->createObject("G")->addComponent<Gadget>();
    }
    // The lookup result is dereferenced at once, so the name must be one that the type or its base
    // describes.
    Value get(const char* field) { return type->findField(field)->get(gadget); }
    bool set(const char* field, const Value& v, std::string& err) { return type->findField(field)->set(gadget, v, err); }
    // The number of arguments selects the overload: one Value finds SetPosition(marker), two find
    // SetPosition(marker, open). A count that is not registered yields a null OpInfo, so tests of
    // that case call findOp directly.
    Value call(const char* op, std::vector<Value> args) {
        return type->findOp(op, args.size())->call(gadget, args);
    }
    const platform::TypeInfo* type = nullptr;
    Gadget* gadget = nullptr;
};

TEST_F(TypeRegistryTest, FieldsReadAndWriteThroughValues) {
    std::string err;
    ASSERT_TRUE(set("count", Value(7), err)) << err;
    ASSERT_TRUE(set("speed", Value(2), err)) << err;  // an int is a fine float
    ASSERT_TRUE(set("offset", Value(platform::Vec3{1, 2, 3}), err)) << err;
    // The string is read as red, green, blue and alpha in hex pairs: FF is 255 and gives a red of
    // 1.0, while 80 is 128 and gives an alpha of 128/255, about 0.502.
    ASSERT_TRUE(set("tint", Value("#FF000080"), err)) << err;
    ASSERT_TRUE(set("mood", Value("Angry"), err)) << err;
    // A record Value fills the struct field by field, and the nested list becomes the
    // std::vector<int> inside it.
    ASSERT_TRUE(set("spec", Value::record({{"Values", Value::list({Value(10), Value(20)})}, {"label", Value("x")}}), err))
        << err;
    EXPECT_EQ(gadget->count, 7);
    EXPECT_EQ(gadget->speed, 2.0f);
    EXPECT_EQ(gadget->offset, (platform::Vec3{1, 2, 3}));
    EXPECT_EQ(gadget->tint.r, 1.0f);
    EXPECT_NEAR(gadget->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(gadget->mood, Mood::Angry);
    EXPECT_EQ(gadget->spec.Values, (std::vector<int>{10, 20}));
    ASSERT_TRUE(set("pair", Value::list({Value(4), Value(5)}), err)) << err;
    EXPECT_EQ(gadget->pair, (std::vector<int>{4, 5})) << "a bounded list takes up to its bound";
    EXPECT_EQ(type->findField("pair")->type.describe(), "list of at most 2 int");
    // An enum field accepts a name but reads back as its number; Angry is declared as 3.
    EXPECT_EQ(get("mood"), Value(3));
    EXPECT_EQ(get("spec").field("label")->asString(), "x");
}

TEST_F(TypeRegistryTest, WrongValuesAreRefusedWithAReasonAndChangeNothing) {
    struct Case {
        const char* field;
        Value value;
        // A fragment to look for in the error, not the whole message.
        const char* reason;
    };
    // The conversions are strict in one direction: an int field refuses 1.5, though a float field
    // takes the int 2 in the test above, and a bool field refuses 1. The recorder case passes the
    // gadget's own object, which carries a Gadget but no Recorder. The items case expects the
    // index of the bad element in the message.
    const Case cases[] = {
        {"count", Value("seven"), "expected int"},
        {"count", Value(1.5f), "expected int"},
        {"flag", Value(1), "expected bool"},
        {"offset", Value::list({Value(1), Value(2)}), "expected vector3"},
        {"mood", Value("Grumpy"), "unknown Mood value"},
        {"recorder", Value(static_cast<platform::Object*>(&gadget->gameObject())), "has no Recorder"},
        {"spec", Value::record({{"Nope", Value(1)}}), "has no field 'Nope'"},
        {"items", Value::list({Value(3)}), "[0]"},
        {"pair", Value::list({Value(1), Value(2), Value(3)}), "expected at most 2 items, got 3"},
    };
    for (const Case& c : cases) {
        std::string err;
        // Taken before the attempt and compared afterwards, so a setter that wrote part of a list
        // or record before failing would be caught.
        const Value before = get(c.field);
        EXPECT_FALSE(set(c.field, c.value, err)) << c.field;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.field << ": " << err;
        EXPECT_EQ(get(c.field), before) << c.field;
    }
}

TEST_F(TypeRegistryTest, ReferenceFieldsTakeTheComponentOfAnObject) {
    platform::GameObject* other = recorderObject("Other");
    std::string err;
    // The Value holds the object, yet the field is typed as a Recorder reference, so the setter
    // has to find the component on it.
    ASSERT_TRUE(set("recorder", Value(static_cast<platform::Object*>(other)), err)) << err;
    EXPECT_EQ(gadget->recorder.get(), other->getComponent<Recorder>());
    // The first element is the object and the second its Recorder; both must end up as the same
    // object.
    ASSERT_TRUE(set("items", Value::list({Value(other), Value(other->getComponent<Recorder>())}), err)) << err;
    EXPECT_EQ(gadget->items[1].get(), other) << "a component stands for its object";
}

TEST_F(TypeRegistryTest, StaticFieldsNeedNoInstance) {
    const platform::FieldInfo* f = type->findField("totalChance");
    ASSERT_TRUE(f && f->isStatic);
    std::string err;
    // A static field has no owner, so null stands in for the instance in both set and get.
    ASSERT_TRUE(f->set(nullptr, Value(2), err));
    EXPECT_EQ(Gadget::totalChance, 2);
    EXPECT_EQ(f->get(nullptr), Value(2));
    // Restores the initial value, since the static outlives this test.
    Gadget::totalChance = 6;
}

TEST_F(TypeRegistryTest, OperationsAreFoundByNameAndArity) {
    platform::GameObject* marker = world->createObject("Marker");
    call("Reset", {});
    EXPECT_EQ(gadget->lastCall, "Reset()");
    call("SetPosition", {Value(marker)});
    EXPECT_EQ(gadget->lastCall, "SetPosition(Marker)");
    call("SetPosition", {Value(marker), Value(true)});
    EXPECT_EQ(gadget->lastCall, "SetPosition(Marker, true)");
    // Passes one argument of each basic kind, so a swapped or wrongly converted argument shows up
    // in the joined text.
    call("Mix", {Value(3), Value(0.5f), Value(false), Value("hi")});
    EXPECT_EQ(gadget->lastCall, "3/0.500000/f/hi");
    gadget->count = 4;
    EXPECT_EQ(call("Describe", {}), Value("count 4"));
    // A static operation is called with a null instance: 21 goes in and 42 comes back.
    EXPECT_EQ(type->findOp("Twice", 1)->call(nullptr, std::vector<Value>{Value(21)}), Value(42));
    // SetPosition is registered with one and two parameters, so a lookup for three finds nothing,
    // while hasOp goes by the name alone.
    EXPECT_EQ(type->findOp("SetPosition", 3), nullptr);
    EXPECT_TRUE(type->hasOp("SetPosition"));
}

TEST_F(TypeRegistryTest, BadArgumentsThrowAnArgumentErrorNamingThem) {
    const platform::OpInfo* mix = type->findOp("Mix", 4);
    try {
        // The string sits at index 1, where Mix takes a float. The message counts from one, hence
        // "argument 2".
        mix->call(gadget, std::vector<Value>{Value(1), Value("x"), Value(true), Value("s")});
        // FAIL records the failure and returns from the test, so the catch below does not swallow
        // it.
        FAIL() << "expected an ArgumentError";
    } catch (const platform::ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("argument 2"), std::string::npos) << e.what();
    }
    // The OpInfo was found for four parameters, so this reaches the count check inside call itself
    // rather than the lookup.
    EXPECT_THROW(mix->call(gadget, std::vector<Value>{Value(1)}), platform::ArgumentError);
}

TEST_F(TypeRegistryTest, BaseTypeMembersAndHookMasksComeWithTheType) {
    // Gadget's describe does not mention this field; it is found through the base type.
    const platform::FieldInfo* enabled = type->findField("enabled");
    ASSERT_TRUE(enabled) << "Component's own fields are inherited";
    std::string err;
    ASSERT_TRUE(enabled->set(gadget, Value(false), err));
    EXPECT_FALSE(gadget->enabled());
    // The mask has a bit for each per-frame hook that a type overrides. Gadget has none, while
    // Recorder has the update, late update and fixed update bits.
    EXPECT_EQ(type->hooks, 0) << "Gadget overrides no per-frame hook";
    EXPECT_EQ(platform::registry().find("Recorder")->hooks,
              platform::kHookUpdate | platform::kHookLateUpdate | platform::kHookFixedUpdate);
}

TEST_F(TypeRegistryTest, OverloadsAreRegisteredByTheirSignature) {
    // An operation returning void gives back an empty Value. The 5 stored here is what the reading
    // overload returns below.
    EXPECT_EQ(call("Level", {Value(5)}), Value());
    EXPECT_EQ(gadget->lastCall, "Level(5)") << "the non-const overload sets";
    EXPECT_EQ(call("Level", {}), Value(5)) << "the const overload reads";
    ASSERT_TRUE(type->findOp("Level", 1));
    // Parameter kinds are derived from the registered signature, so picking the wrong overload
    // would show here.
    EXPECT_EQ(type->findOp("Level", 1)->params[0].kind, platform::FieldKind::Int);
    ASSERT_TRUE(type->findOp("SetPosition", 2));
    EXPECT_EQ(type->findOp("SetPosition", 2)->params[1].kind, platform::FieldKind::Bool);
}

TEST_F(TypeRegistryTest, EnumNamesComeFromTheDeclarationAndRoundTrip) {
    const platform::EnumInfo* mood = platform::registry().findEnum(typeid(Mood));
    ASSERT_TRUE(mood);
    // Sleepy has no value of its own and follows Angry, so it is 3 + 1 = 4.
    EXPECT_EQ(mood->values, (std::vector<std::pair<std::string, int>>{{"Calm", 0}, {"Angry", 3}, {"Sleepy", 4}}));
    // Writes every declared name and checks both the C++ value and the number read back, so a gap
    // such as the one between 0 and 3 cannot shift the names.
    for (const auto& [name, value] : mood->values) {
        std::string err;
        ASSERT_TRUE(set("mood", Value(name), err)) << name << ": " << err;
        EXPECT_EQ(static_cast<int>(gadget->mood), value) << name;
        EXPECT_EQ(get("mood"), Value(value)) << name;
    }
}

// A base and a derived type, the derived one's describe noting what it sees of the base.
class Base : public platform::Component {
public:
    // The shadowing cases below clash with these two names, and Derived expects to find both
    // already in place.
    static void describe(platform::TypeBuilder<Base>& t) { t.field("speed", &Base::speed).op("Stop", &Base::Stop); }
    float speed = 0;
    void Stop() { speed = 0; }
};

class Derived : public Base {
public:
    // Static because describe is static. Entries pile up across registrations, so a test clears
    // the list before it registers Derived.
    static std::vector<std::string> seen;
    // Looks at the type's info before adding gear, so the list holds just what was inherited at
    // that moment.
    static void describe(platform::TypeBuilder<Derived>& t) {
        for (const platform::FieldInfo* f : t.info().allFields()) seen.push_back(f->name);
        if (t.info().findOp("Stop", 0)) seen.push_back("Stop()");
        t.field("gear", &Derived::gear);
    }
    int gear = 1;
};
std::vector<std::string> Derived::seen;

// Each strictness rule, set off in a registry of its own.
class TwiceField : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TwiceField>& t) {
        // Two different members under one name: the clash is about the registered name, not the
        // C++ member.
        t.field("count", &TwiceField::count).field("count", &TwiceField::other);
    }
    int count = 0, other = 0;
};
class ShadowField : public Base {
public:
    // ownSpeed has a name of its own in C++, but it is registered as 'speed', which Base already
    // uses.
    static void describe(platform::TypeBuilder<ShadowField>& t) { t.field("speed", &ShadowField::ownSpeed); }
    float ownSpeed = 0;
};
class StaticTwice : public platform::Component {
public:
    static int shared;
    static void describe(platform::TypeBuilder<StaticTwice>& t) {
        // Instance and static fields share one set of names, so the second 'shared' is refused
        // although the members differ.
        t.field("shared", &StaticTwice::local).staticField("shared", &StaticTwice::shared);
    }
    int local = 0;
};
int StaticTwice::shared = 0;
class TwiceOp : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TwiceOp>& t) {
        // Both overloads take one parameter. Lookup goes by name and arity, not by parameter type,
        // so a call with one argument could not choose between them.
        t.op<void(int)>("Go", &TwiceOp::Go).op<void(float)>("Go", &TwiceOp::Go);
    }
    void Go(int) {}
    void Go(float) {}
};
class ShadowOp : public Base {
public:
    // Halt is registered as 'Stop' with no parameters, the same name and arity as Base's
    // operation.
    static void describe(platform::TypeBuilder<ShadowOp>& t) { t.op("Stop", &ShadowOp::Halt); }
    void Halt() {}
};
// A second enum type, needed to give the name 'Mood' to two different enums.
CC_ENUM(Feeling, Happy, Sad)
struct Crate : platform::Record {
    static void describe(platform::RecordBuilder<Crate>& t) { t.field("size", &Crate::size); }
    int size = 0;
};
struct Box : platform::Record {
    // The record counterpart of TwiceField: size and depth are both registered as 'size'.
    static void describe(platform::RecordBuilder<Box>& t) { t.field("size", &Box::size).field("size", &Box::depth); }
    int size = 0, depth = 0;
};

TEST(TypeRegistryStrictness, EachMistakeStopsTheRegistrationNamingTheCulprit) {
    using platform::TypeRegistry;
    struct Case {
        const char* rule;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        void (*registerTypes)(TypeRegistry&);
        std::vector<std::string> named;  // what the message must name
    };
    const Case cases[] = {
        {"unregistered base", [](TypeRegistry& r) { r.component<Derived, Base>("Derived"); }, {"'Derived'", "Base"}},
        {"duplicate field",
         [](TypeRegistry& r) { r.component<TwiceField>("TwiceField"); },
         {"'TwiceField'", "'count'", "twice"}},
        {"field shadowing a base field",
         [](TypeRegistry& r) {
             // Base must succeed first; otherwise the error would be about the unregistered base
             // and not the shadowed field.
             r.component<Base>("Base");
             r.component<ShadowField, Base>("ShadowField");
         },
         {"'ShadowField'", "'speed'", "base type 'Base'"}},
        {"static field named as a field",
         [](TypeRegistry& r) { r.component<StaticTwice>("StaticTwice"); },
         {"'StaticTwice'", "'shared'"}},
        {"duplicate operation (name and arity)",
         [](TypeRegistry& r) { r.component<TwiceOp>("TwiceOp"); },
         {"'TwiceOp'", "'Go'", "1 parameter"}},
        {"operation shadowing a base operation",
         [](TypeRegistry& r) {
             r.component<Base>("Base");
             r.component<ShadowOp, Base>("ShadowOp");
         },
         {"'ShadowOp'", "'Stop'", "base type 'Base'"}},
        {"type name registered twice",
         [](TypeRegistry& r) {
             // Two C++ types under one name. The next case is the reverse, one C++ type under two
             // names, and the enum and record cases repeat the pair.
             r.component<Base>("Base");
             r.component<TwiceField>("Base");
         },
         {"'Base'", "twice"}},
        {"type registered under two names",
         [](TypeRegistry& r) {
             r.component<Base>("Base");
             r.component<Base>("Engine");
         },
         {"'Engine'", "'Base'"}},
        {"enum name registered twice",
         [](TypeRegistry& r) {
             r.enumType<Mood>("Mood");
             r.enumType<Feeling>("Mood");
         },
         {"enum 'Mood'", "twice"}},
        {"enum registered under two names",
         [](TypeRegistry& r) {
             r.enumType<Mood>("Mood");
             r.enumType<Mood>("Temper");
         },
         {"enum 'Temper'", "'Mood'"}},
        {"record name registered twice",
         [](TypeRegistry& r) {
             r.record<Crate>("Crate");
             r.record<Spec>("Crate");
         },
         {"record 'Crate'", "twice"}},
        {"record registered under two names",
         [](TypeRegistry& r) {
             r.record<Crate>("Crate");
             r.record<Crate>("Parcel");
         },
         {"record 'Parcel'", "'Crate'"}},
        {"duplicate record field", [](TypeRegistry& r) { r.record<Box>("Box"); }, {"record 'Box'", "'size'"}},
    };
    for (const Case& c : cases) {
        // A fresh registry for each case, because several of them register Base and would
        // otherwise collide with one another.
        TypeRegistry r;
        platform::registerCoreTypes(r);
        try {
            c.registerTypes(r);
            // Reached when nothing was thrown. ADD_FAILURE does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << c.rule << ": registered without complaint";
        } catch (const std::logic_error& e) {
            for (const std::string& part : c.named)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << c.rule << ": " << e.what();
        }
    }
}

TEST(TypeRegistryStrictness, OverloadsOfDifferentArityAndAModuleRegisteredTwiceAreFine) {
    platform::TypeRegistry r;
    platform::registerCoreTypes(r);
    // A repeated call must leave one copy of the core types; the Transform count below checks
    // that.
    platform::registerCoreTypes(r);
    registerGadget(r);
    registerGadget(r);
    ASSERT_TRUE(r.find("Gadget"));
    EXPECT_TRUE(r.find("Gadget")->findOp("SetPosition", 1) && r.find("Gadget")->findOp("SetPosition", 2));
    int transforms = 0;
    // Each match adds 1, so a duplicate would make the sum 2.
    for (const platform::TypeInfo* t : r.types()) transforms += t->name == "Transform";
    EXPECT_EQ(transforms, 1);
    // False here because registerGadget has begun the module already, and true again once clear
    // has emptied the registry.
    EXPECT_FALSE(r.beginModule("gadget"));
    r.clear();
    EXPECT_TRUE(r.beginModule("gadget")) << "clearing forgets the modules too";
}

TEST(TypeRegistryStrictness, ADerivedTypeDescribesItselfWithItsBaseInPlace) {
    platform::TypeRegistry r;
    platform::registerCoreTypes(r);
    r.component<Base>("Base");
    Derived::seen.clear();
    r.component<Derived, Base>("Derived");
    // Component's fields come first, then Base's field and operation. Gear is missing because
    // describe adds it after taking the list; in the finished type it comes last.
    EXPECT_EQ(Derived::seen, (std::vector<std::string>{"enabled", "gameObject", "speed", "Stop()"}));
    const platform::TypeInfo* derived = r.find("Derived");
    ASSERT_TRUE(derived);
    std::vector<std::string> fields;
    for (const platform::FieldInfo* f : derived->allFields()) fields.push_back(f->name);
    EXPECT_EQ(fields, (std::vector<std::string>{"enabled", "gameObject", "speed", "gear"}));
    EXPECT_TRUE(derived->isA(*r.find("Base")));
}

}  // namespace
}  // namespace coretest
