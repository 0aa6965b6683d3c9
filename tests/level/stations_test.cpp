// The trailer hookup and the parking bay: the cut-scene truck and camera target the stored
// vehicle and the trailer pick, the slow motion, the truck's return with its trailer (the real
// tanker coupled on its hitch afterwards), the route's advance; the bay's fill per physics step
// and its single trigger, the scan's freeze and release, the guard's stops, and missing parts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "hud/ui_manager_object.h"
#include "level/checkpoint.h"
#include "level/checkpoint_controller.h"
#include "level/level_manger.h"
#include "level/look_at_target_controller.h"
#include "level/trigger_object.h"
#include "level/trigger_parking.h"
#include "level/truck_attach_handler.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/packages/drive/smooth_follow_controller.h"
#include "platform/packages/drive/trailer_coupling.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/packages/drive/vehicle_rig.h"
#include "platform/packages/drive/vehicle_tuning.h"
#include "platform/packages/path/path_follower.h"
#include "platform/packages/path/spline_path.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/ui/graphic.h"
#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_support.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using testsupport::LogCapture;

// Builds the smallest controller that can hold a flag: one parameter and one idle state, with no
// transitions. Tests read the flag back with GetBool. Animators are given only the raw pointer, so
// the caller must keep the returned object alive while they use it.
std::unique_ptr<platform::AnimatorController> boolController(const char* parameter) {
    platform::AnimatorControllerData data;
    data.parameters = {{.name = parameter}};
    data.states = {{.name = "Idle"}};
    return std::make_unique<platform::AnimatorController>(data);
}

// Fixture with the level and panel singletons, plus builders for a truck, a route and a hookup.
// The builders record what they made in the members below, and a later call overwrites the earlier
// pointers. The world owns the objects, so those pointers are stale once a test destroys them.
class StationsTest : public testsupport::GameWorldFixture {
protected:
    // Physics goes in during construction, so it is in place before SetUp or a derived fixture
    // creates colliders and bodies.
    StationsTest() { physics = &platform::PhysicsWorld::install(*world); }

    void SetUp() override {
        // The controllers' fields only: their objects stay inactive, so none of their start-up runs.
        GameObject* levelHolder = world->createDetached("Level");
        levelHolder->setActive(false);
        world->attachToScene(levelHolder);
        level = levelHolder->addComponent<LevelManger>();
        LevelManger::instance = level;
        level->attachFiller = world->createObject("Filler")->addComponent<platform::Image>();
        // The canvas and the camera start hidden, so a test can see that the end of the cut-scene
        // shows them.
        level->driveCanvas = hidden("DriveCanvas");
        level->driveCamera = hidden("DriveCamera");

        GameObject* uiHolder = world->createDetached("Panels");
        uiHolder->setActive(false);
        world->attachToScene(uiHolder);
        ui = uiHolder->addComponent<UIManagerObject>();
        UIManagerObject::instance = ui;
        // The controls start visible, so the bay hiding them and bringing them back can both be
        // observed.
        ui->AllControlsbuttons = world->createObject("AllControls");
    }
    void TearDown() override {
        // The statics point into this test's world, so they are cleared before the base class
        // tears it down.
        LevelManger::instance = nullptr;
        UIManagerObject::instance = nullptr;
        // A test may end in the middle of slow motion, so the speed is put back to normal whatever
        // happened.
        world->clock().timeScale = 1;
        GameWorldFixture::TearDown();
    }

    // With a parent the object is created detached below it and joins the scene together with it.
    // Without one it is in the scene at once.
    GameObject* hidden(const std::string& name, platform::Transform* parent = nullptr) {
        GameObject* o = parent ? world->createDetached(name, parent) : world->createObject(name);
        o->setActive(false);
        return o;
    }

    // A truck of plain parts: a body, a hull collider, a trailer and a second trailer, an arrow.
    GameObject* spawnTruck(bool withTrailer) {
        // Stays detached until its parts and references are in place, so components that start up
        // on attachToScene find their fields filled.
        GameObject* t = world->createDetached("Truck");
        t->setTag("Player");
        t->addComponent<platform::Rigidbody>()->useGravity = false;
        GameObject* hull = world->createDetached("Hull", &t->transform());
        // The collider is on this child rather than on the root, so the child carries the Player
        // tag too.
        hull->setTag("Player");
        hull->addComponent<platform::BoxCollider>()->size = {2, 2, 4};
        t->addComponent<platform::VehicleController>();
        router = t->addComponent<TriggerObject>();
        // Has to be written before the truck is attached, because its first activation decides
        // from this flag whether the trailer shows.
        router->isTrailer = withTrailer;
        GameObject* trailer = world->createDetached("Trailer", &t->transform());
        trailer->transform().setLocalPosition({0, 0, -6});
        trailer->addComponent<platform::Rigidbody>()->useGravity = false;
        router->trailerBody = trailer;
        router->secondTrailer = hidden("SecondTrailer", &t->transform());
        GameObject* arrow = world->createDetached("Arrow", &t->transform());
        arrow->addComponent<LookAtTargetController>();
        router->arrow = arrow;
        // The router and the level share the same arrow object.
        level->ArrowSelectedPlayer = arrow;
        world->attachToScene(t);
        level->selectPlayer = t;
        truck = t;
        return t;
    }

