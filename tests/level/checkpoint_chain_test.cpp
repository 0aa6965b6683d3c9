// The route: the checkpoint chain, its advance by the vehicle, by the hookup and by flight
// re-binding, the final point, and the guidance arrow's turn.

#include <gtest/gtest.h>

#include <vector>

#include "hud/ui_manager_object.h"
#include "level/checkpoint.h"
#include "level/checkpoint_controller.h"
#include "level/level_manger.h"
#include "level/look_at_target_controller.h"
#include "level/trigger_object.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"
#include "vehicle/game_controller.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;
using testsupport::LogCapture;

// Moves its object along +Z during the frame's updates.
class Mover : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Mover>&) {}
    // One unit a frame whatever the frame time, so after k frames the object has moved k units.
    void update() override { transform().setPosition(transform().position() + Vec3{0, 0, 1}); }
};

// Builds a level and a tagged truck with its hull, effect and arrow; route then adds a chain to
// the same world. Tests let time pass with seconds() until the controller has bound its arrow,
// pass checkpoints with drive(), and read the outcome through shown() and target().
class CheckpointChainTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        platform::TypeRegistry& r = platform::registry();
        // The registry is shared by the tests of this process, so beginModule guards against
        // registering Mover again. GuidanceArrowTest uses the same module name for the same
        // reason.
        if (r.beginModule("tests.level.checkpoint_chain")) r.component<Mover>("Mover");
        physics = &platform::PhysicsWorld::install(*world);
        // With no panel manager a request to complete the level ends up in the log, where one of
        // the tests counts it.
        UIManagerObject::instance = nullptr;

        GameObject* holder = world->createDetached("Level");
        holder->setActive(false);  // the controller's fields only, none of its start-up
        world->attachToScene(holder);
        level = holder->addComponent<LevelManger>();
        // Set by hand, as the inactive holder runs no start-up that could do it.
        LevelManger::instance = level;

        GameObject* truck = world->createObject("Truck");
        truck->setTag("Player");
        // Without gravity the truck stays where it is while the tests let seconds pass.
        truck->addComponent<platform::Rigidbody>()->useGravity = false;
        // The collider sits on a child while TriggerObject sits on the truck, so the effect can be
        // reached only by going from the collider up to its root.
        GameObject* hull = world->createDetached("Hull", &truck->transform());
        hull->setTag("Player");
        truckCollider = hull->addComponent<platform::BoxCollider>();
        car = truck->addComponent<platform::VehicleController>();
        router = truck->addComponent<TriggerObject>();
        router->CheckpointEffect = world->createDetached("Sparkle", &truck->transform());
        // Hidden from the start, so finding it active later proves that a checkpoint was passed.
        router->CheckpointEffect->setActive(false);
        GameObject* arrowObject = world->createDetached("Arrow", &truck->transform());
        arrow = arrowObject->addComponent<LookAtTargetController>();
        router->arrow = arrowObject;
        // The controller takes its arrow from the level, so tests change vehicles by changing
        // ArrowSelectedPlayer.
        level->selectPlayer = truck;
        level->ArrowSelectedPlayer = arrowObject;
    }
    void TearDown() override {
        // The static points at an object of this test's world and must not be left for the next
        // test.
        LevelManger::instance = nullptr;
        GameWorldFixture::TearDown();
    }

    // A controller with `n` checkpoints along +Z, and a final point when asked.
    CheckpointController* route(int n, bool withFinalPoint) {
        // Everything is built detached and joins the scene at the end, so the controller starts
        // with its list and final point complete. Attached earlier, it could start on an empty
        // list and stay idle.
        GameObject* content = world->createDetached("Route");
        auto* controller = content->addComponent<CheckpointController>();
        for (int k = 0; k < n; ++k) {
            GameObject* cp = world->createDetached("CP" + std::to_string(k), &content->transform());
            // Gives z of 50, 100, 150 and so on.
            cp->transform().setPosition({0, 0, 50.0f * (k + 1)});
            cp->addComponent<platform::BoxCollider>()->isTrigger = true;
            controller->CheckpointsList.push_back(cp->addComponent<Checkpoint>());
            // Appended to what earlier calls left. A test that builds a second route has to clear
            // the vector first, or drive(0) would reach into the old one.
            checkpoints.push_back(controller->CheckpointsList.back().get());
        }
        if (withFinalPoint) {
            controller->FinalPoint = world->createDetached("Depot", &content->transform());
            controller->FinalPoint->transform().setPosition({80, 0, 0});
            // Inactive until the chain ends, so its state tells whether the end was reached.
            controller->FinalPoint->setActive(false);
        }
        world->attachToScene(content);
        return controller;
    }
    // One flag for each checkpoint, in route order; {false, true, false} means that the second of
    // three is showing.
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (Checkpoint* c : checkpoints) out.push_back(c->gameObject().activeSelf());
        return out;
    }
    platform::Transform* target() const { return arrow->Target.get(); }
    // Calls the trigger callback directly instead of moving the truck, so a hidden checkpoint or
    // one out of turn can be entered too. k must lie within the current route.
    void drive(int k) { checkpoints[k]->onTriggerEnter(*truckCollider); }

    platform::PhysicsWorld* physics = nullptr;
    LevelManger* level = nullptr;
    TriggerObject* router = nullptr;
    platform::VehicleController* car = nullptr;
    platform::Collider* truckCollider = nullptr;
    LookAtTargetController* arrow = nullptr;
    std::vector<Checkpoint*> checkpoints;
};

