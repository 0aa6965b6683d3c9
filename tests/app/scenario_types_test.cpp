// Component and static types the scenario runner tests drive through scripts, and their
// registration. The test content in tests/app/data/content names them.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "progress/progress_types.h"
#include "tests/support/world_fixture.h"

namespace scenariotest {

namespace {

// Probe holds this record both as a single field and as vector elements, so a path can step from a
// record to its member, or through an index first and then to the member.
struct Gearing : platform::Record {
    static void describe(platform::RecordBuilder<Gearing>& t) {
        t.field("ratio", &Gearing::ratio)
            .field("gears", &Gearing::gears);
    }

    float ratio = 1;
    int gears = 1;
};

// Carries a field of every kind a path can walk through, and counts its frames.
class Probe : public platform::Component {
public:
    // The quoted names are what a path or a call looks up, and they tell case apart: "speed" is
    // the field while "Speed" is the operation that returns it. Renaming a string here breaks the
    // test content that uses it, even though the code still compiles.
    static void describe(platform::TypeBuilder<Probe>& t) {
        t.staticField("limit", &Probe::limit)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("text", &Probe::text)
            .field("offset", &Probe::offset)
            .field("size", &Probe::size)
            .field("tint", &Probe::tint)
            .field("turn", &Probe::turn)
            .field("numbers", &Probe::numbers)
            .field("points", &Probe::points)
            .field("gearing", &Probe::gearing)
            .field("stages", &Probe::stages)
            .field("buddy", &Probe::buddy)
            .field("partner", &Probe::partner)
            .field("asset", &Probe::asset)
            .field("updates", &Probe::updates)
            .field("elapsed", &Probe::elapsed)
            .op("Add", &Probe::Add)
            .op("Scale", &Probe::Scale)
            .op("Configure", &Probe::Configure)
            .op("Follow", &Probe::Follow)
            .op("Pair", &Probe::Pair)
            .op("Say", &Probe::Say)
            .op("Shout", &Probe::Shout)
            .op("Bump", &Probe::Bump)
            .op("Speed", &Probe::Speed)
            .op("Flag", &Probe::Flag)
            .op("Text", &Probe::Text)
            .op("Offset", &Probe::Offset)
            .op("Partner", &Probe::Partner)
            .op("Buddy", &Probe::Buddy)
            .op("Whisper", &Probe::Whisper);
    }

    // One value for all probes, which therefore survives the world of the test that changed it;
    // ensureTypes() puts it back to 7.
    static int limit;

    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string text;
    platform::Vec3 offset{0, 0, 0};
    platform::Vec2 size{0, 0};
    platform::Color tint{1, 1, 1, 1};
    platform::Quat turn = platform::Quat::identity();
    std::vector<int> numbers;
    std::vector<platform::Vec3> points;
    Gearing gearing;
    std::vector<Gearing> stages;
    platform::Ref<platform::GameObject> buddy;
    platform::Ref<Probe> partner;
    platform::Ref<platform::Object> asset;
    int updates = 0;
    float elapsed = 0;

    // Adds one to the count and the frame's deltaTime to the sum, so five frames of 0.02 s leave
    // updates at 5 and elapsed near 0.1. The time is narrowed to float before it is summed, so
    // elapsed needs a tolerance when compared.
    void update() override {
        ++updates;
        elapsed += static_cast<float>(world().clock().deltaTime);
    }

    // Changes the same total as Bump but answers nothing: from 0, Add(3) and then Bump(4) answers
    // 7.
    void Add(int n) { count += n; }
    // Multiplies in place, and speed starts at 0, so scaling has no visible effect until speed has
    // been set.
    void Scale(float factor) { speed *= factor; }
    // Takes one argument of each plain kind in a single call. It overwrites all four fields, so
    // count is replaced here, not added to as in Add.
    void Configure(int c, float s, bool f, const std::string& t) {
        count = c;
        speed = s;
        flag = f;
        text = t;
    }
    void Follow(platform::GameObject* o) { buddy = o; }
    void Pair(Probe* p) { partner = p; }
    // Say, Shout and Whisper pass the line on unchanged and differ only in log level: info, error
    // and debug.
    void Say(const std::string& line) { platform::log::info(line); }
    void Shout(const std::string& line) { platform::log::error(line); }