    // The level's route: three checkpoints along +Z.
    CheckpointController* route() {
        // Lays the checkpoints at z = 100, 200 and 300 and attaches the content last, so the
        // controller starts with a complete list. It binds the first checkpoint only after some
        // frames, which is why tests wait 0.2 s before they raise the hookup.
        GameObject* content = world->createDetached("Route");
        chain = content->addComponent<CheckpointController>();
        for (int k = 0; k < 3; ++k) {
            GameObject* cp = world->createDetached("CP" + std::to_string(k), &content->transform());
            cp->transform().setPosition({0, 0, 100.0f * static_cast<float>(k + 1)});
            cp->addComponent<platform::BoxCollider>()->isTrigger = true;
            // The order of this list is the order of the route. CheckpointId is an index into it.
            chain->CheckpointsList.push_back(cp->addComponent<Checkpoint>());
        }
        world->attachToScene(content);
        return chain;
    }

    // A hookup handler with `dummies` cut-scene trucks (each with two hidden children: the hookup
    // animation and the second trailer's camera target).
    TruckAttachHandler* hookup(int dummies, bool second) {
        // Attached to the scene only at the end, so the handler's first activation finds its list
        // of trucks filled and can show the one for the stored vehicle.
        GameObject* o = world->createDetached("Hookup");
        auto* h = o->addComponent<TruckAttachHandler>();
        for (int k = 0; k < dummies; ++k) {
            GameObject* d = hidden("Dummy" + std::to_string(k));
            // The cut-scene trucks stand at z = 50, away from both the real truck at the origin
            // and the marker at z = 60.
            d->transform().setPosition({10.0f * static_cast<float>(k), 0, 50});
            // The order of these two children matters, because the handler and the tests reach
            // them by index: 0 is the animation, 1 the second camera target.
            world->createDetached("HookupAnimation", &d->transform())->setActive(false);
            world->createDetached("SecondTarget", &d->transform())->transform().setLocalPosition({0, 0, -12});
            d->transform().child(1)->gameObject().setActive(false);
            h->DummiesTruck.push_back(d);
        }
        GameObject* cam = hidden("CutSceneCamera");
        cam->addComponent<platform::SmoothFollowController>();
        h->camera = cam;
        h->truckPosition = world->createObject("HookupMarker");
        // Both position and rotation differ from the truck's spawn pose, so the checks can tell a
        // truck that was moved here from one that merely reappeared.
        h->truckPosition->transform().setPositionAndRotation({5, 0, 60}, platform::Quat::euler(0, 90, 0));
        h->isSecondTruck = second;
        // The two arrow sets start in opposite states, so the hookup swapping them is visible in
        // both.
        h->showArrows = hidden("NextArrows");
        h->hideArrows = world->createObject("HookupArrows");
        world->attachToScene(o);
        return h;
    }
    static platform::Transform* followTarget(const TruckAttachHandler& h) {
        return h.camera->getComponent<platform::SmoothFollowController>()->target.get();
    }
    // Copies the active states into one list, so a single comparison covers the right truck
    // showing and the others staying hidden.
    static std::vector<bool> dummiesShown(const TruckAttachHandler& h) {
        std::vector<bool> out;
        for (const auto& d : h.DummiesTruck) out.push_back(d->activeSelf());
        return out;
    }

    platform::PhysicsWorld* physics = nullptr;
    LevelManger* level = nullptr;
    UIManagerObject* ui = nullptr;
    GameObject* truck = nullptr;
    TriggerObject* router = nullptr;
    CheckpointController* chain = nullptr;
};

// ---- the trailer hookup

