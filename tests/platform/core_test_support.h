#pragma once
// Shared by the engine core tests: a lifecycle recorder component, the world fixture with the
// one-time registration of the test types.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "tests/support/log_capture.h"
#include "tests/support/world_fixture.h"

namespace coretest {

// Every hook a Recorder sees, as "label.hook", in call order.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Recorder>& t);

    std::string label = "?";
    int counter = 0;
    platform::Ref<platform::GameObject> buddy;
    bool noteSteps = false;  // physics steps are noted only when asked for

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override {
        if (noteSteps) note("fixedUpdate");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void Bump() { ++counter; note("Bump"); }
    void note(const std::string& hook) { journal().push_back(label + "." + hook); }
};

// Registers the core and test types once per test program.
void ensureCoreTestTypes();

using testsupport::LogCapture;

// A world per test (frames at 60 per second) with the test types registered and the journal
// empty.
class WorldTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        ensureCoreTestTypes();
        journal().clear();
    }
    platform::GameObject* recorderObject(const std::string& name, platform::GameObject* parent = nullptr,
                                         bool detached = false) {
        platform::GameObject* o =
            detached || parent ? world->createDetached(name, parent ? &parent->transform() : nullptr)
                               : world->createObject(name);
        o->addComponent<Recorder>()->label = name;
        return o;
    }
    // The journal entries for one hook, in order.
    static std::vector<std::string> only(const std::string& hook) {
        std::vector<std::string> out;
        for (const auto& e : journal())
            if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0 &&
                e[e.size() - hook.size() - 1] == '.')
                out.push_back(e);
        return out;
    }
};

}  // namespace coretest
