#pragma once
// Shared by the tween and path tests: type registration once, the world fixture, a parking
// trigger stand-in for path event bindings, and tolerant vector comparison.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/packages/path/path_types.h"
#include "platform/packages/tween/tween_types.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"
#include "tests/support/world_fixture.h"

namespace packagetest {

using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

// Stands in for the game's parking trigger: notes each call with where `watch` stood then.
class TriggerParkingProbe : public platform::Component {
public:
    static void describe(platform::TypeBuilder<TriggerParkingProbe>& t) {
        t.field("watch", &TriggerParkingProbe::watch)
            .op("Pause", &TriggerParkingProbe::Pause)
            .op("FinishSecurityScan", &TriggerParkingProbe::FinishSecurityScan)
            .op("Arrive", &TriggerParkingProbe::Arrive);
    }

    struct Call {
        std::string what;
        Vec3 where;
    };
    platform::Ref<Transform> watch;
    std::vector<Call> calls;

    void Pause(float seconds) { note("Pause(" + number(seconds) + ")"); }
    void FinishSecurityScan() { note("FinishSecurityScan"); }
    void Arrive(int point) { note("Arrive(" + std::to_string(point) + ")"); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.what);
        return out;
    }

private:
    static std::string number(float f) {
        std::ostringstream s;
        s << f;
        return s.str();
    }
    void note(std::string what) { calls.push_back({std::move(what), watch ? watch->position() : Vec3{}}); }
};

inline void ensurePackageTestTypes() {
    platform::TypeRegistry& r = platform::registry();
    platform::registerCoreTypes(r);
    platform::registerTweenTypes(r);
    platform::registerPathTypes(r);
    if (r.beginModule("packagestest")) r.component<TriggerParkingProbe>("TestTriggerParking");
}

using testsupport::LogCapture;

inline ::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    return testsupport::near(actual, expected, tolerance);
}

// Frames of an eighth of a second unless a test says otherwise.
class PackageTest : public testsupport::WorldFixture {
protected:
    PackageTest() { frameTime = 0.125; }
    void SetUp() override { ensurePackageTestTypes(); }

    LogCapture errors;
};

}  // namespace packagetest