TEST_F(StationsTest, TheStoredVehiclePicksTheCutSceneTruckAndTheTrailerPicksTheCameraTarget) {
    struct Case {
        bool second;
        int cameraChild;
    };
    // The stored vehicle is the same in both cases. Only the second-trailer flag changes, which
    // moves the camera target from child 0 to child 1 and decides which trailer comes back.
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.second ? "second trailer" : "first trailer");
        // Stored before the handler exists, since the handler picks its cut-scene truck on first
        // activation. Value 3 selects index 3 of the five.
        PrefsManager::SetSelectedPlayerValue(3);
        spawnTruck(false);
        route();
        TruckAttachHandler* h = hookup(5, c.second);
        frame();
        EXPECT_EQ(dummiesShown(*h), (std::vector<bool>{false, false, false, true, false})) << "first activation";
        seconds(0.2);  // the route binds its first checkpoint
        ASSERT_EQ(chain->CheckpointId, 0);

        // Handlers run inside raise(), so the checks below need no frame in between.
        TriggerObject::OnCarAttach.raise();
        GameObject* dummy = h->DummiesTruck[3].get();
        EXPECT_EQ(h->selectedPLayer.get(), truck);
        EXPECT_FALSE(truck->activeSelf()) << "the real truck hides for the cut-scene";
        EXPECT_TRUE(dummy->transform().child(0)->gameObject().activeSelf()) << "the hookup animation shows";
        EXPECT_TRUE(h->camera->activeSelf());
        EXPECT_EQ(followTarget(*h), dummy->transform().child(c.cameraChild));
        EXPECT_TRUE(h->showArrows->activeSelf());
        EXPECT_FALSE(h->hideArrows->activeSelf());

        // 1 s + 0.5 s of game time at half speed + 3 s: 5 s of real time.
        seconds(4.9);
        EXPECT_FALSE(truck->activeSelf()) << "back before the cut-scene ended";
        EXPECT_TRUE(h->camera->activeSelf());
        // Brings the total to 5.1 s. The checks at 4.9 s and here bracket the 5 s end of the
        // cut-scene.
        seconds(0.2);
        EXPECT_FALSE(dummy->activeSelf());
        EXPECT_FALSE(h->camera->activeSelf());
        EXPECT_TRUE(truck->activeSelf());
        EXPECT_TRUE(testsupport::near(truck->transform().position(), {5, 0, 60}));
        EXPECT_TRUE(testsupport::near(truck->transform().rotation(), platform::Quat::euler(0, 90, 0)));
        // Exactly one of the two trailers comes back with the truck, chosen by the handler's flag.
        EXPECT_EQ(router->trailerBody->activeSelf(), !c.second);
        EXPECT_EQ(router->secondTrailer->activeSelf(), c.second);
        EXPECT_TRUE(level->driveCanvas->activeSelf() && level->driveCamera->activeSelf());
        EXPECT_EQ(chain->CheckpointId, 1) << "the route moves on by one";
        EXPECT_EQ(chain->CurrentCheckpoint.get(), chain->CheckpointsList[1].get());

        // OnCarAttach is static, so a handler left over from this case would react to the next
        // case's raise as well. The frame lets the destruction finish before the next build.
        world->destroy(&h->gameObject());
        world->destroy(&chain->gameObject());
        world->destroy(truck);
        frame();
    }
}

TEST_F(StationsTest, TheCutSceneRunsAtHalfSpeedForHalfAGameSecondOneSecondIn) {
    PrefsManager::SetSelectedPlayerValue(0);
    spawnTruck(false);
    route();
    hookup(1, false);
    // Gives the handler time to start and the route time to bind its first checkpoint before the
    // hookup is raised.
    seconds(0.2);
    const platform::Clock& clock = world->clock();
    const double raisedAt = clock.time;
    TriggerObject::OnCarAttach.raise();

    // A value of -1 means not seen yet. The loop stores the first frame at half speed and then the
    // first one back at full speed, reading game time, real time and physics steps together.
    double slowFrom = -1, slowTo = -1, realFrom = -1, realTo = -1;
    uint64_t stepsFrom = 0, stepsTo = 0;
    // Stops after 600 frames, so slow motion that never comes or never ends fails in the
    // assertions below instead of looping forever.
    for (int n = 0; n < 600 && slowTo < 0; ++n) {
        frame();
        if (slowFrom < 0 && clock.timeScale == 0.5f) {
            slowFrom = clock.time, realFrom = clock.realtime, stepsFrom = physics->stepCount();
        } else if (slowFrom >= 0 && clock.timeScale == 1.0f) {
            slowTo = clock.time, realTo = clock.realtime, stepsTo = physics->stepCount();
        }
        // The scale has to jump between the two speeds. A gradual change would show up here as a
        // value in between.
        EXPECT_TRUE(clock.timeScale == 1.0f || clock.timeScale == 0.5f) << clock.timeScale;
    }
    ASSERT_GE(slowFrom, 0) << "no slow motion";
    ASSERT_GE(slowTo, 0) << "the slow motion never ended";
    EXPECT_NEAR(slowFrom - raisedAt, 1.0, kFrame);
    // At half speed a frame advances game time by only half its length, so the measurement can be
    // off by kFrame / 2.
    EXPECT_NEAR(slowTo - slowFrom, 0.5, kFrame / 2 + 1e-6) << "game time at half speed";
    // 0.5 s of game time at a scale of 0.5 lasts 1.0 s of real time.
    EXPECT_NEAR(realTo - realFrom, 1.0, kFrame + 1e-6) << "real time at half speed";
    // Physics steps follow game time: 25 steps in 0.5 s is one every 0.02 s. If they followed real
    // time there would be about 50.
    EXPECT_NEAR(static_cast<double>(stepsTo - stepsFrom), 25, 1) << "physics steps at half speed";
}

