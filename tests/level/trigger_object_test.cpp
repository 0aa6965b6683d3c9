// The vehicle's trigger router: finish volumes, coins and checkpoint bonuses, the hold zones
// and their channels, parking obstacles, the no-trailer camera and the body switching.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/ui_manager_object.h"
#include "level/counter_up.h"
#include "level/level_manger.h"
#include "level/trigger_object.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/type_builder.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/packages/drive/chase_camera.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/packages/tween/rotation_tween.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"
#include "progress/prefs_manager.h"
#include "tests/support/game_world_fixture.h"
#include "tests/support/log_capture.h"
#include "vehicle/enable_effect.h"
#include "vehicle/particil_controller.h"

namespace {

using platform::GameObject;
using testsupport::LogCapture;

// Hears the three zone channels while enabled, noting whether the zone still stood.
class ZoneWatcher : public platform::Component {
public:
    static void describe(platform::TypeBuilder<ZoneWatcher>&) {}

    std::vector<std::string> heard;
    platform::Ref<GameObject> zone;

    void onEnable() override {
        TriggerObject::OnParkRefinery.subscribe(this, &ZoneWatcher::Park);
        TriggerObject::OnOilRefinery.subscribe(this, &ZoneWatcher::Fuel);
        TriggerObject::OnCarAttach.subscribe(this, &ZoneWatcher::Attach);
    }
    void onDisable() override {
        TriggerObject::OnParkRefinery.unsubscribe(this, &ZoneWatcher::Park);
        TriggerObject::OnOilRefinery.unsubscribe(this, &ZoneWatcher::Fuel);
        TriggerObject::OnCarAttach.unsubscribe(this, &ZoneWatcher::Attach);
    }
    void Park() { note("OnParkRefinery"); }
    void Fuel() { note("OnOilRefinery"); }
    void Attach() { note("OnCarAttach"); }

private:
    void note(const std::string& channel) {
        const bool standing = zone && !zone->isDestroyed() && zone->activeInHierarchy();
        heard.push_back(channel + (standing ? "" : " (zone gone)"));
    }
};

class TriggerObjectTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        platform::TypeRegistry& r = platform::registry();
        if (r.beginModule("tests.level.trigger_object")) r.component<ZoneWatcher>("ZoneWatcher");
        physics = &platform::PhysicsWorld::install(*world);
        UIManagerObject::instance = nullptr;

        // The level controller's fields only: its object stays inactive, so none of its own
        // start-up runs.
        GameObject* holder = world->createDetached("Level");
        holder->setActive(false);
        world->attachToScene(holder);
        level = holder->addComponent<LevelManger>();
        level->counterUp = holder->addComponent<CounterUp>();
        LevelManger::instance = level;
        filler = world->createObject("Filler")->addComponent<platform::Image>();
        level->attachFiller = filler;
        GameObject* camera = world->createObject("DriveCamera");
        chase = camera->addComponent<platform::ChaseCamera>();
        level->driveCamera = camera;
    }
    void TearDown() override {
        LevelManger::instance = nullptr;
        UIManagerObject::instance = nullptr;
        GameWorldFixture::TearDown();
    }

    // A truck like the vehicle templates: body, collider, car controller and the router, with
    // a trailer and the effect objects it switches.
    TriggerObject* spawnTruck(bool withTrailer = true) {
        GameObject* truck = world->createDetached("Truck");
        truck->setTag("Player");
        auto* body = truck->addComponent<platform::Rigidbody>();
        body->useGravity = false;
        truck->addComponent<platform::BoxCollider>()->size = {2, 2, 4};
        car = truck->addComponent<platform::VehicleController>();
        auto* router = truck->addComponent<TriggerObject>();
        router->trailerBody = world->createDetached("Trailer", &truck->transform());
        router->coinEffect = inactiveChild(truck, "CoinEffect");
        router->coinEffect->addComponent<platform::ParticleSystem>();
        router->flyCoinEffect = inactiveChild(truck, "FlyCoinEffect");
        router->flyCoinEffect->addComponent<platform::ParticleSystem>();
        router->CheckpointEffect = inactiveChild(truck, "CheckpointEffect");
        router->isTrailer = withTrailer;
        world->attachToScene(truck);
        frame();  // its first activation
        return router;
    }
    GameObject* inactiveChild(GameObject* parent, const char* name) {
        GameObject* o = world->createDetached(name, &parent->transform());
        o->setActive(false);
        return o;
    }
    // A trigger volume with a tag, away from the truck: it touches only when forced.
    platform::Collider* volume(const char* name, const char* tag) {
        GameObject* o = world->createObject(name);
        o->setTag(tag);
        o->transform().setPosition({100, 0, 0});
        auto* box = o->addComponent<platform::BoxCollider>();
        box->isTrigger = true;
        return box;
    }
    platform::Collider& truckCollider(TriggerObject* router) {
        return *router->gameObject().getComponent<platform::Collider>();
    }
    void steps(int n) {
        for (int k = 0; k < n; ++k) world->runFrame(platform::Clock::kPhysicsStep);
    }

    platform::PhysicsWorld* physics = nullptr;
    LevelManger* level = nullptr;
    platform::Image* filler = nullptr;
    platform::ChaseCamera* chase = nullptr;
    platform::VehicleController* car = nullptr;
};

