// Move: the garage path camera heads for the temporary aim point, switches to the selected
// vehicle after startTragetChange, walks the path, and ends aiming at the vehicle.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/quat.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/look_at_constraint.h"
#include "tests/support/game_world_fixture.h"
#include "vehicle/move.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

// Follows a garage camera through its run and checks where it stands, what its path arrays hold
// and when the look-at constraint is on. camera() builds the scene around an inactive camera and
// fills the Move fields; the test then sets speed and accuracy and activates the object, which
// starts the run. Activation puts the dummy into element 0 of points and orients, and after
// startTragetChange the current object takes that place, so the first path entry passed to
// camera() is just a placeholder.
class MoveTest : public testsupport::GameWorldFixture {
protected:
    GameObject* at(const char* name, Vec3 pos, float yaw = 0) {
        GameObject* o = world->createObject(name);
        o->transform().setPosition(pos);
        o->transform().setRotation(Quat::euler(0, yaw, 0));
        return o;
    }
    // A camera whose Move is filled like the garage does before enabling it.
    Move* camera(std::vector<GameObject*> path) {
        cam = world->createObject("GarageCam");
        // Stays inactive until the test activates it, so the component starts with all the fields
        // below already filled.
        cam->setActive(false);
        look = world->createObject("CameraLook");
        constraint = look->addComponent<platform::LookAtConstraint>();
        dummy = at("Dummy", {0, 0, 10}, 180);
        vehicle = at("VehicleFocus", {10, 0, 0}, 90);
        truck = at("Truck", {12, 0, 0});
        Move* m = cam->addComponent<Move>();
        // The same object serves as position and as orientation, so the two arrays have equal
        // length and indexp and indexo can be expected to end alike.
        for (GameObject* p : path) {
            m->points.push_back(p);
            m->orients.push_back(p);
        }
        m->DummyTarget = dummy;
        m->currentObject = vehicle;
        m->cameraLook = look;
        m->constraintObject = truck;
        return m;
    }
    GameObject* cam = nullptr;
    GameObject* look = nullptr;
    GameObject* dummy = nullptr;
    GameObject* vehicle = nullptr;
    GameObject* truck = nullptr;
    platform::LookAtConstraint* constraint = nullptr;
};

TEST_F(MoveTest, WithOneElementArraysItGoesToTheDummyThenToTheVehicleAndStays) {
    Move* m = camera({at("Placeholder", {50, 50, 50})});
    // Speed acts as a share of the gap: 1 lands on the aim in one step, while 0.5 nears it over
    // several, which leaves time to see the camera on its way.
    m->speed = 0.5f;
    m->accuracy = 0.01f;
    cam->setActive(true);
    EXPECT_EQ(m->points[0].get(), dummy);
    EXPECT_EQ(m->orients[0].get(), dummy);
    // 0.08 s is still short of the switch at 0.1 s, and 0.05 s more makes 0.13 s, just past it.
    // The dummy lies along z and the vehicle along x, so a large z with x near 0 tells which one
    // the camera is heading for.
    seconds(0.08);
    EXPECT_GT(cam->transform().position().z, 5) << "heading for the dummy first";
    EXPECT_LT(cam->transform().position().x, 0.01f);

    seconds(0.05);  // past startTragetChange (0.1 s)
    EXPECT_EQ(m->points[0].get(), vehicle);
    // The constraint looks at constraintObject, the truck, while the camera itself moves to
    // currentObject, the vehicle focus.
    ASSERT_EQ(constraint->sourceCount(), 1);
    EXPECT_EQ(constraint->GetSource(0).sourceTransform.get(), &truck->transform());
    EXPECT_EQ(constraint->GetSource(0).weight, 1);
    EXPECT_TRUE(constraint->enabled());
    seconds(0.25);
    EXPECT_FALSE(constraint->enabled()) << "the camera's own rotation takes over 0.2 s later";

    seconds(3);
    EXPECT_LT(Vec3::distance(cam->transform().position(), {10, 0, 0}), 1e-3f);
    EXPECT_LT(Quat::angle(cam->transform().rotation(), Quat::euler(0, 90, 0)), 0.1f);
    // With a single element there is no next index to move to, so both indices stay at 0 while the
    // object in that element changes.
    EXPECT_EQ(m->indexp, 0);
    EXPECT_EQ(m->indexo, 0);
}

TEST_F(MoveTest, ItWalksThePathPointsInOrderThenAimsAtElementZeroForGood) {
    GameObject* a = at("A", {0, 5, 0}, 45);
    GameObject* b = at("B", {5, 5, 5}, 135);
    Move* m = camera({at("Placeholder", {50, 50, 50}), a, b});
    m->speed = 1;  // lands on each aim in one step
    m->accuracy = 0.01f;
    // Long enough for the whole path to be walked before the switch, so the camera returns to
    // element 0 while that is still the dummy.
    m->startTragetChange = 1;
    cam->setActive(true);

    std::vector<Vec3> visited;  // from where it starts, the origin
    // 90 frames are 1.5 s at 60 frames per second, which goes past the switch at 1 s. Frames
    // without movement add nothing, so the list holds stops and not frames.
    for (int k = 0; k < 90; ++k) {
        frame();
        const Vec3 p = cam->transform().position();
        if (visited.empty() || Vec3::distance(visited.back(), p) > 1e-3f) visited.push_back(p);
    }
    // The start, the dummy in element 0, A, B, the dummy again once the last point is passed, then
    // the vehicle after the switch. The placeholder's (50, 50, 50) must not appear, since element
    // 0 is replaced on activation.
    const std::vector<Vec3> expected = {{0, 0, 0}, {0, 0, 10}, {0, 5, 0}, {5, 5, 5}, {0, 0, 10}, {10, 0, 0}};
    ASSERT_EQ(visited.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_LT(Vec3::distance(visited[k], expected[k]), 1e-3f) << "stop " << k;
    EXPECT_EQ(m->indexp, 2) << "the last index stays once the path is done";
    EXPECT_EQ(m->indexo, 2);
    EXPECT_LT(Quat::angle(cam->transform().rotation(), Quat::euler(0, 90, 0)), 0.1f);
}

TEST_F(MoveTest, MissingReferencesAreNoCrash) {
    cam = world->createObject("BareCam");
    cam->setActive(false);
    Move* m = cam->addComponent<Move>();
    cam->setActive(true);
    seconds(0.5);
    EXPECT_EQ(cam->transform().position(), Vec3::zero());

    // camera() points cam at a newly created object, so the lines below activate and measure this
    // second camera and no longer the bare one.
    Move* half = camera({at("Placeholder", {1, 1, 1})});
    half->cameraLook = nullptr;
    // Without a dummy or a look object the run must still end at currentObject, 10 units along x.
    half->DummyTarget = nullptr;
    half->speed = 0.5f;
    cam->setActive(true);
    seconds(2);
    EXPECT_LT(Vec3::distance(cam->transform().position(), {10, 0, 0}), 0.1f);
    (void)m;
}

}  // namespace
