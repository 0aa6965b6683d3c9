/*
 * Builds a small object tree with an Animator on top and records what its animation events reach.
 * A test calls rig with a controller file, sets parameters or plays a state, and moves time with
 * frames or evaluate. Events call the operations that the receivers registered, and each of these
 * adds an entry to the one list behind heard(). That list lasts as long as the process, so the
 * fixture clears it before each test, and it registers the component types before a rig can add
 * them.
 */
#pragma once
// Shared by the animation tests: receivers for animation events, the world fixture, the test
// content folder, and a rig: a "Gate" object with a child "Bar" and a grandchild "Light".

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/animation/controller_file.h"
#include "platform/core/callback_list.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/scene/content_files.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"
#include "tests/support/world_fixture.h"

namespace animtest {

using platform::Animator;
using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

// What the event receivers heard, as "Type.Op[:arg]", in order.
inline std::vector<std::string>& heard() {
    // A static local of an inline function is one object for the whole program, so receivers and
    // tests in different source files share this list.
    static std::vector<std::string> h;
    return h;
}

class EventLog : public platform::Component {
public:
    static void describe(platform::TypeBuilder<EventLog>& t) {
        t.op("Ping", &EventLog::Ping)
            .op("Count", &EventLog::Count)
            .op("Amount", &EventLog::Amount)
            .op("Say", &EventLog::Say);
    }

    void Ping() { heard().push_back("EventLog.Ping"); }
    void Count(int n) { heard().push_back("EventLog.Count:" + std::to_string(n)); }
    void Amount(float f) {
        // A stream writes 1.5 as "1.5", where std::to_string would give "1.500000"; the tests
        // compare the short form.
        std::ostringstream s;
        s << "EventLog.Amount:" << f;
        heard().push_back(s.str());
    }
    void Say(std::string text) { heard().push_back("EventLog.Say:" + text); }
};

// A second receiver: only some of the operations.
class Echo : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Echo>& t) { t.op("Ping", &Echo::Ping); }

    void Ping() { heard().push_back("Echo.Ping"); }
};

// Has a field but no operations, so it serves as a component that an animation event has to pass
// over.
class Switch : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Switch>& t) {
        t.field("onPress", &Switch::onPress);
    }

    platform::CallbackList onPress;
};

// Sets a parameter in update() and notes the animator's state in lateUpdate().
class Driver : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Driver>& t) {
        t.field("animator", &Driver::animator);
    }

    platform::Ref<Animator> animator;
    std::string parameter;
    std::string stateSeenLate;
    void update() override {
        // An unset reference gives null, and the driver then does nothing.
        if (Animator* a = animator.get()) a->SetBool(parameter, true);
    }
    void lateUpdate() override {
        if (Animator* a = animator.get()) stateSeenLate = a->currentStateName();
    }
};

inline void ensureAnimationTestTypes() {
    platform::TypeRegistry& r = platform::registry();
    platform::registerCoreTypes(r);
    platform::registerAnimationTypes(r);
    // False when the module has been registered before. Every test's set-up comes through here, so
    // the components below are registered once per process.
    if (!r.beginModule("animationtest")) return;
    r.component<EventLog>("TestEventLog");
    r.component<Echo>("TestEcho");
    r.component<Switch>("TestSwitch");
    r.component<Driver>("TestDriver");
}

using testsupport::LogCapture;

using testsupport::near;


class AnimationTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        ensureAnimationTestTypes();
        heard().clear();
        files = std::make_unique<platform::ContentFiles>(CC_TEST_DATA_DIR);
    }

    // Gate (EventLog, Animator) / Bar / Light, with the controller of `file`.
    Animator* rig(const std::string& file) {
        // Each call builds a new tree and points gate, bar and light at it. An earlier tree stays
        // in the world, so a test that still needs it has to keep its own pointer.
        gate = world->createObject("Gate");
        GameObject* barObject = world->createDetached("Bar", &gate->transform());
        GameObject* lightObject = world->createDetached("Light", &barObject->transform());
        bar = &barObject->transform();
        light = lightObject;
        gate->addComponent<EventLog>();
        Animator* a = gate->addComponent<Animator>();
        a->controller = platform::loadAnimatorController(*files, file);
        return a;
    }
    static int countHeard(const std::string& entry) {
        int n = 0;
        for (const auto& h : heard()) n += h == entry;
        return n;
    }

    LogCapture errors;
    std::unique_ptr<platform::ContentFiles> files;
    // Null until rig has run. The world owns the objects, so these pointers are not to be used
    // after their object is destroyed.
    GameObject* gate = nullptr;
    Transform* bar = nullptr;
    GameObject* light = nullptr;
};

}  // namespace animtest