TEST_F(TriggerObjectTest, FinishVolumesEndTheRunOnceAndOnlyTheFirstEntryCounts) {
    struct Case {
        const char* tag;
        bool hidesChildOne;
        float drag;
    };
    for (const Case& c : {Case{"Finish", true, 0.0f}, Case{"Finish1", false, 10.0f}}) {
        SCOPED_TRACE(c.tag);
        LogCapture errors;
        TriggerObject* router = spawnTruck();
        platform::Collider* finish = volume("FinishLine", c.tag);
        GameObject* flag = world->createDetached("Flag", &finish->transform());
        GameObject* banner = world->createDetached("Banner", &finish->transform());
        auto* effect = finish->gameObject().addComponent<EnableEffect>();
        effect->Effect = world->createObject("Confetti");
        effect->Effect->setActive(false);
        level->counterUp->stopTimer = false;
        chase->setEnabled(true);

        router->onTriggerEnter(*finish);
        EXPECT_FALSE(router->IsOnce);
        EXPECT_TRUE(level->counterUp->stopTimer) << "the level clock stops";
        EXPECT_FALSE(car->enabled()) << "the truck no longer responds";
        EXPECT_TRUE(car->engineAudioOff);
        EXPECT_TRUE(effect->Effect->activeSelf());
        EXPECT_TRUE(flag->activeSelf());
        EXPECT_EQ(banner->activeSelf(), !c.hidesChildOne);
        EXPECT_FLOAT_EQ(router->gameObject().getComponent<platform::Rigidbody>()->drag, c.drag);
        EXPECT_EQ(errors.count("no panel manager (UIManagerObject.instance) for the finish"), 1)
            << "the complete request is made, and lost without a panel manager";

        seconds(0.9);
        EXPECT_TRUE(chase->enabled());
        seconds(0.2);
        EXPECT_FALSE(chase->enabled()) << "the view freezes a second after the finish";

        // Undo what the first entry did: a second one, or another finish volume, changes nothing.
        level->counterUp->stopTimer = false;
        car->setEnabled(true);
        banner->setActive(true);
        chase->setEnabled(true);
        router->onTriggerEnter(*finish);
        router->onTriggerEnter(*volume("SecondFinish", c.tag));
        seconds(1.5);
        EXPECT_FALSE(level->counterUp->stopTimer);
        EXPECT_TRUE(car->enabled());
        EXPECT_TRUE(banner->activeSelf());
        EXPECT_TRUE(chase->enabled());
        EXPECT_EQ(errors.count("for the finish"), 1) << "no second complete request";
        world->destroy(&router->gameObject());
        frame();
    }
}

TEST_F(TriggerObjectTest, CoinsGoToTheLevelAndCheckpointBonusesIntoTheStore) {
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetCoinsValue(300);
    TriggerObject* router = spawnTruck();
    platform::Collider* coin = volume("Coin", "coin");

    router->onTriggerEnter(*coin);
    EXPECT_FALSE(coin->gameObject().activeSelf()) << "the coin is picked up";
    EXPECT_TRUE(router->coinEffect->activeSelf());
    EXPECT_TRUE(router->coinEffect->getComponent<platform::ParticleSystem>()->isPlaying());
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 300) << "a mission coin is banked by the results, not here";
    EXPECT_EQ(level->coinsCounter, 50);
    seconds(0.9);
    EXPECT_TRUE(router->coinEffect->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(router->coinEffect->activeSelf());

    platform::Collider* checkpoint = volume("Gate", "CheckPoint");
    router->onTriggerEnter(*checkpoint);
    EXPECT_FALSE(checkpoint->gameObject().activeSelf());
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 350);
    EXPECT_EQ(level->coinsCounter, 50) << "the checkpoint bonus is not the level's";
    EXPECT_TRUE(router->flyCoinEffect->activeSelf());
    EXPECT_TRUE(router->CheckpointEffect->activeSelf());
    EXPECT_TRUE(router->flyCoinEffect->getComponent<platform::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(router->coinEffect->activeSelf()) << "the coin effect is not the checkpoint's";
    seconds(1.1);
    EXPECT_FALSE(router->flyCoinEffect->activeSelf());
    EXPECT_FALSE(router->CheckpointEffect->activeSelf());
}

