#pragma once
// Shared by the scene module tests: test component types registered once, the world fixture
// with a scene manager on the test content folder, a hook journal and the logged errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/world_fixture.h"

namespace scenetest {

using platform::CallbackList;
using platform::Color;
using platform::GameObject;
using platform::Quat;
using platform::Ref;
using platform::Transform;
using platform::Value;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// Every hook a Probe sees, as "label.hook", in call order.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

CC_ENUM(Mood, Calm, Angry, Sleepy)

struct Cargo : platform::Record {
    static void describe(platform::RecordBuilder<Cargo>& t) {
        t.field("label", &Cargo::label)
            .field("crates", &Cargo::crates)
            .field("weight", &Cargo::weight)
            .field("owner", &Cargo::owner);
    }

    std::string label;
    int crates = 0;
    float weight = 0;
    Ref<GameObject> owner;
};

class Marker : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Marker>& t) { t.field("mark", &Marker::mark); }

    int mark = 0;
};

// A component with a field of every kind scene data can set, and operations for bindings.
class Probe : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label)
            .field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("v2", &Probe::v2)
            .field("v3", &Probe::v3)
            .field("v4", &Probe::v4)
            .field("turn", &Probe::turn)
            .field("tint", &Probe::tint)
            .field("mood", &Probe::mood)
            .field("numbers", &Probe::numbers)
            .field("words", &Probe::words)
            .field("points", &Probe::points)
            .field("cargo", &Probe::cargo)
            .field("manifest", &Probe::manifest)
            .field("target", &Probe::target)
            .field("anchor", &Probe::anchor)
            .field("peer", &Probe::peer)
            .field("marker", &Probe::marker)
            .field("group", &Probe::group)
            .field("onPress", &Probe::onPress)
            .field("anything", &Probe::anything)
            .field("loadOnUpdate", &Probe::loadOnUpdate)
            .op("Ping", &Probe::Ping)
            .op("SetCount", &Probe::SetCount)
            .op("SetSpeed", &Probe::SetSpeed)
            .op("Rename", &Probe::Rename)
            .op("SetMood", &Probe::SetMood)
            .op("Adopt", &Probe::Adopt);
    }

    std::string label = "?";
    bool flag = false;
    int count = 0;
    float speed = 0;
    Vec2 v2{};
    Vec3 v3{};
    Vec4 v4{};
    Quat turn = Quat::identity();
    Color tint{};
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<Vec3> points;
    Cargo cargo;
    std::vector<Cargo> manifest;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Probe> peer;
    Ref<Marker> marker;
    std::vector<Ref<GameObject>> group;
    CallbackList onPress;
    Value anything;
    // A scene to ask for from the next update (scene changes requested inside a frame).
    std::string loadOnUpdate;

    int pings = 0;
    Ref<GameObject> adopted;
    bool adoptCalled = false;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (!loadOnUpdate.empty()) {
            const std::string scene = std::exchange(loadOnUpdate, "");
            platform::SceneManager::current()->loadScene(scene);
            note("requested");
        }
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void Ping() { ++pings; }
    void SetCount(int n) { count = n; }
    void SetSpeed(float s) { speed = s; }
    void Rename(std::string s) { label = std::move(s); }
    void SetMood(Mood m) { mood = m; }
    void Adopt(GameObject* o) {
        adoptCalled = true;
        adopted = o;
    }

    void note(const std::string& hook) { journal().push_back(label + "." + hook); }
};

inline void ensureSceneTestTypes() {
    platform::TypeRegistry& r = platform::registry();
    platform::registerCoreTypes(r);
    if (!r.beginModule("scenetest")) return;
    r.enumType<Mood>("TestMood");
    r.record<Cargo>("TestCargo");
    r.component<Marker>("TestMarker");
    r.component<Probe>("TestProbe");
}

// A world with a scene manager reading tests/platform/data (its build.json lists the scenes).
class SceneTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        ensureSceneTestTypes();
        journal().clear();
        scenes = std::make_unique<platform::SceneManager>(*world, CC_TEST_DATA_DIR);
        scenes->loadBuildList();
    }

    GameObject* object(const std::string& path) const { return world->find(path); }
    Probe* probe(const std::string& path) const {
        GameObject* o = world->find(path);
        return o ? o->getComponent<Probe>() : nullptr;
    }
    // The message of the SceneError that loadNow(scene) throws; empty if it throws none.
    std::string loadError(const std::string& scene) {
        try {
            scenes->loadNow(scene);
        } catch (const platform::SceneError& e) {
            return e.what();
        }
        return {};
    }
    static size_t countOf(const std::string& entry) {
        return static_cast<size_t>(std::count(journal().begin(), journal().end(), entry));
    }
    // Position of an entry in the journal, or -1.
    static long indexOf(const std::string& entry) {
        auto it = std::find(journal().begin(), journal().end(), entry);
        return it == journal().end() ? -1 : static_cast<long>(it - journal().begin());
    }

    testsupport::LogCapture errors;
    // A subsystem of the world: it goes before the world does.
    std::unique_ptr<platform::SceneManager> scenes;
};

}  // namespace scenetest
