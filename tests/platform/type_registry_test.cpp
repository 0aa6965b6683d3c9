// The type registry: fields, static fields, operations by name and their arguments.

#include <gtest/gtest.h>

#include <mutex>

#include "core_test_support.h"

namespace coretest {
namespace {

using platform::Value;

enum class Mood { Calm = 0, Angry = 3 };

struct Spec : platform::Record {
    std::vector<int> Values;
    std::string label;
};

class Gadget : public platform::Component {
public:
    static int totalChance;
    static platform::Ref<Gadget> instance;
    bool flag = false;
    int count = 0;
    float speed = 1.5f;
    std::string text;
    platform::Vec3 offset{};
    platform::Color tint = platform::Color::white();
    Mood mood = Mood::Calm;
    std::vector<platform::Ref<platform::GameObject>> items;
    platform::Ref<Recorder> recorder;
    Spec spec;
    platform::BoundedList<int, 2> pair;
    std::string lastCall;

    void Reset() { lastCall = "Reset()"; }
    void SetPosition(platform::GameObject* marker) { lastCall = "SetPosition(" + marker->name() + ")"; }
    void SetPosition(platform::GameObject* marker, bool open) {
        lastCall = "SetPosition(" + marker->name() + ", " + (open ? "true" : "false") + ")";
    }
    void Mix(int i, float f, bool b, const std::string& s) {
        lastCall = std::to_string(i) + "/" + std::to_string(f) + "/" + (b ? "t" : "f") + "/" + s;
    }
    std::string Describe() const { return "count " + std::to_string(count); }
    static int Twice(int v) { return 2 * v; }
};
int Gadget::totalChance = 6;
platform::Ref<Gadget> Gadget::instance;

void registerGadget() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto& r = platform::registry();
        r.enumType<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        r.record<Spec>("Spec").field("Values", &Spec::Values).field("label", &Spec::label);
        r.component<Gadget>("Gadget")
            .staticField("totalChance", &Gadget::totalChance)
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
            .op("SetPosition", static_cast<void (Gadget::*)(platform::GameObject*)>(&Gadget::SetPosition))
            .op("SetPosition", static_cast<void (Gadget::*)(platform::GameObject*, bool)>(&Gadget::SetPosition))
            .op("Mix", &Gadget::Mix)
            .op("Describe", &Gadget::Describe)
            .staticOp("Twice", &Gadget::Twice);
    });
}

class TypeRegistryTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        registerGadget();
        type = platform::registry().find("Gadget");
        ASSERT_TRUE(type);
        gadget = world->createObject("G")->addComponent<Gadget>();
    }
    Value get(const char* field) { return type->findField(field)->get(gadget); }
    bool set(const char* field, const Value& v, std::string& err) { return type->findField(field)->set(gadget, v, err); }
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
    ASSERT_TRUE(set("tint", Value("#FF000080"), err)) << err;
    ASSERT_TRUE(set("mood", Value("Angry"), err)) << err;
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
    EXPECT_EQ(get("mood"), Value(3));
    EXPECT_EQ(get("spec").field("label")->asString(), "x");
}

TEST_F(TypeRegistryTest, WrongValuesAreRefusedWithAReasonAndChangeNothing) {
    struct Case {
        const char* field;
        Value value;
        const char* reason;
    };
    const Case cases[] = {
        {"count", Value("seven"), "expected int"},
        {"count", Value(1.5f), "expected int"},
        {"flag", Value(1), "expected bool"},
        {"offset", Value::list({Value(1), Value(2)}), "expected vector3"},
        {"mood", Value("Sleepy"), "unknown Mood value"},
        {"recorder", Value(static_cast<platform::Object*>(&gadget->gameObject())), "has no Recorder"},
        {"spec", Value::record({{"Nope", Value(1)}}), "has no field 'Nope'"},
        {"items", Value::list({Value(3)}), "[0]"},
        {"pair", Value::list({Value(1), Value(2), Value(3)}), "expected at most 2 items, got 3"},
    };
    for (const Case& c : cases) {
        std::string err;
        const Value before = get(c.field);
        EXPECT_FALSE(set(c.field, c.value, err)) << c.field;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.field << ": " << err;
        EXPECT_EQ(get(c.field), before) << c.field;
    }
}

TEST_F(TypeRegistryTest, ReferenceFieldsTakeTheComponentOfAnObject) {
    platform::GameObject* other = recorderObject("Other");
    std::string err;
    ASSERT_TRUE(set("recorder", Value(static_cast<platform::Object*>(other)), err)) << err;
    EXPECT_EQ(gadget->recorder.get(), other->getComponent<Recorder>());
    ASSERT_TRUE(set("items", Value::list({Value(other), Value(other->getComponent<Recorder>())}), err)) << err;
    EXPECT_EQ(gadget->items[1].get(), other) << "a component stands for its object";
}

TEST_F(TypeRegistryTest, StaticFieldsNeedNoInstance) {
    const platform::FieldInfo* f = type->findField("totalChance");
    ASSERT_TRUE(f && f->isStatic);
    std::string err;
    ASSERT_TRUE(f->set(nullptr, Value(2), err));
    EXPECT_EQ(Gadget::totalChance, 2);
    EXPECT_EQ(f->get(nullptr), Value(2));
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
    call("Mix", {Value(3), Value(0.5f), Value(false), Value("hi")});
    EXPECT_EQ(gadget->lastCall, "3/0.500000/f/hi");
    gadget->count = 4;
    EXPECT_EQ(call("Describe", {}), Value("count 4"));
    EXPECT_EQ(type->findOp("Twice", 1)->call(nullptr, std::vector<Value>{Value(21)}), Value(42));
    EXPECT_EQ(type->findOp("SetPosition", 3), nullptr);
    EXPECT_TRUE(type->hasOp("SetPosition"));
}

TEST_F(TypeRegistryTest, BadArgumentsThrowAnArgumentErrorNamingThem) {
    const platform::OpInfo* mix = type->findOp("Mix", 4);
    try {
        mix->call(gadget, std::vector<Value>{Value(1), Value("x"), Value(true), Value("s")});
        FAIL() << "expected an ArgumentError";
    } catch (const platform::ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("argument 2"), std::string::npos) << e.what();
    }
    EXPECT_THROW(mix->call(gadget, std::vector<Value>{Value(1)}), platform::ArgumentError);
}

TEST_F(TypeRegistryTest, BaseTypeMembersAndHookMasksComeWithTheType) {
    const platform::FieldInfo* enabled = type->findField("enabled");
    ASSERT_TRUE(enabled) << "Component's own fields are inherited";
    std::string err;
    ASSERT_TRUE(enabled->set(gadget, Value(false), err));
    EXPECT_FALSE(gadget->enabled());
    EXPECT_EQ(type->hooks, 0) << "Gadget overrides no per-frame hook";
    EXPECT_EQ(platform::registry().find("Recorder")->hooks,
              platform::kHookUpdate | platform::kHookLateUpdate | platform::kHookFixedUpdate);
}

TEST_F(TypeRegistryTest, RegisteringANameTwiceIsAnError) {
    EXPECT_THROW(platform::registry().component<Gadget>("Gadget"), std::logic_error);
}

}  // namespace
}  // namespace coretest