TEST_F(TriggerObjectTest, TagsItDoesNotKnowChangeNothingAndSayNothing) {
    TriggerObject* router = spawnTruck();
    LogCapture errors;
    for (const char* tag : {"Untagged", "Enemy", "finish", "Coin", "Player", "Park"}) {
        SCOPED_TRACE(tag);
        platform::Collider* other = volume("Thing", tag);
        router->onTriggerEnter(*other);
        EXPECT_TRUE(other->gameObject().activeSelf());
        EXPECT_TRUE(router->IsOnce);
        EXPECT_TRUE(car->enabled());
        EXPECT_FALSE(router->coinEffect->activeSelf());
        EXPECT_FALSE(router->flyCoinEffect->activeSelf());
    }
    EXPECT_TRUE(errors.empty()) << errors.text();

    // Water and fail volumes do ask the panel manager for the fall, every time.
    router->onTriggerEnter(*volume("Lake", "Water"));
    router->onTriggerEnter(*volume("Pit", "Fail"));
    router->onTriggerEnter(*volume("Lake2", "Water"));
    EXPECT_EQ(errors.count("for the fall"), 3) << errors.text();
    EXPECT_TRUE(router->IsOnce) << "a fall is not a finish";
}

TEST_F(TriggerObjectTest, HoldZonesFillPerPhysicsStepThenRaiseTheirChannelOnceAndGo) {
    struct Case {
        const char* tag;
        float step;
        int stepsToFull;
        const char* channel;
    };
    for (const Case& c : {Case{"Park", 0.2f, 5, "OnParkRefinery"}, Case{"FuelPark", 0.2f, 5, "OnOilRefinery"},
                          Case{"Attach", 0.05f, 20, "OnCarAttach"}}) {
        SCOPED_TRACE(c.tag);
        TriggerObject* router = spawnTruck();
        auto* watcher = world->createObject("Station")->addComponent<ZoneWatcher>();
        platform::Collider* zone = volume("Zone", c.tag);
        watcher->zone = &zone->gameObject();
        filler->gameObject().setActive(true);
        ASSERT_TRUE(physics->forceOverlap(*zone, truckCollider(router)));

        steps(1);  // the enter: no stay on that step
        EXPECT_FLOAT_EQ(filler->fillAmount, 0.0f);
        for (int k = 1; k <= c.stepsToFull; ++k) {
            steps(1);
            ASSERT_NEAR(filler->fillAmount, c.step * k, 1e-5) << "after stay " << k;
        }
        EXPECT_TRUE(watcher->heard.empty()) << "full, but the completing step is the next one";
        steps(1);
        EXPECT_EQ(watcher->heard, std::vector<std::string>{c.channel}) << "raised while the zone still stands";
        EXPECT_FLOAT_EQ(filler->fillAmount, 0.0f);
        EXPECT_FALSE(filler->gameObject().activeSelf()) << "the indicator is hidden";
        EXPECT_FALSE(watcher->zone) << "the zone is gone, so it cannot complete twice";
        steps(30);
        EXPECT_EQ(watcher->heard.size(), 1u);
        EXPECT_FLOAT_EQ(filler->fillAmount, 0.0f);
        world->destroy(&router->gameObject());
        world->destroy(&watcher->gameObject());
        frame();
    }
}

