// The gameplay scene's content: the level controller and every mission group wired as the
// controller indexes them, and the vehicle templates drivable on the mission ground: they rest
// on their wheels with the trailer on the hitch, and a mission spawns the truck on its start
// marker, from where its first leg leads through the first checkpoint.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/checkpoint.h"
#include "level/checkpoint_controller.h"
#include "level/counter_up.h"
#include "level/level_manger.h"
#include "level/level_properties.h"
#include "hud/ui_manager_object.h"
#include "level/trigger_object.h"
#include "progress/prefs_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/packages/drive/trailer_coupling.h"
#include "platform/packages/minimap/minimap.h"
#include "platform/packages/drive/vehicle_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/asset_cache.h"
#include "platform/scene/content_files.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "tests/support/game_world_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;

// Loads the real content from disk and checks it in two ways: by following the references that the
// level controller holds, and by driving. The wiring and mission tests load the gameplay scene
// through a scene manager and reach everything from LevelManger::instance, while the template test
// spawns single prefabs on a ground box of its own. The mission test depends on order: the stored
// values go in before the scene loads, the objective panel is dismissed after some frames, and
// only then is the truck driven.
class GameplayContentTest : public testsupport::GameWorldFixture {
protected:
    // Physics goes into the world before a test creates its first collider or vehicle.
    GameplayContentTest() { platform::PhysicsWorld::install(*world); }

    // A vehicle from its template, as the level controller spawns it, on flat ground.
    GameObject* spawn(const std::string& prefab, Vec3 at, platform::Quat rotation = platform::Quat::identity()) {
        // The ground is made on the first spawn and shared by later ones. Its box is 2 high and
        // centred at y = -1, so its top lies at y = 0 and a truck's height can be read straight
        // from its y.
        if (!ground) {
            ground = world->createObject("Ground");
            ground->transform().setPosition({0, -1, 0});
            ground->addComponent<platform::BoxCollider>()->size = {1200, 2, 1200};
        }
        GameObject* t = assets.prefab(*world, prefab);
        // A prefab that gives no template yields null, which the caller has to check.
        return t ? world->instantiate(*t, at, rotation) : nullptr;
    }

    // Declared before the asset cache, which is constructed from it: members are initialised in
    // order of declaration.
    platform::ContentFiles files{CC_CONTENT_DIR};
    platform::AssetCache assets{files};
    GameObject* ground = nullptr;
};