TEST_F(CheckpointChainTest, TheChainShowsOneCheckpointAtATimeAndBindsTheArrowATenthOfASecondIn) {
    CheckpointController* c = route(3, false);
    frame();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false})) << "all hidden at first";
    EXPECT_EQ(c->CheckpointId, 0);
    EXPECT_EQ(target(), nullptr);
    seconds(0.1);
    EXPECT_EQ(c->Arrow.get(), arrow);
    EXPECT_EQ(c->CurrentCheckpoint.get(), checkpoints[0]);
    EXPECT_EQ(target(), &checkpoints[0]->transform());
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // The controller listens to the current checkpoint alone. The counts show that the
    // subscription moves along the chain and does not pile up.
    EXPECT_EQ(checkpoints[0]->CheckpointActivated.count(), 1u);
    EXPECT_EQ(checkpoints[1]->CheckpointActivated.count(), 0u);
}

TEST_F(CheckpointChainTest, DrivingThroughAdvancesAndShowsTheVehiclesEffectForAWhile) {
    CheckpointController* c = route(3, true);
    // Twice the tenth of a second that the binding takes, so the first checkpoint is current
    // before anyone drives.
    seconds(0.2);
    drive(0);
    EXPECT_EQ(c->CheckpointId, 1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(target(), &checkpoints[1]->transform());
    EXPECT_EQ(checkpoints[0]->CheckpointActivated.count(), 0u) << "a passed checkpoint is not subscribed";
    EXPECT_EQ(checkpoints[1]->CheckpointActivated.count(), 1u);
    // The checkpoint keeps the transform of the collider that entered, here the hull's and not the
    // truck's.
    EXPECT_EQ(checkpoints[0]->player.get(), &truckCollider->transform());
    EXPECT_TRUE(router->CheckpointEffect->activeSelf()) << "found on the collider's root object";
    // Still showing after 1.2 s and gone after 1.4 s, which puts the effect's end between the two
    // without fixing the exact frame.
    seconds(1.2);
    EXPECT_TRUE(router->CheckpointEffect->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(router->CheckpointEffect->activeSelf());
}

TEST_F(CheckpointChainTest, WhatIsNotTheCurrentCheckpointOrNotThePlayerIsIgnored) {
    CheckpointController* c = route(3, false);
    seconds(0.2);
    drive(0);
    // Passing the first checkpoint lit the effect; switched off here, it would betray any later
    // entry that is wrongly accepted.
    router->CheckpointEffect->setActive(false);

    drive(2);  // ahead of the chain
    drive(0);  // behind it
    // Raises the list of a checkpoint that is not current. The controller has not subscribed to
    // it, so nothing advances.
    checkpoints[2]->ActiveCheckpoint();
    GameObject* stranger = world->createObject("Cow");
    stranger->addComponent<platform::Rigidbody>()->useGravity = false;
    auto* strangerCollider = stranger->addComponent<platform::BoxCollider>();
    checkpoints[1]->onTriggerEnter(*strangerCollider);  // current, but not tagged "Player"

    EXPECT_EQ(c->CheckpointId, 1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(target(), &checkpoints[1]->transform());
    EXPECT_FALSE(router->CheckpointEffect->activeSelf());
    // The untagged collider is turned away before it is stored as the checkpoint's player.
    EXPECT_EQ(checkpoints[1]->player.get(), nullptr);
}

TEST_F(CheckpointChainTest, TheEndOfTheChainShowsTheFinalPointOrStopsTheTruck) {
    for (bool withFinalPoint : {true, false}) {
        SCOPED_TRACE(withFinalPoint ? "with a final point" : "without one");
        // Both passes share one world, so what the first changes is put back: the pointers to its
        // destroyed checkpoints, the truck's controller, and the arrow's target.
        checkpoints.clear();
        car->setEnabled(true);
        arrow->Target = nullptr;
        // Made anew in each pass, so the counts below cover one route.
        LogCapture errors;
        CheckpointController* c = route(3, withFinalPoint);
        seconds(0.2);
        drive(0);
        drive(1);
        drive(2);
        // An id equal to the length of the list marks the chain as finished; it no longer names a
        // checkpoint.
        EXPECT_EQ(c->CheckpointId, 3);
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(checkpoints[2]->CheckpointActivated.count(), 0u);
        if (withFinalPoint) {
            EXPECT_TRUE(c->FinalPoint->activeSelf());
            EXPECT_EQ(target(), &c->FinalPoint->transform()) << "the arrow turns to the final point";
            EXPECT_TRUE(car->enabled()) << "the chain does not complete the level";
            EXPECT_EQ(errors.count("to complete the level"), 0);
        } else {
            EXPECT_EQ(target(), &checkpoints[2]->transform()) << "nothing new to point at";
            EXPECT_FALSE(car->enabled()) << "the truck no longer responds";
            EXPECT_EQ(errors.count("no panel manager (UIManagerObject.instance) to complete the level"), 1)
                << "the complete request is made (and lost here, with no panel manager)";
        }
        // The old route must go before the next is built, or two controllers would be at work on
        // the same arrow.
        world->destroy(&c->gameObject());
        frame();
    }
}

TEST_F(CheckpointChainTest, TheHookupAdvancesTheChainWithoutDrivingThrough) {
    CheckpointController* c = route(3, false);
    seconds(0.2);
    drive(0);
    // Moves the id from 1 to 2 although checkpoint 1 was not entered, and must also drop the
    // subscription there.
    c->CheckpointActivated();  // what the trailer hookup calls
    EXPECT_EQ(c->CheckpointId, 2);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(target(), &checkpoints[2]->transform());
    EXPECT_EQ(checkpoints[1]->CheckpointActivated.count(), 0u);
    // The callback still runs on the skipped checkpoint, but with no subscriber left the id stays
    // at 2.
    drive(1);
    EXPECT_EQ(c->CheckpointId, 2) << "the skipped checkpoint is no longer current";
    checkpoints[2]->ActiveCheckpoint();
    EXPECT_EQ(c->CheckpointId, 3) << "raising the current list is as good as driving through";
}

TEST_F(CheckpointChainTest, FlightRebindsTheArrowOfWhicheverVehicleIsInControl) {
    CheckpointController* c = route(3, true);
    seconds(0.2);
    drive(0);

    GameObject* plane = world->createObject("FlyingTruck");
    auto* planeArrow = world->createDetached("PlaneArrow", &plane->transform())->addComponent<LookAtTargetController>();
    // Comes before the event, because the controller reads the level's arrow at the moment the
    // event is raised.
    level->ArrowSelectedPlayer = &planeArrow->gameObject();
    GameController::OnStartFlying.raise(false);  // take-off
    EXPECT_EQ(c->Arrow.get(), planeArrow);
    EXPECT_EQ(planeArrow->Target.get(), &checkpoints[1]->transform()) << "the flying vehicle points at checkpoint 2";
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(checkpoints[1]->CheckpointActivated.count(), 1u) << "re-binding does not subscribe twice";
    // The truck's collider does the driving here too; what counts is that the next target goes to
    // the arrow bound last.
    drive(1);
    EXPECT_EQ(planeArrow->Target.get(), &checkpoints[2]->transform());

    // The way back: on landing the truck's arrow must receive checkpoint 2, which was reached
    // while the other arrow was bound.
    level->ArrowSelectedPlayer = &arrow->gameObject();
    GameController::OnStartFlying.raise(true);  // landing
    EXPECT_EQ(c->Arrow.get(), arrow);
    EXPECT_EQ(target(), &checkpoints[2]->transform());

    // Disabled, the controller is off the channel.
    c->setEnabled(false);
    level->ArrowSelectedPlayer = &planeArrow->gameObject();
    GameController::OnStartFlying.raise(false);
    EXPECT_EQ(c->Arrow.get(), arrow);
    // Switched on again after the check, so the controller ends the test as it began.
    c->setEnabled(true);
}

TEST_F(CheckpointChainTest, RebindingAfterTheWholeChainKeepsToTheFinalPointOrLeavesTheArrow) {
    for (bool withFinalPoint : {true, false}) {
        SCOPED_TRACE(withFinalPoint ? "with a final point" : "without one");
        checkpoints.clear();
        LogCapture errors;
        CheckpointController* c = route(2, withFinalPoint);
        seconds(0.2);
        drive(0);
        drive(1);
        GameObject* plane = world->createObject("FlyingTruck");
        // A fresh arrow with no target, which makes it plain whether the re-binding has set one.
        auto* planeArrow =
            world->createDetached("PlaneArrow", &plane->transform())->addComponent<LookAtTargetController>();
        level->ArrowSelectedPlayer = &planeArrow->gameObject();
        GameController::OnStartFlying.raise(false);
        EXPECT_EQ(c->Arrow.get(), planeArrow);
        // The id is now 2 with two checkpoints, one past the end, so the controller has to take
        // the final point or set nothing; looking up the list would fail.
        EXPECT_EQ(planeArrow->Target.get(), withFinalPoint ? &c->FinalPoint->transform() : nullptr);
        EXPECT_EQ(shown(), (std::vector<bool>{false, false})) << "no passed checkpoint comes back";
        EXPECT_EQ(c->CheckpointId, 2);
        // Finding nothing to point at is a normal outcome here and must not be logged as an error.
        EXPECT_EQ(errors.count("CheckpointsList") + errors.count("ArrowSelectedPlayer"), 0) << errors.text();
        world->destroy(&c->gameObject());
        world->destroy(plane);
        // The level must not keep the arrow of the plane just destroyed, since the next route
        // binds whatever arrow stands here.
        level->ArrowSelectedPlayer = &arrow->gameObject();
        frame();
    }
}

TEST_F(CheckpointChainTest, ALevelWithoutCheckpointsLeavesTheControllerIdle) {
    LogCapture errors;
    CheckpointController* c = route(0, false);
    // Long past the moment of binding, so an arrow that is still null means the step was left out
    // and not merely pending.
    seconds(0.5);
    // The flight event is a second way into the binding, and with an empty list it must do nothing
    // as well.
    GameController::OnStartFlying.raise(false);
    EXPECT_EQ(c->Arrow.get(), nullptr) << "no arrow binding";
    EXPECT_EQ(c->CurrentCheckpoint.get(), nullptr);
    EXPECT_EQ(errors.count("CheckpointController"), 0) << errors.text();
}

TEST_F(CheckpointChainTest, AMissingArrowIsReportedAndTheChainStillRuns) {
    // Cleared before the route is built, as the controller looks for the arrow soon after it
    // starts.
    level->ArrowSelectedPlayer = nullptr;
    LogCapture errors;
    CheckpointController* c = route(2, false);
    seconds(0.2);
    // One report in all, not one for each frame.
    EXPECT_EQ(errors.count("ArrowSelectedPlayer"), 1) << errors.text();
    // The checkpoints advance on their own subscriptions, so the chain does not depend on having
    // an arrow.
    drive(0);
    EXPECT_EQ(c->CheckpointId, 1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
}

// Tests the arrow alone, with no level or route: a target is placed by hand, and the rotation is
// read after a frame.
class GuidanceArrowTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        platform::TypeRegistry& r = platform::registry();
        if (r.beginModule("tests.level.checkpoint_chain")) r.component<Mover>("Mover");
    }
    // A new arrow starts unrotated, facing +Z, and the angles expected below are measured from
    // there. The target must not be null, as its transform is taken at once.
    LookAtTargetController* arrowAt(Vec3 position, platform::GameObject* target) {
        auto* a = world->createObject("Arrow")->addComponent<LookAtTargetController>();
        a->transform().setPosition(position);
        a->Target = &target->transform();
        return a;
    }
};

TEST_F(GuidanceArrowTest, TheArrowTurnsTowardsItsTargetByFrameTimeTimesDamping) {
    GameObject* depot = world->createObject("Depot");
    depot->transform().setPosition({10, 0, 0});  // a quarter turn to the right of +Z
    const Quat facing = Quat::lookRotation({1, 0, 0});

    struct Case {
        float damping;
        float degreesAfterOneFrame;
    };
    // The way to go is 90 degrees. Damping 6 covers 6/60 = 0.1 of it in one frame, 9 degrees; 3
    // covers 0.05, 4.5 degrees; 60 covers all of it.
    for (const Case& c : {Case{6, 9.0f}, Case{3, 4.5f}, Case{60, 90.0f}}) {
        SCOPED_TRACE(c.damping);
        LookAtTargetController* a = arrowAt({0, 0, 0}, depot);
        a->damping = c.damping;
        frame();  // 1/60 s: slerp by 1/60 × damping of the way
        EXPECT_NEAR(Quat::angle(Quat::identity(), a->transform().rotation()), c.degreesAfterOneFrame, 0.01f);
        // Each frame closes a share of what is left, so the arrow nears its goal without quite
        // landing on it, hence the tolerance. At damping 3 the rest shrinks to 0.95 a frame, and
        // after 3 s about 0.008 degrees remain.
        seconds(3);
        EXPECT_TRUE(testsupport::near(a->transform().rotation(), facing, 0.05f));
        world->destroy(&a->gameObject());
    }

    LookAtTargetController* snap = arrowAt({0, 0, 0}, depot);
    // Without smoothing the damping has no say and one frame brings the full quarter turn.
    snap->smooth = false;
    frame();
    EXPECT_TRUE(testsupport::near(snap->transform().rotation(), facing)) << "not smooth: at once";

    snap->Target = nullptr;
    // Turned back to the start, so any movement without a target would show.
    snap->transform().setRotation(Quat::identity());
    frame();
    EXPECT_TRUE(testsupport::near(snap->transform().rotation(), Quat::identity())) << "no target: left alone";
}

TEST_F(GuidanceArrowTest, TheArrowLooksWhereTheTargetIsAfterThisFramesMoves) {
    GameObject* runner = world->createObject("Runner");
    runner->transform().setPosition({10, 0, 0});
    runner->addComponent<Mover>();
    LookAtTargetController* a = arrowAt({0, 0, 0}, runner);
    // Smoothing off, so that a difference can come from the order of updates and not from the
    // easing.
    a->smooth = false;
    for (int k = 1; k <= 5; ++k) {
        frame();
        // Read after the frame, with the runner already at z = k. An arrow that turned before the
        // runner moved would aim at z = k - 1, about 5.7 degrees off in the first frame and far
        // outside the tolerance.
        const Vec3 seen = runner->transform().position();
        EXPECT_TRUE(testsupport::near(a->transform().rotation(), Quat::lookRotation(seen), 0.01f)) << "frame " << k;
    }
}

}  // namespace