    // Operations that answer, for `expect call`.
    int Bump(int n) { return count += n; }
    float Speed() const { return speed; }
    bool Flag() const { return flag; }
    std::string Text() const { return text; }
    platform::Vec3 Offset() const { return offset; }
    // Unwraps the Ref to a plain pointer, so the answer is the object itself and not the reference
    // that Pair stored.
    Probe* Partner() const { return partner.get(); }
    platform::GameObject* Buddy() const { return buddy.get(); }
    void Whisper(const std::string& line) { platform::log::debug(line); }
};

// The same 7 is written in ensureTypes(); change both together, or the value before registration
// differs from the one tests start with.
int Probe::limit = 7;

// A UI text stand-in: the runner's `expect text` reads its "text".
class Label : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Label>& t) { t.field("text", &Label::text); }

    std::string text;
};

// A component without a text, ahead of a Label on the same object.
class Marker : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Marker>& t) { t.field("mark", &Marker::mark); }

    int mark = 0;
};

// Static state only, like the game's settings holders.
struct Tuning {
    // Everything is registered as static, so scripts reach these members through the type's name
    // and no instance is needed.
    static void describe(platform::TypeBuilder<Tuning>& t) {
        t.staticField("gravity", &Tuning::gravity)
            .staticField("lives", &Tuning::lives)
            .staticField("title", &Tuning::title)
            .staticField("laps", &Tuning::laps)
            .staticField("wind", &Tuning::wind)
            .staticOp("Reset", &Tuning::Reset)
            .staticOp("AddLives", &Tuning::AddLives)
            .staticOp("Lives", &Tuning::Lives);
    }

    static float gravity;
    static int lives;
    static std::string title;
    static std::vector<int> laps;
    static platform::Vec3 wind;

    // Serves both as a script operation and as the reset in ensureTypes(). It assigns whole
    // values, so laps goes back to exactly two entries however many a test had added.
    static void Reset() {
        gravity = 9.81f;
        lives = 3;
        title = "Crude";
        laps = {60, 55};
        wind = {1, 0, 0};
    }
    // No bounds are applied: from 3 lives, AddLives(-5) leaves -2.
    static void AddLives(int n) { lives += n; }
    static int Lives() { return lives; }
};

// These initial values repeat those in Reset(), and the two sets have to stay equal.
float Tuning::gravity = 9.81f;
int Tuning::lives = 3;
std::string Tuning::title = "Crude";
std::vector<int> Tuning::laps = {60, 55};
platform::Vec3 Tuning::wind = {1, 0, 0};

// An object outside any scene, as asset kinds hand out.
class Sheet : public platform::Object {};

}  // namespace

// May be called before every test: the module's types sit behind the beginModule check, while the
// resets after it run on each call. Core and progress types go in ahead of the test's own.
void ensureTypes() {
    platform::TypeRegistry& r = platform::registry();
    platform::registerCoreTypes(r);
    registerProgressTypes(r);
    if (r.beginModule("scenariotest")) {
        r.record<Gearing>("Gearing");
        r.component<Probe>("Probe");
        r.component<Label>("Label");
        r.component<Marker>("Marker");
        r.staticType<Tuning>("Tuning");
        r.objectType<Sheet>("Sheet");
    }
    // Tests change the static state; each starts from the same values.
    Tuning::Reset();
    // Tuning::Reset() covers only Tuning's state, so Probe's static needs its own line.
    Probe::limit = 7;
}

// Sheet lives in the unnamed namespace, so this function is how other test files get one. The
// caller owns the object, and no world is involved in making it.
std::unique_ptr<platform::Object> makeSheet() {
    return std::make_unique<Sheet>();
}

}  // namespace scenariotest
