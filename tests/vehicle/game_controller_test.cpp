// GameController: which camera-and-controls pair a panel hides and shows again, the delayed
// button returns and the scene's instance.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"
#include "vehicle/game_controller.h"

namespace {

using platform::GameObject;

// Builds a controller with six plain objects wired into its fields and reads their active flags
// back after its calls. The fixture keeps its own pointers to the same objects, so a test can
// clear a field of the controller and still look at the object behind it. The panel cases put the
// pairs in a state with set(), call HideCanvas() and then ShowCanvas(), and compare the outcome as
// text from pairs(). The remaining tests cover calls delayed by name, the static instance and
// fields left null.
class GameControllerTest : public testsupport::GameWorldFixture {
protected:
    GameControllerTest() {
        controller = world->createObject("GameController")->addComponent<GameController>();
        controller->driveCamera = driveCamera = world->createObject("DriveCamera");
        controller->driveCanvas = driveCanvas = world->createObject("DriveCanvas");
        controller->fly_camera = flyCamera = world->createObject("FlyCamera");
        controller->fly_canvas = flyCanvas = world->createObject("FlyCanvas");
        controller->land_button = landButton = world->createObject("LandButton");
        controller->flybutton = flyButton = world->createObject("FlyButton");
    }

    // "dcam dcanvas fcam fcanvas", each 1 when active.
    std::string pairs() const {
        auto bit = [](const GameObject* o) { return o->activeSelf() ? "1" : "0"; };
        return std::string(bit(driveCamera)) + bit(driveCanvas) + " " + bit(flyCamera) + bit(flyCanvas);
    }
    // Reads the format that pairs() writes: index 2 is the space, so the flags sit at 0, 1, 3 and
    // 4. "01 10" turns on the drive canvas and the flight camera and turns the other two off. The
    // string needs at least these five characters.
    void set(const char* state) {
        const bool on[4] = {state[0] == '1', state[1] == '1', state[3] == '1', state[4] == '1'};
        driveCamera->setActive(on[0]);
        driveCanvas->setActive(on[1]);
        flyCamera->setActive(on[2]);
        flyCanvas->setActive(on[3]);
    }

    GameController* controller = nullptr;
    GameObject* driveCamera = nullptr;
    GameObject* driveCanvas = nullptr;
    GameObject* flyCamera = nullptr;
    GameObject* flyCanvas = nullptr;
    GameObject* landButton = nullptr;
    GameObject* flyButton = nullptr;
};

// One situation per row, with its three states in the format of pairs(). before and shown are
// separate fields because showing can turn on more than hiding turned off.
struct PanelCase {
    const char* name;
    // Picks the pair that is switched: true for the flight pair, false for the drive pair. The
    // other pair must keep its state.
    bool isfly;
    const char* before;  // the pairs as the panel opens
    const char* hidden;  // after HideCanvas
    const char* shown;   // after ShowCanvas
};

class GameControllerPanelTest : public GameControllerTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(GameControllerPanelTest, APanelHidesThePairInUseAndShowsItAgain) {
    const PanelCase& c = GetParam();
    set(c.before);
    controller->isfly = c.isfly;
    controller->HideCanvas();
    EXPECT_EQ(pairs(), c.hidden);
    controller->ShowCanvas();
    EXPECT_EQ(pairs(), c.shown);
}

// In the Descending row isfly is false, so only the drive pair is touched: "01 10" becomes "00 10"
// with the flight camera left on. ShowCanvas() then turns on both drive objects, including the
// camera that was off before, which gives "11 10".
INSTANTIATE_TEST_SUITE_P(
    ByFlight, GameControllerPanelTest,
    testing::Values(PanelCase{"Driving", false, "11 00", "00 00", "11 00"},
                    PanelCase{"Flying", true, "00 11", "00 00", "00 11"},
                    // Landing started: the flight camera stays on through the descent, the
                    // driving controls are back, and isfly is already false.
                    PanelCase{"Descending", false, "01 10", "00 10", "11 10"}),
    [](const testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

TEST_F(GameControllerTest, TheButtonsComeBackByTheirDelayedCalls) {
    landButton->setActive(false);
    flyButton->setActive(false);
    // The delayed calls are found by method name, so these strings must match the controller's
    // methods. OffObjectButton is the one that brings the land button back, OnFlyButton the fly
    // button.
    controller->invoke("OffObjectButton", 3);
    controller->invoke("OnFlyButton", 3);
    // The two waits bracket the 3 s delay: nothing may happen by 2.9 s, and both buttons must be
    // back by 3.1 s.
    seconds(2.9);
    EXPECT_FALSE(landButton->activeSelf());
    EXPECT_FALSE(flyButton->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(landButton->activeSelf());
    EXPECT_TRUE(flyButton->activeSelf());
}

TEST_F(GameControllerTest, TheNewestControllerIsTheInstanceFromItsCreation) {
    EXPECT_EQ(GameController::instance.get(), controller);
    GameObject* holder = world->createObject("Second");
    // A component added to an inactive object does not register itself yet, so the first
    // controller stays the instance. Activating the holder registers the second one in its place.
    holder->setActive(false);
    auto* second = holder->addComponent<GameController>();
    EXPECT_EQ(GameController::instance.get(), controller) << "not created while inactive";
    holder->setActive(true);
    EXPECT_EQ(GameController::instance.get(), second);
}

TEST_F(GameControllerTest, AMissingPairMemberIsNamedAndTheRestStillSwitches) {
    testsupport::LogCapture errors;
    // Only the controller's fields are cleared. isfly keeps its default, under which HideCanvas()
    // works on the drive pair, so the missing canvas is met while the camera beside it must still
    // go off.
    controller->driveCanvas = nullptr;
    controller->land_button = nullptr;
    controller->HideCanvas();
    EXPECT_FALSE(driveCamera->activeSelf());
    controller->OffObjectButton();
    EXPECT_TRUE(errors.hasLine({"GameController", "driveCanvas"})) << errors.text();
    EXPECT_TRUE(errors.hasLine({"GameController", "land_button"})) << errors.text();
}

}  // namespace
