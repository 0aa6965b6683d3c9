// The on-screen driving controls: every scheme, the keyboard and a gamepad reach the vehicle.

#include <gtest/gtest.h>

#include <functional>

#include "drive_test_support.h"
#include "platform/packages/drive/mobile_controls.h"

namespace drivetest {
namespace {

using platform::InputSource;
using platform::Key;
using platform::MobileControls;

// Sends key, gamepad, accelerometer and on-screen events into the fixture's input objects, runs a
// frame or two and reads the inputs that arrive at a truck. The parameterised cases share one
// body, which then lets the truck drive to show that the steering takes effect. The other tests
// cover cycling through the schemes, the hooks that store and supply the chosen one, and which
// on-screen group shows. Those hooks are static, so they outlast a fixture and are reset after
// each test.
class MobileControlsTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        flatGround();
        vehicle = truck();
        controls = world->createObject("DriveCanvas")->addComponent<MobileControls>();
        // Starting is when a stored scheme is read, so the controls get a frame to start before a
        // test picks a scheme.
        frames(1);
    }
    void TearDown() override {
        // Some tests store lambdas that capture their locals by reference; those locals are gone
        // by now, so the hooks must not be called again.
        MobileControls::setSchemeStore(nullptr);
        MobileControls::setSchemeSource(nullptr);
        DriveTest::TearDown();
    }
    VehicleController* vehicle = nullptr;
    MobileControls* controls = nullptr;
};

struct SchemeCase {
    const char* name;
    int scheme;
    std::function<void(platform::Input&, platform::VirtualInput&)> act;
    float steer, throttle, brake;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the struct's bytes.
void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.name; }

class SchemeTest : public MobileControlsTest, public testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeTest, SteersAndDrivesTheVehicle) {
    const SchemeCase& c = GetParam();
    controls->SetControlScheme(c.scheme);
    // The events are sent once and never released, so they still hold during the three seconds of
    // driving below.
    c.act(*input, *virtualInput);
    frames(1);
    EXPECT_NEAR(vehicle->steerInput, c.steer, 1e-4f);
    EXPECT_NEAR(vehicle->throttleInput, c.throttle, 1e-4f);
    EXPECT_NEAR(vehicle->brakeInput, c.brake, 1e-4f);
    // And it drives: the truck turns the way the input says.
    seconds(3);
    // Multiplying by the steer lets one check serve both directions: a heading of -20 with a steer
    // of -0.6 gives 12, above 5. With no steer the product would be 0, so those cases skip it.
    if (c.steer != 0) {
        EXPECT_GT(heading(vehicle->transform()) * c.steer, 5.0f);
    }
}

const SchemeCase kSchemes[] = {
    {"ArrowButtons", 0,
     [](auto&, auto& js) {
         js.pressButton(InputSource::OnScreen, "Right");
         js.pressButton(InputSource::OnScreen, "Throttle");
     },
     1, 1, 0},
    {"SteeringWheel", 1,
     [](auto&, auto& js) {
         js.setAxis(InputSource::OnScreen, "Horizontal", -0.6f);
         js.pressButton(InputSource::OnScreen, "Throttle");
     },
     -0.6f, 1, 0},
    {"Tilt", 2,
     [](auto& in, auto& js) {
         in.setAcceleration({0.35f, -0.94f, 0});
         js.pressButton(InputSource::OnScreen, "Throttle");
     },
     0.75f, 1, 0},  // (0.35 - 0.05 dead zone) * 2.5
    {"Joystick", 3,
     [](auto&, auto& js) {
         js.setAxis(InputSource::OnScreen, "Horizontal", 0.7f);
         js.setAxis(InputSource::OnScreen, "Vertical", 0.8f);
     },
     0.7f, 0.8f, 0},
    {"KeyboardBesideTilt", 2,
     [](auto& in, auto&) {
         // Keys still count in the tilt scheme: A gives full left and the up arrow full throttle,
         // with no tilt set.
         in.keyEvent(Key::A, true);
         in.keyEvent(Key::Up, true);
     },
     -1, 1, 0},
    {"KeyboardBrake", 0, [](auto& in, auto&) { in.keyEvent(Key::S, true); }, 0, 0, 1},
    {"Gamepad", 1,
     [](auto& in, auto&) {
         in.setGamepadConnected(true);
         // Stick and trigger are expected to arrive unchanged, without the dead zone and gain that
         // tilt has.
         in.gamepadAxisEvent(platform::GamepadAxis::LeftX, 0.8f);
         in.gamepadAxisEvent(platform::GamepadAxis::TriggerRight, 0.5f);
     },
     0.8f, 0.5f, 0},
    {"TiltOnlyInItsScheme", 0, [](auto& in, auto&) { in.setAcceleration({0.5f, -0.8f, 0}); }, 0, 0, 0},
    {"ArrowsOnlyInTheirScheme", 3, [](auto&, auto& js) { js.pressButton(InputSource::OnScreen, "Left"); }, 0, 0, 0},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Controls, SchemeTest, testing::ValuesIn(kSchemes),
                         [](const testing::TestParamInfo<SchemeCase>& info) { return std::string(info.param.name); });