TEST_F(GameplayContentTest, TheLevelControllerFindsEveryGroupVehicleAndObjectItIndexes) {
    platform::SceneManager scenes(*world, CC_CONTENT_DIR);
    scenes.loadBuildList();
    scenes.loadNow("GamePlayOffroad");
    LevelManger* level = LevelManger::instance.get();
    ASSERT_NE(level, nullptr);
    for (GameObject* o : {level->AllCoins.get(), level->carPositionFreeMode.get(), level->freemode.get(),
                          level->driveCanvas.get(), level->driveCamera.get(), level->flybutton.get(),
                          level->flyendButton.get(), level->cameraSettarget.get(), level->textRespawn.get(),
                          level->FreeModeTimer.get(), level->hornButton.get()})
        EXPECT_NE(o, nullptr);
    // These four are component references, so they are tested for being set and not compared as
    // objects like those above.
    EXPECT_TRUE(level->slider && level->map && level->attachFiller && level->counterUp);
    // The environment value of a level is used as an index into this list, so its length and order
    // matter and no entry may be empty.
    ASSERT_EQ(level->EnvOffRoad.size(), 4u);
    for (const auto& env : level->EnvOffRoad) EXPECT_NE(env.get(), nullptr);
    ASSERT_NE(level->freemode->getComponent<LevelProperties>(), nullptr);

    ASSERT_EQ(level->Players.size(), 12u);
    for (const auto& player : level->Players) {
        // Asserted and not just expected, because the next lines go through the pointer.
        ASSERT_NE(player.get(), nullptr);
        EXPECT_EQ(player->tag(), "Player");
        const TriggerObject* router = player->getComponent<TriggerObject>();
        ASSERT_NE(router, nullptr) << player->name();
        for (GameObject* part : {router->coinEffect.get(), router->flycarBody.get(), router->chassieBody.get(),
                                 router->trailerBody.get(), router->wings.get(), router->arrow.get(),
                                 router->lightbody.get(), router->flyCoinEffect.get(), router->chassieJoint.get(),
                                 router->truckKnob.get(), router->secondTrailer.get(), router->water.get(),
                                 router->CheckpointEffect.get(), router->lapobject.get()})
            EXPECT_NE(part, nullptr) << player->name();
        EXPECT_NE(router->trailerBody->getComponent<platform::TrailerCoupling>(), nullptr);
    }

    // One group per mission: level number n uses entry n - 1, so a missing or extra entry would
    // shift the missions behind it.
    ASSERT_EQ(level->AllLevelContent.size(), 46u);
    for (size_t i = 0; i < level->AllLevelContent.size(); ++i) {
        GameObject* group = level->AllLevelContent[i].get();
        ASSERT_NE(group, nullptr) << i;
        const LevelProperties* props = group->getComponent<LevelProperties>();
        ASSERT_NE(props, nullptr) << group->name();
        EXPECT_NE(props->playerposition.get(), nullptr) << group->name();
        EXPECT_FALSE(props->statment.empty()) << group->name();
        const CheckpointController* chain = group->getComponent<CheckpointController>();
        ASSERT_NE(chain, nullptr) << group->name();
        EXPECT_FALSE(chain->CheckpointsList.empty()) << group->name();
        ASSERT_NE(chain->FinalPoint.get(), nullptr) << group->name();
        // Either tag is accepted on the final point.
        EXPECT_TRUE(chain->FinalPoint->compareTag("Finish") || chain->FinalPoint->compareTag("Finish1"));
        for (const auto& cp : chain->CheckpointsList) {
            ASSERT_NE(cp.get(), nullptr) << group->name();
            // The tag is looked for on the checkpoint's first child and not on the checkpoint
            // itself, so the order of the children in the content matters.
            EXPECT_EQ(cp->transform().child(0)->gameObject().tag(), "CheckPoint");
        }
    }
    // Switches to scene 0 while the local scene manager still exists.
    scenes.loadNow(0);
}

TEST_F(GameplayContentTest, EachTemplateRestsOnItsWheelsWithTheTrailerOnTheHitchAndPullsIt) {
    std::ifstream in(std::string(CC_CONTENT_DIR) + "/vehicles/fleet.json");
    std::vector<std::string> prefabs;
    const nlohmann::json fleet = nlohmann::json::parse(in);
    for (const auto& v : fleet["vehicles"])
        prefabs.push_back("prefabs/vehicles/" + v["file"].get<std::string>() + ".json");
    // Guards the loop below: an empty or shortened fleet list would otherwise let the test pass
    // without trying the vehicles.
    ASSERT_EQ(prefabs.size(), 12u);
    for (const std::string& prefab : prefabs) {
        SCOPED_TRACE(prefab);
        // Dropped from 1.6 above the ground's top, so the suspension has to catch the truck before
        // its height is measured.
        GameObject* truck = spawn(prefab, {0, 1.6f, 0});
        ASSERT_NE(truck, nullptr);
        auto* drive = truck->getComponent<platform::VehicleController>();
        auto* trailer = truck->getComponent<TriggerObject>()->trailerBody->getComponent<platform::TrailerCoupling>();
        ASSERT_TRUE(drive && trailer);
        // Time to settle. After it the truck's origin must lie between 0.8 and 2.0, and the hitch
        // gap must be below 0.15.
        seconds(2);
        const float y = truck->transform().position().y;
        EXPECT_GT(y, 0.8f) << "sunk into the ground";
        EXPECT_LT(y, 2.0f) << "not on its wheels";
        EXPECT_TRUE(trailer->coupled());
        EXPECT_LT(trailer->hitchGap(), 0.15f);

        // Full first input and no steering. The truck was spawned unrotated and faces +z, so
        // progress shows in z and drift in x.
        drive->SetInput(1, 0, 0, 0);
        seconds(8);
        const Vec3 p = truck->transform().position();
        EXPECT_GT(p.z, 20.0f) << "the truck did not pull away";
        EXPECT_LT(std::abs(p.x), 1.5f) << "it drifted off a straight line";
        EXPECT_TRUE(trailer->coupled());
        EXPECT_LT(trailer->hitchGap(), 0.15f);
        // The y of the trailer's up vector is the cosine of its tilt, so 0.95 allows about 18
        // degrees.
        EXPECT_GT(trailer->transform().up().y, 0.95f) << "the trailer tipped";
        world->destroy(truck);
        // A frame passes after the destroy before the next truck is spawned on the same spot.
        frame();
    }
}