TEST_F(TriggerObjectTest, LeavingAHoldZoneLosesItsProgress) {
    TriggerObject* router = spawnTruck();
    auto* watcher = world->createObject("Station")->addComponent<ZoneWatcher>();
    platform::Collider* zone = volume("Hookup", "Attach");
    watcher->zone = &zone->gameObject();
    ASSERT_TRUE(physics->forceOverlap(*zone, truckCollider(router)));
    steps(1 + 12);
    EXPECT_NEAR(filler->fillAmount, 0.6f, 1e-5);
    physics->releaseOverlap(*zone, truckCollider(router));
    steps(1);
    EXPECT_FLOAT_EQ(filler->fillAmount, 0.0f) << "a hold must be unbroken";
    ASSERT_TRUE(physics->forceOverlap(*zone, truckCollider(router)));
    steps(2);
    EXPECT_NEAR(filler->fillAmount, 0.05f, 1e-5) << "back in: from 0 again";
    steps(19);
    EXPECT_TRUE(watcher->heard.empty());
    steps(1);
    EXPECT_EQ(watcher->heard, std::vector<std::string>{"OnCarAttach"});
}

TEST_F(TriggerObjectTest, ASecondHoldZoneShowsTheIndicatorTheFirstHid) {
    // A level with two hookups: the first completion hides the shared indicator; holding in the
    // second zone must show it again, or the player fills it blind.
    TriggerObject* router = spawnTruck();
    platform::Collider* first = volume("FirstHookup", "Attach");
    ASSERT_TRUE(physics->forceOverlap(*first, truckCollider(router)));
    steps(1 + 21);
    ASSERT_FALSE(filler->gameObject().activeSelf()) << "the first hookup completed";
    platform::Collider* second = volume("SecondHookup", "Attach");
    ASSERT_TRUE(physics->forceOverlap(*second, truckCollider(router)));
    steps(1);
    EXPECT_FALSE(filler->gameObject().activeSelf()) << "entering is no hold yet";
    steps(1);
    EXPECT_TRUE(filler->gameObject().activeSelf());
    EXPECT_NEAR(filler->fillAmount, 0.05f, 1e-5);
}

TEST_F(TriggerObjectTest, AHoldZoneWithoutAnIndicatorSaysSoOnce) {
    level->attachFiller = nullptr;
    TriggerObject* router = spawnTruck();
    auto* watcher = world->createObject("Station")->addComponent<ZoneWatcher>();
    LogCapture errors;
    platform::Collider* zone = volume("Bay", "Park");
    ASSERT_TRUE(physics->forceOverlap(*zone, truckCollider(router)));
    steps(20);
    EXPECT_EQ(errors.count("no hold indicator (attachFiller)"), 1) << errors.text();
    EXPECT_TRUE(watcher->heard.empty());
    EXPECT_TRUE(zone->gameObject().activeSelf());
}

TEST_F(TriggerObjectTest, OnlyTheSecondParkingObstacleHitFails) {
    TriggerObject* router = spawnTruck();
    GameObject* cone = world->createObject("Cone");
    cone->setTag("parkenemy");
    GameObject* wall = world->createObject("Wall");
    platform::Collision hitCone, hitWall;
    hitCone.gameObject = cone;
    hitWall.gameObject = wall;

    // No panel manager here: each fail request it makes is one log line.
    LogCapture errors;
    std::vector<int> counters, requests;
    for (const platform::Collision* hit : {&hitCone, &hitWall, &hitCone, &hitCone, &hitCone}) {
        router->onCollisionEnter(*hit);
        counters.push_back(router->counter);
        requests.push_back(errors.count("for the obstacle fail"));
    }
    EXPECT_EQ(counters, (std::vector<int>{1, 1, 2, 3, 4})) << "only obstacles count";
    EXPECT_EQ(requests, (std::vector<int>{0, 0, 1, 1, 1})) << "asked at the second hit only";

    router->gameObject().setActive(false);
    router->gameObject().setActive(true);
    EXPECT_EQ(router->counter, 0) << "enabling the vehicle starts the count again";
}

TEST_F(TriggerObjectTest, ATruckWithoutTrailerGetsTheCloserCameraAFifthOfASecondLater) {
    struct Case {
        bool trailer;
        bool trailerShown;
        float distance, height, pitch;
    };
    const float d = chase->distance, h = chase->height, p = chase->pitchAngle;
    for (const Case& c : {Case{true, true, d, h, p}, Case{false, false, 8.06f, 4.5f, 30.2f}}) {
        SCOPED_TRACE(c.trailer ? "with trailer" : "without trailer");
        TriggerObject* router = spawnTruck(c.trailer);
        EXPECT_EQ(router->trailerBody->activeSelf(), c.trailerShown);
        EXPECT_EQ(router->positionOfTrailer.get(), &router->trailerBody->transform());
        EXPECT_FLOAT_EQ(chase->distance, d) << "not at once";
        seconds(0.15);
        EXPECT_FLOAT_EQ(chase->distance, c.distance);
        EXPECT_FLOAT_EQ(chase->height, c.height);
        EXPECT_FLOAT_EQ(chase->pitchAngle, c.pitch);
        world->destroy(&router->gameObject());
        frame();
    }
}