TEST_F(MobileControlsTest, HandbrakeAndNitroKeys) {
    for (Key nitroKey : {Key::LeftShift, Key::N}) {
        input->keyEvent(Key::Space, true);
        input->keyEvent(nitroKey, true);
        frames(2);
        EXPECT_EQ(vehicle->handbrakeInput, 1.0f);
        EXPECT_TRUE(vehicle->nitroInput) << platform::keyName(nitroKey);
        input->keyEvent(Key::Space, false);
        // Each nitro key is released before the next is tried, so the first cannot keep the boost
        // on for the second.
        input->keyEvent(nitroKey, false);
        frames(2);
        EXPECT_EQ(vehicle->handbrakeInput, 0.0f);
        EXPECT_FALSE(vehicle->nitroInput) << platform::keyName(nitroKey);
    }
}

TEST_F(MobileControlsTest, SwitchControlsCyclesAndWritesThroughTheHook) {
    std::vector<int> stored;
    MobileControls::setSchemeStore([&](int s) { stored.push_back(s); });
    controls->SetControlScheme(0);
    for (int k = 0; k < 4; ++k) controls->SwitchControls();
    // Four switches from 0 store 1, 2, 0, 1: the cycle leaves out scheme 3, and the explicit set
    // to 0 stores nothing.
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(controls->controlScheme, 1);
    controls->SetControlScheme(3);
    // From 3, outside the cycle, switching goes to 0, where a plain (3 + 1) % 3 would give 1.
    controls->SwitchControls();
    EXPECT_EQ(controls->controlScheme, 0);
}

TEST_F(MobileControlsTest, SetControlSchemeIgnoresValuesOutOfRange) {
    std::vector<int> stored;
    MobileControls::setSchemeStore([&](int s) { stored.push_back(s); });
    // Only 3 is in range; the values after it are refused and leave the scheme at 3.
    for (int s : {3, -1, 4, 99}) controls->SetControlScheme(s);
    EXPECT_EQ(controls->controlScheme, 3);
    EXPECT_TRUE(stored.empty()) << "the settings store it themselves";
}

TEST_F(MobileControlsTest, StartReadsTheStoredScheme) {
    MobileControls::setSchemeSource([] { return 2; });
    // The fixture's own controls have already started, so a second component is needed to see the
    // source being read.
    auto* fresh = world->createObject("OtherCanvas")->addComponent<MobileControls>();
    frames(1);
    EXPECT_EQ(fresh->controlScheme, 2);
    MobileControls::setSchemeSource([] { return 9; });
    auto* odd = world->createObject("OddCanvas")->addComponent<MobileControls>();
    frames(1);
    EXPECT_EQ(odd->controlScheme, 0) << "a stored value out of range is not taken";
}

TEST_F(MobileControlsTest, OnlyTheChosenSchemesControlsShow) {
    // Arrows, wheel, (tilt has none), joystick.
    std::vector<platform::GameObject*> groups;
    for (const char* name : {"Arrows", "Wheel", "Joystick"}) {
        groups.push_back(world->createObject(name));
        groups.back()->transform().setParent(&controls->gameObject().transform());
    }
    // The list is indexed by scheme: the null at 2 keeps the joystick's group at 3.
    controls->schemeControls = {groups[0], groups[1], nullptr, groups[2]};
    auto shown = [&] {
        std::string s;
        for (platform::GameObject* g : groups) s += g->activeSelf() ? '1' : '0';
        return s;
    };
    MobileControls::setSchemeSource([] { return 3; });
    // The controls started in the fixture, before these groups existed, so start is called again
    // to apply the stored scheme to them.
    controls->start();
    EXPECT_EQ(shown(), "001") << "the stored scheme's controls when the controls start";
    controls->SetControlScheme(1);
    EXPECT_EQ(shown(), "010");
    controls->SetControlScheme(2);
    EXPECT_EQ(shown(), "000") << "tilting needs no on-screen steering";
    controls->SetControlScheme(7);
    EXPECT_EQ(shown(), "000") << "an unknown scheme changes nothing";
    // The refused 7 left scheme 2 in place, so this switch wraps round to 0 and the arrows.
    controls->SwitchControls();
    EXPECT_EQ(shown(), "100");
}

TEST_F(MobileControlsTest, HiddenControlsLetGoOfThePedals) {
    input->keyEvent(Key::W, true);
    frames(1);
    ASSERT_EQ(vehicle->throttleInput, 1.0f);
    controls->gameObject().setActive(false);
    // No frame runs after hiding, so the deactivation itself must release the pedal, even with W
    // still down.
    EXPECT_EQ(vehicle->throttleInput, 0.0f);
}

}  // namespace
}  // namespace drivetest