TEST_F(StationsTest, AVehicleWithoutCutSceneTruckIsReportedOnceAndStillComesBackWithItsTrailer) {
    LogCapture errors;
    // With two cut-scene trucks the valid indices are 0 and 1, so vehicle 2 has none.
    PrefsManager::SetSelectedPlayerValue(2);
    spawnTruck(false);
    route();
    TruckAttachHandler* h = hookup(2, false);
    seconds(0.2);
    TriggerObject::OnCarAttach.raise();
    // A second attempt at the same missing truck, which must not add another report to the count
    // checked at the end.
    h->AttachForCutScene();
    EXPECT_EQ(dummiesShown(*h), (std::vector<bool>{false, false}));
    for (const auto& d : h->DummiesTruck) EXPECT_FALSE(d->transform().child(0)->gameObject().activeSelf());
    EXPECT_FALSE(truck->activeSelf());
    EXPECT_EQ(followTarget(*h), &h->truckPosition->transform()) << "the camera looks where the truck comes back";
    seconds(5.1);
    EXPECT_TRUE(truck->activeSelf());
    EXPECT_TRUE(router->trailerBody->activeSelf());
    EXPECT_TRUE(testsupport::near(truck->transform().position(), {5, 0, 60}));
    EXPECT_EQ(chain->CheckpointId, 1);
    // One report covers the handler's start, the raised hookup and the direct call together.
    EXPECT_EQ(errors.count("DummiesTruck"), 1) << errors.text();
    EXPECT_TRUE(errors.hasLine({"TruckAttachHandler", "vehicle 2"})) << errors.text();
}

// Calls the two operations directly, with neither a truck nor a route in the level, so they must
// work from the stored vehicle alone.
TEST_F(StationsTest, TheCutSceneOpsShowAndHideTheHookupAnimation) {
    PrefsManager::SetSelectedPlayerValue(1);
    TruckAttachHandler* h = hookup(2, false);
    frame();
    GameObject& animation = h->DummiesTruck[1]->transform().child(0)->gameObject();
    h->AttachForCutScene();
    EXPECT_TRUE(animation.activeSelf());
    h->UnAttachForCutScene();
    EXPECT_FALSE(animation.activeSelf());
    EXPECT_FALSE(h->DummiesTruck[0]->transform().child(0)->gameObject().activeSelf());
}

TEST_F(StationsTest, AHandlerSwitchedOffInItsSlowMotionGivesTheGameItsSpeedBackAndLeavesTheChannel) {
    PrefsManager::SetSelectedPlayerValue(0);
    spawnTruck(false);
    TruckAttachHandler* h = hookup(1, false);
    frame();
    TriggerObject::OnCarAttach.raise();
    // The first second runs at normal speed and the slow motion lasts one more real second. 1.2 s
    // therefore lands inside it.
    seconds(1.2);
    ASSERT_EQ(world->clock().timeScale, 0.5f);
    h->gameObject().setActive(false);
    // No frame runs after the switch-off, so the speed has to be restored by the deactivation
    // itself and not by a later update.
    EXPECT_EQ(world->clock().timeScale, 1.0f);

    // The first hookup hid the truck. It is shown again so that a handler still listening would
    // give itself away by hiding it.
    truck->setActive(true);
    TriggerObject::OnCarAttach.raise();
    EXPECT_TRUE(truck->activeSelf()) << "a switched-off handler reacts to no hookup";
}

