// SecondaryCamera: the intro hides the main canvas's first child for 6 s of scaled time.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "tests/support/game_world_fixture.h"
#include "vehicle/secondary_camera.h"

namespace {

using platform::GameObject;

// Runs the intro component on an object of its own and watches the canvas children and that
// object. By the end of the first frame the component has set the time scale to 1 and hidden the
// first child of the object tagged MainCanvas; after its wait it shows the child again and
// deactivates its own object. The time scale is global state, so the second test sets it back to 1
// at its end.
class SecondaryCameraTest : public testsupport::GameWorldFixture {};

TEST_F(SecondaryCameraTest, TheFirstCanvasChildIsHiddenForSixSecondsThenTheIntroEnds) {
    GameObject* canvas = world->createObject("Canvas");
    canvas->setTag("MainCanvas");
    GameObject* hud = world->createObject("Hud");
    hud->transform().setParent(&canvas->transform());
    GameObject* other = world->createObject("Other");
    other->transform().setParent(&canvas->transform());
    // Starts from stopped time. The wait counts scaled time, so it could never end if the
    // component did not set the scale to 1 itself.
    platform::Time::setTimeScale(0);

    GameObject* intro = world->createObject("IntroCam");
    intro->addComponent<SecondaryCamera>();
    frame();
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(other->activeSelf()) << "only the first child";

    seconds(5.9);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(intro->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(intro->activeSelf());
}

TEST_F(SecondaryCameraTest, ScaledTimeGovernsTheWaitAndAMissingCanvasIsNoCrash) {
    GameObject* intro = world->createObject("IntroCam");
    intro->addComponent<SecondaryCamera>();
    frame();
    // Set after the first frame because the component sets the scale to 1 as it starts and would
    // overwrite an earlier value.
    platform::Time::setTimeScale(0.5f);
    seconds(6);
    EXPECT_TRUE(intro->activeSelf()) << "6 s of scaled time take 12 s at half speed";
    // The total is now 12.1 s, which at half speed is 6.05 s of scaled time, just past the 6 s
    // wait.
    seconds(6.1);
    EXPECT_FALSE(intro->activeSelf());
    platform::Time::setTimeScale(1);
}

}  // namespace
