// CamWayPointController: the cinematic camera walks from waypoint to waypoint and is switched
// off at the last one.

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_agent.h"
#include "tests/support/game_world_fixture.h"
#include "vehicle/cam_way_point_controller.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// Physics is not relied on for contacts: the tests hand a collider straight to onTriggerEnter. The
// camera is tagged and the next point placed in the constructor, before a waypoint exists to look
// for them.
class CamWayPointTest : public testsupport::GameWorldFixture {
protected:
    CamWayPointTest() {
        cam = world->createObject("Cinematic");
        cam->setTag("CinematicCam");
        agent = cam->addComponent<platform::NavAgent>();
        camCollider = cam->addComponent<platform::SphereCollider>();
        next = world->createObject("Next");
        next->transform().setPosition({20, 0, 7});
    }
    // Both fields are filled before the first frame runs, so the waypoint starts with its
    // destination and its last flag known.
    CamWayPointController* waypoint(bool last) {
        auto* w = world->createObject("Waypoint")->addComponent<CamWayPointController>();
        w->nextDestinationPoint = next;
        w->isLastDestination = last;
        return w;
    }
    GameObject* cam = nullptr;
    platform::NavAgent* agent = nullptr;
    platform::Collider* camCollider = nullptr;
    GameObject* next = nullptr;
};

TEST_F(CamWayPointTest, TheCinematicCameraIsSentToTheNextPoint) {
    CamWayPointController* w = waypoint(false);
    // The waypoint has found the camera by its tag once this frame is over; without the frame the
    // trigger below would come before that lookup.
    frame();
    EXPECT_EQ(w->cinematicCam.get(), cam);
    w->onTriggerEnter(*camCollider);
    EXPECT_EQ(agent->destination, (Vec3{20, 0, 7}));
    EXPECT_TRUE(cam->activeSelf());
}

TEST_F(CamWayPointTest, TheLastPointSwitchesTheCameraOff) {
    CamWayPointController* w = waypoint(true);
    frame();
    w->onTriggerEnter(*camCollider);
    EXPECT_FALSE(cam->activeSelf());
}

TEST_F(CamWayPointTest, OtherObjectsAreIgnored) {
    // A last waypoint is used on purpose: had it accepted the truck, the camera would have been
    // switched off and the check would show it.
    CamWayPointController* w = waypoint(true);
    frame();
    GameObject* truck = world->createObject("Truck");
    truck->setTag("Player");
    w->onTriggerEnter(*truck->addComponent<platform::BoxCollider>());
    EXPECT_TRUE(cam->activeSelf());

    // The tag goes before the second waypoint is made, since the first has already stored its
    // reference to the camera.
    cam->setTag("Untagged");
    CamWayPointController* lonely = waypoint(false);
    frame();
    EXPECT_EQ(lonely->cinematicCam.get(), nullptr);
    lonely->onTriggerEnter(*camCollider);  // no tagged camera in the scene: nothing to send
    EXPECT_TRUE(cam->activeSelf());
}

}  // namespace