// The real tanker drives into a hookup zone in a level without trailer: after the cut-scene it
// stands at the marker with the trailer coupled, the hitch and kingpin together in the physics.
TEST_F(StationsTest, TheRealTankerComesOutOfTheHookupWithItsTrailerCoupledOnTheHitch) {
    platform::ContentFiles files{CC_CONTENT_DIR};
    platform::AssetCache assets{files};
    // A box 2 high centred at y = -1 puts the top of the ground at y = 0. The real tanker has
    // gravity and needs something to stand on.
    GameObject* ground = world->createObject("Ground");
    ground->transform().setPosition({0, -1, 0});
    ground->addComponent<platform::BoxCollider>()->size = {400, 2, 400};
    PrefsManager::SetSelectedPlayerValue(0);
    GameObject* original = assets.prefab(*world, "prefabs/vehicles/tanker_truck.json");
    ASSERT_NE(original, nullptr);
    // The prefab serves as the original, and the test drives a copy placed in the world at a
    // height of 1.6.
    truck = world->instantiate(*original, {0, 1.6f, 0}, platform::Quat::identity());
    router = truck->getComponent<TriggerObject>();
    router->isTrailer = false;  // as the level controller writes it before the first activation
    level->selectPlayer = truck;
    TruckAttachHandler* h = hookup(1, false);
    // Replaces the builder's marker with one at the same height of 1.6 as the spawn, so the truck
    // comes back above the ground.
    h->truckPosition->transform().setPositionAndRotation({20, 1.6f, 40}, platform::Quat::euler(0, 30, 0));
    seconds(1);
    ASSERT_FALSE(router->trailerBody->activeSelf());

    // A Ref turns empty when its object is destroyed, and the loop below uses that to notice the
    // zone has completed. A raw pointer could not tell.
    platform::Ref<GameObject> zone = world->createObject("AttachZone");
    zone->setTag("Attach");
    auto* box = zone->addComponent<platform::BoxCollider>();
    box->isTrigger = true;
    // The overlap is forced because nobody drives the truck into the zone. Physics then reports it
    // as it would a real one.
    ASSERT_TRUE(physics->forceOverlap(*box, *truck->getComponent<platform::BoxCollider>()));
    // Each frame is exactly one physics step long, so the forced overlap is reported once per
    // frame. The zone has at most 40 steps to complete.
    for (int k = 0; k < 40 && zone; ++k) world->runFrame(platform::Clock::kPhysicsStep);
    ASSERT_FALSE(zone) << "the hookup zone never completed";
    EXPECT_FALSE(truck->activeSelf());

    seconds(5.1);
    ASSERT_TRUE(truck->activeSelf());
    ASSERT_TRUE(router->trailerBody->activeSelf());
    // One more second of physics, so the joint is tested under load and not only at the moment of
    // coupling.
    seconds(1);
    auto* coupling = router->trailerBody->getComponent<platform::TrailerCoupling>();
    auto* drive = truck->getComponent<platform::VehicleController>();
    ASSERT_TRUE(coupling && drive);
    EXPECT_TRUE(coupling->coupled());
    ASSERT_TRUE(drive->rig() && coupling->rig());
    const platform::VehicleTuning& truckTuning = *drive->tuning;
    const platform::VehicleTuning& trailerTuning = *coupling->tuning;
    ASSERT_TRUE(truckTuning.hasHitch && trailerTuning.hasKingpin);
    // From the Bullet bodies themselves, not the transforms written back from them.
    const btVector3 hitch = drive->rig()->body().getWorldTransform() *
                            drive->rig()->bodyPoint(platform::toBullet(truckTuning.hitch));
    const btVector3 kingpin = coupling->rig()->body().getWorldTransform() *
                              coupling->rig()->bodyPoint(platform::toBullet(trailerTuning.kingpin));
    // The hitch and the kingpin are each taken from their own body into world space, so a coupling
    // that exists but lets the trailer drift still fails.
    EXPECT_LT((hitch - kingpin).length(), 0.05f) << "the trailer is off the hitch";
    // The hitch is compared with the marker and not the truck's origin, so the tolerances leave
    // room for the offset between them.
    EXPECT_NEAR(hitch.x(), 20, 1.0f) << "the truck is not at the marker";
    EXPECT_NEAR(hitch.z(), 40, 8.0f);
    EXPECT_EQ(world->clock().timeScale, 1.0f);
}

// ---- the parking bay

class ParkingBayTest : public StationsTest {
protected:
    // Both controllers belong to the fixture because tests that loop build several bays, and each
    // bay's animators borrow them.
    ParkingBayTest() : walkController(boolController("walk")), gateController(boolController("Open")) {}

    void SetUp() override {
        StationsTest::SetUp();
        // Uses a truck with its trailer showing, so that freezing and releasing can be checked on
        // both bodies.
        spawnTruck(true);
        // Child 0 is the hull because spawnTruck creates it first.
        hull = truck->transform().child(0)->gameObject().getComponent<platform::BoxCollider>();
        frame();
    }