TEST_F(GameplayContentTest, AMissionStartsOnItsMarkerAndItsFirstLegLeadsThroughTheFirstCheckpoint) {
    // The first two missions and the last one, which use groups 0, 1 and 45.
    for (const int number : {1, 2, 46}) {
        SCOPED_TRACE(number);
        // The controller picks mode, level and vehicle from these stored values while the scene
        // loads, so they must be written before loadNow().
        PrefsManager::SetGameMode("challange");
        PrefsManager::SetLevelMode(0);
        PrefsManager::SetCurrentLevel(number);
        PrefsManager::SetSelectedPlayerValue(0);
        platform::SceneManager scenes(*world, CC_CONTENT_DIR);
        scenes.loadBuildList();
        scenes.loadNow("GamePlayOffroad");
        LevelManger* level = LevelManger::instance.get();
        ASSERT_NE(level, nullptr);
        GameObject* group = level->AllLevelContent[number - 1].get();
        ASSERT_TRUE(group->activeSelf());
        GameObject* truck = level->selectPlayer.get();
        ASSERT_NE(truck, nullptr);
        const LevelProperties* props = group->getComponent<LevelProperties>();
        // The level's environment value is turned into the index of the object that should be
        // shown.
        EXPECT_TRUE(level->EnvOffRoad[static_cast<int>(props->CurrentLevelEnv)]->activeSelf());
        frames(10);
        UIManagerObject::instance->DisableObjectivePanel();  // the player dismisses the objective
        level->driveCanvas->setActive(false);  // the on-screen controls would drive instead of the test
        CheckpointController* chain = group->getComponent<CheckpointController>();
        Checkpoint* first = chain->CheckpointsList[0].get();
        // The first checkpoint is looked at a few frames after the panel is dismissed, not at
        // once.
        frames(10);
        EXPECT_TRUE(first->gameObject().activeSelf()) << "the first checkpoint is not shown";

        auto* drive = truck->getComponent<platform::VehicleController>();
        const Vec3 from = truck->transform().position();
        const Vec3 checkpoint = first->transform().position();
        // The height difference is dropped, so the heading is a unit vector in the ground plane.
        const Vec3 heading = Vec3{checkpoint.x - from.x, 0, checkpoint.z - from.z}.normalized();
        // A dot product of 0.99 between unit vectors allows about 8 degrees between the marker's
        // forward and the road.
        EXPECT_GT(Vec3::dot(props->playerposition->transform().forward(), heading), 0.99f)
            << "the start marker faces away from the road";
        // Ends at the first checkpoint or after 1200 frames, so a truck that gets stuck fails the
        // check below and does not hang the test.
        for (int k = 0; k < 60 * 20 && chain->CheckpointId == 0; ++k) {
            // Holds the speed near 30 km/h by switching the first input on and off. Steering stays
            // at zero, so the marker's direction alone has to bring the truck through.
            drive->SetInput(drive->speedKmh() < 30 ? 1.0f : 0.0f, 0, 0, 0);
            frame();
        }
        EXPECT_EQ(chain->CheckpointId, 1) << "the truck never passed the first checkpoint";
        const Vec3 p = truck->transform().position();
        // The cross product of up and the heading is a horizontal unit vector across the road. The
        // dot product with the distance travelled is then the sideways offset, which must stay
        // under 3 m where half the road is 6 m.
        const Vec3 side = Vec3::cross(Vec3{0, 1, 0}, heading);
        EXPECT_LT(std::abs(Vec3::dot(Vec3{p.x - from.x, 0, p.z - from.z}, side)), 3.0f) << "off the 12 m road";
        scenes.loadNow(0);
    }
}

}  // namespace