TEST_F(TriggerObjectTest, TheFirstActivationTakesTheLevelsIndicatorAndEmptiesIt) {
    filler->fillAmount = 0.7f;
    TriggerObject* router = spawnTruck();
    EXPECT_EQ(router->attachFiller.get(), filler);
    EXPECT_FLOAT_EQ(filler->fillAmount, 0.0f);
}

TEST_F(TriggerObjectTest, FlyingLookAndBackToTheTruck) {
    TriggerObject* router = spawnTruck();
    GameObject* truck = &router->gameObject();
    router->chassieBody = world->createDetached("Chassis", &truck->transform());
    router->chassieJoint = world->createDetached("Joint", &truck->transform());
    router->flycarBody = inactiveChild(truck, "FlyBody");
    router->lightbody = inactiveChild(truck, "Lights");
    GameObject* wings = inactiveChild(truck, "Wings");
    router->wings = wings;
    auto* animator = wings->addComponent<platform::Animator>();
    platform::AnimatorControllerData wingStates;
    wingStates.parameters.push_back({"wingsOpen", platform::AnimatorParameterType::Bool});
    wingStates.states.push_back({"Folded"});
    platform::AnimatorController wingController(wingStates);
    animator->controller = &wingController;
    auto* flames = wings->addComponent<ParticilController>();
    flames->fireparticleLeft = inactiveChild(wings, "FlameL");
    flames->fireparticlRight = inactiveChild(wings, "FlameR");
    GameObject* flap = world->createDetached("Flap", &wings->transform());
    auto* tween = flap->addComponent<platform::RotationTween>();
    tween->playOnEnable = false;
    tween->setEnabled(false);
    auto* body = truck->getComponent<platform::Rigidbody>();
    body->useGravity = true;

    router->ChangeToFly();
    EXPECT_TRUE(wings->activeSelf());
    EXPECT_TRUE(router->flycarBody->activeSelf());
    EXPECT_TRUE(router->lightbody->activeSelf());
    EXPECT_FALSE(router->chassieBody->activeSelf());
    EXPECT_FALSE(router->trailerBody->activeSelf());
    EXPECT_FALSE(router->chassieJoint->activeSelf());
    EXPECT_TRUE(animator->GetBool("wingsOpen"));
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(tween->enabled());
    EXPECT_TRUE(tween->isPlaying());
    seconds(1.9);
    EXPECT_FALSE(flames->fireparticleLeft->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(flames->fireparticleLeft->activeSelf()) << "the flames light two seconds later";

    router->ChangeToGround();
    EXPECT_TRUE(router->chassieBody->activeSelf());
    EXPECT_TRUE(router->trailerBody->activeSelf());
    EXPECT_TRUE(router->chassieJoint->activeSelf());
    EXPECT_FALSE(router->flycarBody->activeSelf());
    EXPECT_FALSE(router->lightbody->activeSelf());
    EXPECT_FALSE(animator->GetBool("wingsOpen"));
    EXPECT_FALSE(tween->enabled());
    EXPECT_FALSE(body->useGravity) << "gravity is not switched back on here";
    seconds(0.15);
    EXPECT_FALSE(flames->fireparticleLeft->activeSelf());
    EXPECT_TRUE(wings->activeSelf());
    seconds(2);
    EXPECT_FALSE(wings->activeSelf()) << "the wings go two seconds after landing";
}

TEST_F(TriggerObjectTest, SmallOperationsHideTheirObjects) {
    TriggerObject* router = spawnTruck();
    router->lapobject = world->createObject("Lap");
    router->OffLapObject();
    EXPECT_FALSE(router->lapobject->activeSelf());
    router->OffAllSoubnds();
    EXPECT_FALSE(router->gameObject().activeSelf()) << "the vehicle object goes quiet by going inactive";
}

}  // namespace