    // A bay with a guard walking a square path of `points` corners round the marker (the path's
    // points as given, none for an empty path).
    TriggerParking* bay(std::vector<Vec3> points = {{25, 0, -5}, {35, 0, -5}, {35, 0, 5}, {25, 0, 5}},
                        bool guardFollower = true, bool guardAnimator = true) {
        // Each call overwrites path, gate and bayBox, but follower and walk only when the guard
        // gets that part. A test that leaves a part out must clear the old pointer itself.
        GameObject* o = world->createDetached("Bay");
        // The bay lies 30 units from the truck's start, so its box from x = 27 to x = 33 touches
        // nothing until a test forces the overlap.
        o->transform().setPosition({30, 0, 0});
        auto* box = o->addComponent<platform::BoxCollider>();
        box->isTrigger = true;
        box->size = {6, 3, 10};
        o->addComponent<platform::MeshRenderer>();
        // Must be the first child, since the scan test reads the lights as child 0.
        hidden("ScanLights", &o->transform());
        auto* b = o->addComponent<TriggerParking>();
        GameObject* fillObject = world->createObject("BayFill");
        b->image = fillObject->addComponent<platform::Image>();
        // Starts empty, because the bay adds to the fill it finds and the step counts in the tests
        // assume a start at 0.
        b->image->fillAmount = 0;
        b->playerPosition = world->createObject("BayMarker");
        b->playerPosition->transform().setPositionAndRotation({30, 0, 0}, platform::Quat::euler(0, 180, 0));

        GameObject* pathObject = world->createObject("GuardPath");
        path = pathObject->addComponent<platform::SplinePath>();
        for (size_t k = 0; k < points.size(); ++k) {
            GameObject* p = world->createDetached("P" + std::to_string(k), &pathObject->transform());
            p->transform().setPosition(points[k]);
            path->points.push_back(&p->transform());
        }
        GameObject* guard = world->createObject("Guard");
        if (guardFollower) {
            follower = guard->addComponent<platform::PathFollower>();
            follower->path = path;
            follower->loop = false;
            // At 2 units per second the guard covers about 2 units in the second the scan test
            // waits, which is why it asks for more than 1.5.
            follower->speed = 2;
            // Starts disabled, since the bay itself sets the guard walking a tenth of a second
            // into the scan.
            follower->setEnabled(false);
        }
        if (guardAnimator) {
            walk = guard->addComponent<platform::Animator>();
            walk->controller = walkController.get();
        }
        b->securityGuard = guard;
        b->gate = world->createObject("Gate");
        gate = b->gate->addComponent<platform::Animator>();
        gate->controller = gateController.get();
        world->attachToScene(o);
        bayBox = box;
        return b;
    }

    // Physics steps of overlap: the first one enters, each later one is a stay.
    void overlap(int stays) {
        // A forced overlap lasts until it is released, so a second call during the same visit only
        // adds stays to it.
        ASSERT_TRUE(physics->isOverlapForced(*bayBox, *hull) || physics->forceOverlap(*bayBox, *hull));
        // The entering step adds no fill, so a new visit runs one step more: overlap(101) takes
        // 102 steps, while the same call during a running visit takes 101.
        for (int k = 0; k < stays + (entered ? 0 : 1); ++k) world->runFrame(platform::Clock::kPhysicsStep);
        entered = true;
    }
    void leave() {
        // A bay that has triggered has lost its box, so there may be nothing to release.
        if (bayBox) physics->releaseOverlap(*bayBox, *hull);
        world->runFrame(platform::Clock::kPhysicsStep);
        // The next overlap() is a new visit and must allow for an entering step again.
        entered = false;
    }
    platform::Rigidbody* truckBody() const { return truck->getComponent<platform::Rigidbody>(); }
    platform::Rigidbody* trailerBody() const { return router->trailerBody->getComponent<platform::Rigidbody>(); }
    bool walking() const { return walk->GetBool("walk"); }

    std::unique_ptr<platform::AnimatorController> walkController;
    std::unique_ptr<platform::AnimatorController> gateController;
    platform::BoxCollider* hull = nullptr;
    platform::Ref<platform::BoxCollider> bayBox;  // gone once the bay has triggered
    platform::SplinePath* path = nullptr;
    platform::PathFollower* follower = nullptr;
    platform::Animator* walk = nullptr;
    platform::Animator* gate = nullptr;
    bool entered = false;
};

// Each stay adds a hundredth to the fill. In single precision a hundred such additions end just
// below 1, at about 0.9999993, so the bay needs one more stay than the arithmetic suggests.
TEST_F(ParkingBayTest, TheBayCompletesOnTheHundredAndFirstStepOfSinglePrecisionFill) {
    struct Case {
        int stays;
        bool parked;
    };
    for (const Case c : {Case{100, false}, Case{101, true}}) {
        SCOPED_TRACE(c.stays);
        TriggerParking* b = bay();
        overlap(c.stays);
        EXPECT_EQ(b->isPark, c.parked);
        if (c.parked) {
            // Completion sets the fill back to 0, so a full bar is never seen after parking.
            EXPECT_EQ(b->image->fillAmount, 0.0f);
            EXPECT_EQ(b->player.get(), truck) << "found upward from the hull by its VehicleController";
            EXPECT_TRUE(testsupport::near(truck->transform().position(), {30, 0, 0}));
        } else {
            EXPECT_LT(b->image->fillAmount, 1.0f);
            EXPECT_GT(b->image->fillAmount, 0.9999f);
        }
        leave();
        world->destroy(&b->gameObject());
        // Moves the truck away from where the next bay is built and unfreezes it, since a
        // completed case leaves it kinematic at the marker.
        truck->transform().setPosition({0, 0, 0});
        truckBody()->isKinematic = false;
        frame();
    }
}

TEST_F(ParkingBayTest, LeavingKeepsTheFillAndAParkedBayNeverTriggersAgain) {
    TriggerParking* b = bay();
    overlap(50);
    leave();
    frames(10);
    EXPECT_NEAR(b->image->fillAmount, 0.5f, 1e-4f) << "leaving the bay does not reset it";
    // The 50 stays kept from the first visit and these 51 make 101, the same total as one
    // uninterrupted visit.
    overlap(51);
    ASSERT_TRUE(b->isPark) << "the second visit finished the fill";
    // The trigger box goes once the bay has completed, and the check for it comes a frame later.
    frame();
    EXPECT_EQ(b->getComponent<platform::BoxCollider>(), nullptr) << "the bay's trigger is gone";

    // Whatever still reports a stay, the bay does not run again.
    b->FinishSecurityScan();
    // Moved well away from the marker, so being parked again would show as a jump back to x = 30.
    truck->transform().setPosition({-40, 0, 0});
    // The handler is called directly because no collider is left to report a stay. 150 calls are
    // more than the 101 that fill an empty bar.
    for (int k = 0; k < 150; ++k) b->onTriggerStay(*hull);
    EXPECT_TRUE(testsupport::near(truck->transform().position(), {-40, 0, 0})) << "held at the marker again";
    EXPECT_TRUE(ui->AllControlsbuttons->activeSelf()) << "the controls went again";
    EXPECT_FALSE(truckBody()->isKinematic);
}

TEST_F(ParkingBayTest, TheScanFreezesTheVehicleAndItsFinishReleasesItAndOpensTheGate) {
    TriggerParking* b = bay();
    GameObject& lights = b->transform().child(0)->gameObject();
    overlap(101);
    ASSERT_TRUE(b->isPark);
    // Checked without further frames, so the freeze, the move to the marker and the hidden
    // controls all belong to the completing step.
    EXPECT_TRUE(truckBody()->isKinematic);
    EXPECT_TRUE(trailerBody()->isKinematic);
    EXPECT_TRUE(testsupport::near(truck->transform().rotation(), platform::Quat::euler(0, 180, 0)));
    EXPECT_FALSE(ui->AllControlsbuttons->activeSelf());
    EXPECT_FALSE(b->image->gameObject().activeSelf());
    EXPECT_FALSE(b->getComponent<platform::MeshRenderer>()->enabled());
    EXPECT_TRUE(lights.activeSelf());
    EXPECT_FALSE(follower->enabled()) << "the guard waits a tenth of a second";
    EXPECT_FALSE(walking());

    seconds(0.1);
    EXPECT_TRUE(follower->enabled());
    EXPECT_TRUE(walking());
    seconds(1);
    EXPECT_GT(follower->travelled(), 1.5) << "the guard walks";
    // Half a minute is not needed here; further frames with both bodies kinematic are enough to
    // show that physics no longer moves the truck.
    frames(30);
    EXPECT_TRUE(testsupport::near(truck->transform().position(), {30, 0, 0})) << "the vehicle stays frozen";

    b->FinishSecurityScan();
    EXPECT_FALSE(truckBody()->isKinematic);
    EXPECT_FALSE(trailerBody()->isKinematic);
    // One call undoes the scan: it frees both bodies, hides the lights, stops the guard and
    // returns the controls, all before another frame runs.
    EXPECT_TRUE(gate->GetBool("Open"));
    EXPECT_FALSE(lights.activeSelf());
    EXPECT_FALSE(follower->enabled());
    EXPECT_FALSE(walking());
    EXPECT_TRUE(ui->AllControlsbuttons->activeSelf());
}

TEST_F(ParkingBayTest, OnlyTheLatestStopDecidesWhenTheGuardWalksOn) {
    struct Case {
        const char* name;
        float first, second;  // seconds of the two stops, 1 s apart
        double resumesAfterSecond;  // < 0: stays stopped
    };
    // In the first case the first stop would end 1 s after the second began, but the guard must
    // wait the full 2 s of the second. A stop of 0 s or less has no end of its own, and it also
    // cancels the timer of the stop before it.
    for (const Case c : {Case{"two stops of 2 s", 2, 2, 2.0}, Case{"then one of 0 s", 2, 0, -1},
                         Case{"one of 0 s then of 1 s", 0, 1, 1.0}, Case{"a negative one", 2, -1, -1}}) {
        SCOPED_TRACE(c.name);
        TriggerParking* b = bay();
        overlap(101);
        seconds(0.5);
        ASSERT_TRUE(walking());
        b->Pause(c.first);
        EXPECT_FALSE(walking());
        EXPECT_TRUE(follower->isPaused());
        seconds(1);
        b->Pause(c.second);
        // A guard who should stay stopped is watched for 10 s, well past the end of the first
        // stop.
        const double wait = c.resumesAfterSecond < 0 ? 10 : c.resumesAfterSecond;
        // The guard is checked 0.1 s before the expected moment and again 0.1 s after it.
        seconds(wait - 0.1);
        EXPECT_FALSE(walking()) << "walked on early";
        EXPECT_TRUE(follower->isPaused());
        seconds(0.2);
        EXPECT_EQ(walking(), c.resumesAfterSecond >= 0);
        EXPECT_EQ(follower->isPaused(), c.resumesAfterSecond < 0);
        leave();
        world->destroy(&b->gameObject());
        frame();
    }
}

// The stop of 2 s would run out inside the 3 s wait. Finishing the scan has to cancel it, or the
// guard would start walking after the end.
TEST_F(ParkingBayTest, AStopPendingWhenTheScanFinishesDoesNotSetTheGuardWalking) {
    TriggerParking* b = bay();
    overlap(101);
    seconds(0.5);
    b->Pause(2);
    b->FinishSecurityScan();
    seconds(3);
    EXPECT_FALSE(walking());
}

TEST_F(ParkingBayTest, AGuardMissingItsPathFollowerOrAnimatorIsReportedOnceAndTheScanStillFinishes) {
    struct Case {
        bool follower, animator;
        const char* reported;
    };
    for (const Case c : {Case{false, true, "PathFollower"}, Case{true, false, "Animator"}}) {
        SCOPED_TRACE(c.reported);
        // Created inside the loop, so the count starts again from zero for each missing part.
        LogCapture errors;
        TriggerParking* b = bay({{25, 0, -5}, {35, 0, -5}}, c.follower, c.animator);
        overlap(101);
        seconds(0.5);
        // Stopping the guard needs the missing part as well, so this and the finish are further
        // chances for a repeated report.
        b->Pause(1);
        seconds(1.5);
        b->FinishSecurityScan();
        EXPECT_FALSE(truckBody()->isKinematic);
        EXPECT_FALSE(trailerBody()->isKinematic);
        EXPECT_TRUE(gate->GetBool("Open"));
        EXPECT_TRUE(ui->AllControlsbuttons->activeSelf());
        EXPECT_EQ(errors.count(c.reported), 1) << errors.text();
        leave();
        world->destroy(&b->gameObject());
        truck->transform().setPosition({0, 0, 0});
        frame();
        // bay() leaves these untouched when a part is left out, so without the reset they could
        // still point at an earlier guard's parts.
        follower = nullptr;
        walk = nullptr;
    }
}

// The guard's path calls the bay's operations by name; degenerate paths must neither hang nor
// skip their events.
TEST_F(ParkingBayTest, TheGuardsPathStopsAndFinishesTheScanByNameEvenOverDegeneratePaths) {
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        bool finishes;
    };
    // A repeated corner gives a segment of length zero and a single corner gives no segment at
    // all, yet both must fire their events. Without points nothing is ever reached, so that scan
    // stays open.
    for (const Case& c : {Case{"a plain path", {{25, 0, -5}, {35, 0, -5}, {35, 0, 5}}, true},
                          Case{"a zero-length segment", {{25, 0, -5}, {25, 0, -5}, {35, 0, -5}}, true},
                          Case{"one point", {{25, 0, -5}}, true},
                          Case{"no points", {}, false}}) {
        SCOPED_TRACE(c.name);
        TriggerParking* b = bay(c.points);
        // Three points give 2, one point gives 0 and no points give -1. The last two fall back to
        // index 0 below.
        const int last = static_cast<int>(c.points.size()) - 1;
        platform::PathEvent stop;
        // With a single point both events sit on point 0, so the stop and the finish are reached
        // together.
        stop.point = last > 0 ? 1 : 0;
        // The binding names the operation as text and carries its argument, so renaming Pause or
        // FinishSecurityScan would break it without a compile error.
        stop.onReached.bindings.push_back({b, "Pause", platform::Value(0.5f)});
        platform::PathEvent done;
        done.point = last > 0 ? last : 0;
        done.onReached.bindings.push_back({b, "FinishSecurityScan", platform::Value()});
        // Set before the overlap, so the events are in place when the bay enables the follower.
        follower->events = {stop, done};
        overlap(101);
        // Ends as soon as the gate opens. The cap of 1200 frames is what ends the case without
        // points, where it never does.
        for (int k = 0; k < 60 * 20 && !gate->GetBool("Open"); ++k) frame();
        seconds(0.2);
        EXPECT_EQ(gate->GetBool("Open"), c.finishes);
        EXPECT_EQ(ui->AllControlsbuttons->activeSelf(), c.finishes);
        // An unfinished scan keeps the truck frozen, so the frozen state is the opposite of
        // finishing.
        EXPECT_EQ(truckBody()->isKinematic, !c.finishes);
        leave();
        world->destroy(&b->gameObject());
        // The guard and its path go too, because the guard's events still name the bay that was
        // just destroyed.
        world->destroy(&path->gameObject());
        world->destroy(&follower->gameObject());
        truck->transform().setPosition({0, 0, 0});
        // The case without points ends with the vehicle frozen and the controls hidden, so both
        // are restored by hand whichever case ran.
        truckBody()->isKinematic = false;
        trailerBody()->isKinematic = false;
        ui->AllControlsbuttons->setActive(true);
        frame();
    }
}

}  // namespace
